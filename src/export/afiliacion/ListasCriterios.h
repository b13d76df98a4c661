#pragma once

#include "export/afiliacion/CriteriosExportacion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace norvane {
class Database;
}

namespace norvane::afiliacion {

// The rows of the criteria window's lists, read from the database; the
// window adds the empty and all items itself. Every value is bound.

struct ElementoLista
{
    QString texto;
    QVariant dato;
};

// Municipalities of the installation's department (the first two
// characters of municipioUso), with their code as a number; codes that do
// not read as a number above 0 are left out.
QList<ElementoLista> CargaMunicipios(const Database &db, const QString &municipioUso);

// ARS with contracts (of the municipality when one is chosen), by name:
// texto the name, dato the administrator code.
QList<ElementoLista> CargaARS(const Database &db, const CriteriosExportacion &c);

struct FilaContrato
{
    QString numero;
    QString sticker;   // "0" when the contract has none
    QString fecha;
    QString periodo;
};
// Contracts of the municipality and ARS chosen; kinds 54, 55, 65 and 74 leave
// out finished ones (Estado 'FN').
QList<FilaContrato> CargaContratos(const Database &db, const CriteriosExportacion &c);
// True for the kinds whose contract list carries the contract period.
bool ContratosConPeriodo(int tipo);

// Agreement numbers (of the municipality when one is chosen).
QStringList CargaAcuerdos(const Database &db, const CriteriosExportacion &c);

// Population types from code 10 on: texto the name, dato the code.
QList<ElementoLista> CargaTipoPoblacion(const Database &db);

// The distinct years of the indicator results, ascending.
QStringList CargarAñoInformado(const Database &db);

} // namespace norvane::afiliacion
