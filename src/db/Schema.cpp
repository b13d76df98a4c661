/*
 * Describes a table in terms of no particular engine and turns it into the statements that create
 * it. The Tabla methods each return the table itself, so a definition is written as one chain; the
 * typed ones all add their column through agregar. ddlCrearTabla then walks the finished table,
 * with ddlColumna and ddlTipo asking the Dialect for each type's text.
 */
#include "db/Schema.h"

namespace norvane {

Tabla &Tabla::agregar(Columna c)
{
    // The name goes into the DDL unquoted, so it must be a plain identifier. Q_ASSERT checks it in
    // debug builds only.
    Q_ASSERT(esIdentificadorSeguro(c.nombre));
    m_columnas << std::move(c);
    return *this;
}

Tabla &Tabla::texto(const QString &n, int longitud, bool requerida)
{
    return agregar({n, TipoColumna::Texto, longitud, 0, requerida, {}});
}
Tabla &Tabla::entero(const QString &n, bool requerida) { return agregar({n, TipoColumna::Entero, 0, 0, requerida, {}}); }
Tabla &Tabla::enteroLargo(const QString &n, bool requerida)
{
    return agregar({n, TipoColumna::EnteroLargo, 0, 0, requerida, {}});
}
Tabla &Tabla::numerico(const QString &n, int precision, int escala, bool requerida)
{
    // The precision travels in the length field, from which ddlTipo reads it back for
    // tipoNumerico.
    return agregar({n, TipoColumna::Numerico, precision, escala, requerida, {}});
}
Tabla &Tabla::real(const QString &n, bool requerida) { return agregar({n, TipoColumna::Real, 0, 0, requerida, {}}); }
Tabla &Tabla::fecha(const QString &n, bool requerida) { return agregar({n, TipoColumna::Fecha, 0, 0, requerida, {}}); }
Tabla &Tabla::fechaHora(const QString &n, bool requerida)
{
    return agregar({n, TipoColumna::FechaHora, 0, 0, requerida, {}});
}
Tabla &Tabla::hora(const QString &n) { return agregar({n, TipoColumna::Hora, 5, 0, false, {}}); }
Tabla &Tabla::booleano(const QString &n, bool requerida)
{
    return agregar({n, TipoColumna::Booleano, 0, 0, requerida, {}});
}
Tabla &Tabla::identidad(const QString &n) { return agregar({n, TipoColumna::Identidad, 0, 0, true, {}}); }

Tabla &Tabla::porDefecto(const QString &literal)
{
    Q_ASSERT(!m_columnas.isEmpty());
    // Applies to the column added last, so it must be called right after that column. The literal
    // is copied as it is into the DDL: a text default must bring its own quotes.
    m_columnas.last().porDefecto = literal;
    return *this;
}

Tabla &Tabla::clave(const QStringList &columnas)
{
    // A second call replaces the key, whereas indice adds one more index each time.
    m_clave = columnas;
    return *this;
}

Tabla &Tabla::indice(const QString &nombre, const QStringList &columnas, bool unico)
{
    m_indices << Indice{nombre, columnas, unico};
    return *this;
}

QStringList Tabla::nombresColumnas() const
{
    QStringList out;
    for (const Columna &c : m_columnas)
        out << c.nombre;
    return out;
}

QString ddlTipo(const Columna &c, const Dialect &d)
{
    // With no default case, a compiler that checks enum switches can point out a new TipoColumna
    // left without a type here.
    switch (c.tipo) {
    case TipoColumna::Texto:
        return d.tipoTexto(c.longitud);
    case TipoColumna::Entero:
        return d.tipoEntero();
    case TipoColumna::EnteroLargo:
        return d.tipoEnteroLargo();
    case TipoColumna::Numerico:
        return d.tipoNumerico(c.longitud, c.escala);
    case TipoColumna::Real:
        return d.tipoReal();
    case TipoColumna::Fecha:
        return d.tipoFecha();
    case TipoColumna::FechaHora:
        return d.tipoFechaHora();
    case TipoColumna::Hora:
        return d.tipoHora();
    case TipoColumna::Booleano:
        return d.tipoBooleano();
    case TipoColumna::Identidad:
        return d.columnaIdentidad();
    }
    return {};
}

QString ddlColumna(const Columna &c, const Dialect &d)
{
    QString s = c.nombre + u' ' + ddlTipo(c, d);
    if (!c.porDefecto.isEmpty())
        s += QLatin1String(" DEFAULT ") + c.porDefecto;
    // identidad marks its column as required, but its whole definition is left to the dialect's
    // columnaIdentidad, so nothing is appended to it here.
    if (c.requerida && c.tipo != TipoColumna::Identidad)
        s += QLatin1String(" NOT NULL");
    return s;
}

QString ddlCrearIndice(const QString &tabla, const Indice &i)
{
    // All four texts are put in by a single arg call, so a percent sign in one is not taken for a
    // placeholder. A unique index IX_A of table T on A and B gives "CREATE UNIQUE INDEX IX_A ON T
    // (A, B)".
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), i.nombre, tabla, i.columnas.join(QLatin1String(", ")));
}

QStringList ddlCrearTabla(const Tabla &t, const Dialect &d)
{
    QStringList partes;
    for (const Columna &c : t.columnas())
        partes << ddlColumna(c, d);
    if (!t.clavePrimaria().isEmpty())
        partes << QStringLiteral("PRIMARY KEY (") + t.clavePrimaria().join(QLatin1String(", ")) + u')';
    QStringList out;
    // The table comes first in the list and its indexes after it, so the statements must be run in
    // order.
    out << QStringLiteral("CREATE TABLE ") + t.nombre() + QStringLiteral(" (\n  ") + partes.join(QLatin1String(",\n  "))
               + QStringLiteral("\n)");
    for (const Indice &i : t.indices())
        out << ddlCrearIndice(t.nombre(), i);
    return out;
}

} // namespace norvane
