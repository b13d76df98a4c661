#pragma once

#include "export/CamposFijos.h"
#include "export/afiliacion/CargueExportacion.h"

namespace norvane::afiliacion {

// The field formats of a run: negative amounts go to the step log at once,
// the count of cut values when the writer ends.
class FormatoExportacion : public FormatoCampos
{
public:
    explicit FormatoExportacion(EstadoExportacion &e);
    ~FormatoExportacion();
    FormatoExportacion(const FormatoExportacion &) = delete;
    FormatoExportacion &operator=(const FormatoExportacion &) = delete;

    // The line of the selection's current row.
    QString lineaFila(const QList<CampoFijo> &campos);

private:
    EstadoExportacion &m_e;
};

// The common loop of the one-line-per-row writers: for each row of the
// selection, count it read, write its line, count it exported.
void EscribirFilas(EstadoExportacion &e, const std::function<QString()> &linea);
void EscribirFilasFijas(EstadoExportacion &e, const QList<CampoFijo> &campos);

} // namespace norvane::afiliacion
