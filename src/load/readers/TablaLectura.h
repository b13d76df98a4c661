#pragma once

#include "load/checks/TiposRips.h"

#include <QString>
#include <span>

namespace norvane {

// How the reader of a layout treats the data files of one type: the pass
// that reads them, the texts of the two windows, how lines are read and
// keyed, and which steps close the file. The readers of both layouts are
// one pass engine (LectorDatos.h) driven by these tables.
struct FilaLectura
{
    TipoArchivo tipo;
    // 1 ... pasadas(): the pass that reads the files of this type. A type
    // of the last pass finds its file opened, its report section written
    // and (provider layout) its quality counters reset by the pass's
    // shared opening; the types of the earlier passes do all that in their
    // own block, and a missing file ends their pass.
    int pasada;
    const char16_t *textoPaso;    // step log, followed by the data file's name
    const char16_t *textoProceso; // process log
    // Lines are read through the pre-read (provider codes, FechaInicioAF).
    bool prelectura;
    // The set's provider-code table is emptied before the first line.
    bool vaciarMatrizCodIps;
    // The check is given the key without leading and trailing blanks.
    bool claveRecortada;
    // After the file: the remission's earlier detail rows of 2011 or later
    // go (provider invoices).
    bool borradosPostFactura;
    // Contracted loads keep the failed lines in the type's _CM twin.
    bool guardaFallidos;
};

// The table of a layout.
class TablaLectura
{
public:
    Estructura estructura;
    std::span<const FilaLectura> filas;
    int pasadas;
    // Quality counters, statistics rows and the duplicate grouped
    // descriptions' clean-up (provider layout).
    bool estadisticas;

    // The row of a type; nullptr when the layout does not read it.
    const FilaLectura *fila(TipoArchivo t) const;
    // True when the type is read by a pass before the last one.
    bool deBloqueInicial(TipoArchivo t) const;
};

// LeerArchivosDescipcionRipsIPS: AF, then US, then the rest in the control
// file's order.
const TablaLectura &tablaLecturaIPS();
// LeerArchivosDescipcionRipsEAS: US, AF (the administrator's totals), AC,
// AU, then AP, AH, AN and AM in the control file's order; no AD or AT.
const TablaLectura &tablaLecturaEAS();
const TablaLectura &tablaLectura(Estructura e);

} // namespace norvane
