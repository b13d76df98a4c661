/*
 * Turns the criteria of a run into SQL fragments, appended to a statement the caller has already
 * begun. Each condition adds its text and its bound values in the same call, so the "?" marks and
 * the values stay in step as long as callers append in text order. A criterion not chosen adds
 * nothing, so the fragments need a WHERE with a condition before them. The join and look-up
 * helpers return text from the dialect, chosen by whether the run has a period.
 */
#include "export/CriteriosExportacion.h"

#include "db/CopiaVigente.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"

namespace norvane {

void Condiciones::periodo(Sentencia &s, const QString &columna) const
{
    if (m_c.fechaInicio.isValid())
        (s << u" AND " << columna << u" >= ?").valor(m_d.valorFecha(m_c.fechaInicio));
    // The bound is the next day, exclusive: an end date of 31 January gives < 1 February, which
    // keeps a row of 31 January at 15:30.
    if (m_c.fechaFin.isValid())
        (s << u" AND " << columna << u" < ?").valor(m_d.valorFecha(m_c.fechaFin.addDays(1)));
}

void Condiciones::municipio(Sentencia &s, const QString &columna) const
{
    // The number is padded to five digits to match the stored text: 5001 is compared as "05001".
    if (m_c.codMunicipio > 0)
        (s << u" AND " << m_d.subcadena(columna, QStringLiteral("1"), QStringLiteral("5")) << u" = ?")
            .valor(QStringLiteral("%1").arg(m_c.codMunicipio, 5, 10, QLatin1Char('0')));
}

void Condiciones::institucion(Sentencia &s, const QString &columna) const
{
    if (!m_c.codInstitucion.isEmpty())
        (s << u" AND " << columna << u" = ?").valor(m_c.codInstitucion);
}

void Condiciones::origenYTipo(Sentencia &s, const QString &alias) const
{
    s << u" AND " << alias << u".Origen_Rips = 'I'";
    switch (m_c.origen) {
    case OrigenExportacion::Generales:
        s << u" AND " << alias << u".Tipo_RIPS = 'G'";
        break;
    case OrigenExportacion::MinisterioContratado:
        // The parentheses keep the OR from splitting the chain of ANDs. U is fixed whatever the
        // alias, so the statement must have a user row U in scope.
        s << u" AND (" << alias << u".Tipo_RIPS = 'C' OR U.Tipo_Usuario = '4')";
        break;
    case OrigenExportacion::Contratado:
        s << u" AND " << alias << u".Tipo_RIPS = 'C'";
        break;
    case OrigenExportacion::Consolidado:
        break;
    }
}

void Condiciones::soloTipo(Sentencia &s, const QString &alias) const
{
    s << u" AND " << alias << u".Origen_Rips = 'I'";
    if (m_c.origen == OrigenExportacion::Generales)
        s << u" AND " << alias << u".Tipo_RIPS = 'G'";
    else if (m_c.origen != OrigenExportacion::Consolidado)
        s << u" AND " << alias << u".Tipo_RIPS = 'C'";
}

void Condiciones::entidad(Sentencia &s, const QString &columna) const
{
    if (m_c.soloEntidad())
        (s << u" AND " << columna << u" = ?").valor(m_c.codEntidad);
}

void Condiciones::tipoUsuario(Sentencia &s) const
{
    // A choice of 6 matches three stored types; 3 binds the text "3".
    if (m_c.tipoUsuario >= 6)
        s << u" AND U.Tipo_Usuario IN ('6', '7', '8')";
    else if (m_c.tipoUsuario > 0)
        (s << u" AND U.Tipo_Usuario = ?").valor(QString::number(m_c.tipoUsuario));
}

void Condiciones::ordenar(Sentencia &s, const QList<ClaveOrden> &claves) const
{
    QStringList items;
    for (const ClaveOrden &c : claves)
        items << m_d.nulosPrimero(c.texto ? m_d.ordenBinario(c.expresion) : c.expresion);
    if (!items.isEmpty())
        s << u" ORDER BY " << items.join(QStringLiteral(", "));
}

QString Condiciones::unirPorFila(const QString &tabla, const QString &alias, const QString &condicion,
                                 bool enOrden) const
{
    // The qualified call takes the base class's join even where the engine overrides it; enOrden
    // has no effect there.
    return conPeriodo() ? m_d.unirPorFila(tabla, alias, condicion, enOrden)
                        : m_d.Dialect::unirPorFila(tabla, alias, condicion);
}

bool Condiciones::porFilaDesdeFacturas() const
{
    // The dialect is asked directly because this class's own buscarPorFila() is empty without a
    // period.
    return buscaCadaFila() || (m_c.soloEntidad() && !m_d.buscarPorFila().isEmpty());
}

QString Condiciones::unirDesdeFacturas(const QString &tabla, const QString &alias, const QString &condicion,
                                       bool enOrden) const
{
    return porFilaDesdeFacturas() ? m_d.unirPorFila(tabla, alias, condicion, enOrden)
                                  : unirPorFila(tabla, alias, condicion, enOrden);
}

QString Condiciones::buscarPorFila() const
{
    return conPeriodo() ? m_d.buscarPorFila() : QString();
}

Sentencia Condiciones::distintos(const QString &expr, const QString &nombre, const Sentencia &desde) const
{
    // Only the text passes through the dialect, so the values are copied after it in their order;
    // expr and nombre must hold no "?" of their own.
    Sentencia s(m_d.distintosSinMayusculas(expr, nombre, desde.sql()));
    for (const QVariant &v : desde.valores())
        s.valor(v);
    return s;
}

void Condiciones::almacenados(Sentencia &s, const QString &alias) const
{
    s << u" AND " << sinFilasValidacion(alias);
    fueraDeCargue(s, alias);
}

void Condiciones::fueraDeCargue(Sentencia &s, const QString &alias) const
{
    // Without this return the text would end in "NOT IN ()", which standard SQL rejects.
    if (m_c.remisionesEnCargue.isEmpty())
        return;
    QStringList marcas;
    for (const QString &clave : m_c.remisionesEnCargue) {
        marcas << QStringLiteral("?");
        s.valor(clave);
    }
    s << u" AND " << alias << u".Remision NOT IN (" << marcas.join(QStringLiteral(", ")) << u")";
}

void Condiciones::registrosQueCuentan(Sentencia &s, const QString &alias) const
{
    if (m_c.copiasReemplazadas)
        s << u" AND " << registroNoReemplazado(m_d, alias);
}

void Condiciones::copiaQueCuenta(Sentencia &s, const QString &alias) const
{
    if (m_c.copiasReemplazadas)
        s << u" AND " << copiaNoReemplazada(alias);
}

} // namespace norvane
