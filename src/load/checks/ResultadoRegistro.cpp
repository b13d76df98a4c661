/*
 * Keeps the result of checking one record in an object made to be reused for the next. iniciar()
 * resets it, fijarTramo() notes where each field lies in the line, reescribir() stores just the
 * values a validator changed, and agregarTermino() writes the key terms over the old ones until
 * cerrarClave() cuts off the rest. Reading goes through vista(), which prefers a rewritten value
 * to the cut of the line.
 */
#include "load/checks/ResultadoRegistro.h"

#include "db/Dialect.h"
#include "load/checks/ReglasTexto.h"

#include <algorithm>

namespace norvane {

QVariant TerminoClave::valorEnlazable(const Dialect &d) const
{
    switch (tipo) {
    case TipoTermino::Texto:
        return valor;
    case TipoTermino::Numero:
        return valNumero(valor);
    case TipoTermino::Fecha: {
        const QDate f = fechaDiaPrimero(valor);
        return f.isValid() ? d.valorFecha(f) : QVariant();
    }
    case TipoTermino::Hora:
        return horaAlmacenada(valor);
    }
    return valor;
}

void ResultadoRegistro::iniciar(TipoArchivo t, Estructura e, int n, const QString &l, qint64 num)
{
    aceptado = true;
    tipo = t;
    estructura = e;
    consolidado = false;
    errorBaseDatos = false;
    numLinea = num;
    linea = l;
    remision.clear();
    numCampos = n;
    mensajes.clear();
    // Only the counter goes back: clave still holds the previous record's terms until
    // cerrarClave() runs, so it must not be read before that.
    m_terminos = 0;
    // Positions 0..n+1 (the consolidated remission field included).
    m_tramos.resize(n + 2);
    std::fill(m_tramos.begin(), m_tramos.end(), Tramo{});
    m_reescritos.clear();
}

void ResultadoRegistro::fijarTramo(int posicion, qsizetype inicio, qsizetype largo)
{
    if (m_tramos.size() <= posicion)
        m_tramos.resize(posicion + 1);
    m_tramos[posicion] = Tramo{qint32(inicio), qint32(largo)};
}

void ResultadoRegistro::reescribir(int posicion, QString valor)
{
    // One entry per position, so the last rewrite of a field wins.
    for (auto &r : m_reescritos) {
        if (r.first == posicion) {
            r.second = std::move(valor);
            return;
        }
    }
    m_reescritos.append({posicion, std::move(valor)});
}

void ResultadoRegistro::agregarTermino(QLatin1String columna, TipoTermino t, QStringView valor)
{
    if (m_terminos < clave.size()) {
        TerminoClave &k = clave[m_terminos];
        k.columna = columna;
        k.tipo = t;
        // Overwrites the characters in place when nobody else holds them.
        k.valor.resize(valor.size());
        std::copy(valor.begin(), valor.end(), k.valor.begin());
    } else {
        clave.append(TerminoClave{columna, valor.toString(), t});
    }
    ++m_terminos;
}

void ResultadoRegistro::cerrarClave()
{
    if (clave.size() > m_terminos)
        clave.resize(m_terminos);
}

QStringView ResultadoRegistro::original(int posicion) const
{
    // Position 0, a position past the list and a field never cut give a null view.
    if (posicion < 1 || posicion >= m_tramos.size() || m_tramos[posicion].largo < 0)
        return {};
    const Tramo &t = m_tramos[posicion];
    return QStringView(linea).sliced(t.inicio, t.largo);
}

// The view points into linea or into a rewritten value, so it must not be kept across iniciar() or
// reescribir().
QStringView ResultadoRegistro::vista(int posicion) const
{
    for (const auto &r : m_reescritos)
        if (r.first == posicion)
            return r.second;
    return original(posicion);
}

QStringList ResultadoRegistro::valores() const
{
    QStringList l;
    l.reserve(numCampos);
    for (int k = 1; k <= numCampos; ++k)
        l << valor(k);
    return l;
}

QString ResultadoRegistro::ErroresRegistro() const
{
    QString s;
    for (const MensajeCampo &m : mensajes) {
        if (!s.isEmpty())
            s += QLatin1String("@@");
        s += m.texto;
    }
    return s;
}

} // namespace norvane
