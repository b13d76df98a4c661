#pragma once

#include "load/checks/TiposRips.h"

#include <QString>
#include <span>

namespace norvane {

// Where the value of a stored column comes from.
enum class Fuente : quint8 {
    Campo,        // field `campo` of the record, as the check left it
    Remision,     // RemisionRegistro
    Constante,    // the column's `constante`
    Nulo,         // NULL
    FechaSistema, // the server's current date and time
    Operador,     // CodUsuarioActual
    TipoRips,     // TipoRipsCargue
    FechaFactura, // FechaInicioAF read day first, else the server's date
    Verificacion, // the load's mark of grouped descriptions ('N')
    TrasUltimaComa, // the text after the line's last comma, as it stands
    MarcaCopia,     // the flag a load stores an invoice copy with (MarcaCopias.h)
};

// How a field becomes the stored value.
enum class Forma : quint8 {
    Texto,          // the text
    Documento,      // without "-", trimmed (identification numbers)
    Numero,         // without "-", read by the leading-number rule (0 when none)
    NumeroConSigno, // the leading-number rule, "-" kept
    SeisDigitos,    // a number written with at least six digits ("000000"), else the text
    CuatroDigitos,  // the same with four ("0000")
    Fecha,          // a dd/mm/yyyy date; NULL when empty
    Hora,           // an hh:mm time as "HH:MM"; NULL when empty
    EnteroONulo,    // a number, NULL when empty or blank; anything else is refused
    TextoOCero,     // the text, "0" when empty or blank
};

struct ColumnaMapa
{
    const char *columna;
    Fuente fuente;
    int campo = 0;
    Forma forma = Forma::Texto;
    const char *constante = nullptr; // Fuente::Constante: a text, or a number when it reads as one
};

// How the accepted records of one file type in one layout become rows of
// their table (AdicionaAceptados<XX>): every column of the table in its
// order, with the source and form of its value, and how the writer reports
// and counts an insert that stores no row.
struct MapaTabla
{
    TipoArchivo tipo;
    Estructura estructura;
    const char *tabla;
    // Fields of the layout. In the provider layout the field after the last
    // (the remission of a consolidated set) is not written; any field beyond
    // makes the insert fail ("Número de campos excede el esperado ").
    int campos;
    std::span<const ColumnaMapa> columnas;
    // Rejection writer of a failed insert (the administrator totals report
    // through the invoices' one).
    TipoArchivo tipoRechazo;
    // In a validate-only run the writer only counts the record.
    bool soloContarAlValidar;
    // The user writer adds the remission to the record's key.
    bool claveConRemision = false;

    // Fields a line may hold and still be stored.
    int camposAdmitidos() const { return estructura == Estructura::IPS ? campos + 1 : campos; }
    // The message of an insert that stores no row.
    const QString &mensajeFallo() const;
};

// The map of a file type in a layout; nullptr when the layout has no such
// file (AD and AT in the administrator layout) or for the control file.
const MapaTabla *mapaTabla(TipoArchivo tipo, Estructura estructura);

// Every map, for checks against the schema.
std::span<const MapaTabla> todosLosMapas();

extern const QString kMsgCamposExcede;   // "Número de campos excede el esperado "
extern const QString kMsgCamposExcedeAT; // "Número de Campos Excede el Esperado " (other services)

} // namespace norvane
