#pragma once

#include "export/CriteriosExportacion.h"

#include <QList>
#include <QString>
#include <bitset>
#include <functional>

namespace norvane {

class Database;

// The items of the export dialog's file list (lstArchivos), by position.
enum ItemArchivo {
    kItemCT = 0, kItemAX, kItemUS, kItemAC, kItemAP, kItemAU, kItemAH, kItemAN, kItemAM, kItemAF, kItemAD, kItemAT,
    kNumItems
};
using SeleccionArchivos = std::bitset<kNumItems>;

// How a column's value goes into its field (export/FormasCampo.h).
enum class Forma {
    Guardado,            // as stored
    Recortado,           // trimmed
    Fecha,               // DD/MM/YYYY
    Hora,                // HH:mm
    DosDigitos,          // "00"
    Institucion,         // trimmed and cut to the chosen digits
    VacioSiCero,
    VacioSiMenorQueUno,
    VacioSiCeroRecortado,
    SexoNumero,          // M 1, F 2
    NumeroSinCeros,
    Suma,                // "0" when NULL
    Entidad,             // the authority's code (no column)
    Anio,                // year of the run date (no column)
    Mes,                 // month of the run date, two digits (no column)
};

struct Campo
{
    QString columna;
    Forma forma = Forma::Guardado;
};

// Everything in which one export file differs from the others; the one
// engine (MotorExportacion) runs them all.
struct DescripcionArchivo
{
    ItemArchivo item = kItemCT;
    QString letras;        // "AC"
    QString textoInicio;   // process log, when the writer starts
    QString palabraCierre; // closing texts

    // Origins the file exists for; under the others the writer does nothing.
    enum class Puerta { Todas, Prestador, Asegurador } puerta = Puerta::Todas;

    // Work tables the statement reads (invoices, medicines).
    std::function<void(const Database &, const Condiciones &, const SeleccionArchivos &)> preparar;
    // The statement, from the criteria and the files chosen. An empty
    // statement gives no rows.
    std::function<Sentencia(const Condiciones &, const SeleccionArchivos &)> sentencia;
    // A line is written only when its invoice is stored under its own
    // remission (a remission sent again keeps copies of lines already sent).
    // This statement counts, by remission (Remision, count), the lines left
    // out so, for the log; none for the files that do not apply the rule.
    // Empty when no line of the run may lack its invoice.
    std::function<Sentencia(const Condiciones &)> sinFactura;

    // Fields of the insurer and provider structures; under option 3 the
    // column Remision follows the provider fields.
    QList<Campo> asegurador;
    QList<Campo> prestador;

    // Users: a row whose document equals the previous row's is passed over
    // (under option 3, whose lines carry the remission, one whose document
    // and remission do).
    bool unaLineaPorPersona = false;

    bool aplica(const CriteriosExportacion &c) const
    {
        switch (puerta) {
        case Puerta::Prestador:
            return c.prestador();
        case Puerta::Asegurador:
            return !c.prestador();
        case Puerta::Todas:
            break;
        }
        return true;
    }
};

// The writers, by list item (none for the control file).
const DescripcionArchivo *Descripcion(ItemArchivo item);
// The data files in their order in a run (and in the control file).
const QList<ItemArchivo> &OrdenEjecucion();

} // namespace norvane
