#pragma once

#include <QList>
#include <QString>

namespace norvane::afiliacion {

struct EstadoExportacion;

// A writer of one export file; it throws ErrorExportacion (or DbError) when
// it must stop the run.
using Escritor = void (*)(EstadoExportacion &);

// One export kind of the criteria window: its code (TipoCargue), file tag,
// title text, the suffix of the window's caption, and its writer.
struct TipoExportacion
{
    int codigo = 0;
    QString etiqueta;
    QString titulo;
    QString sufijo;
    Escritor escritor = nullptr;
    // The writer runs twice over one selection (kind 54).
    bool dosPasadas = false;
    // The writer runs statements of its own while it reads the selection.
    bool consultasPropias = false;
};

// The sixteen kinds, in code order.
const QList<TipoExportacion> &TiposExportacion();
// The kind of that code, or null for a code outside the table.
const TipoExportacion *BuscarTipoExportacion(int codigo);

// True when the run selects rows for the kind and stops on an empty
// selection; kinds 76 and 100 build their own data, 101 writes an empty file.
bool SeleccionObligatoria(int codigo);

} // namespace norvane::afiliacion
