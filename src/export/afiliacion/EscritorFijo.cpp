/*
 * Runs the loop that turns each selected row into one line. The selection's position is shared
 * state: lineaFila reads the current row, so EscribirFilas moves on only after writing it.
 */
#include "export/afiliacion/EscritorFijo.h"

#include "db/Database.h"

namespace norvane::afiliacion {

FormatoExportacion::FormatoExportacion(EstadoExportacion &e) : FormatoCampos(e.db.dialecto()), m_e(e)
{
    alAvisar([this](const QString &l) { m_e.monitor.lineaPaso(l); });
}

FormatoExportacion::~FormatoExportacion()
{
    for (const QString &l : resumenRecortes())
        m_e.monitor.lineaPaso(l);
}

QString FormatoExportacion::lineaFila(const QList<CampoFijo> &campos)
{
    return linea(campos, [this](const QString &c) { return m_e.seleccion.valor(c); }, m_e.consecutivo);
}

void EscribirFilas(EstadoExportacion &e, const std::function<QString()> &linea)
{
    while (!e.seleccion.fin()) {
        e.contarLeido();
        e.escribir(linea());
        e.seleccion.siguiente();
        e.avanzar();
    }
}

void EscribirFilasFijas(EstadoExportacion &e, const QList<CampoFijo> &campos)
{
    // Lives through the whole loop, as its destructor logs the cut values of all rows.
    FormatoExportacion f(e);
    EscribirFilas(e, [&] { return f.lineaFila(campos); });
}

} // namespace norvane::afiliacion
