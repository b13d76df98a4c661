#pragma once

#include "contracts/Contrato.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace norvane {
class Database;
}

namespace norvane::contratos {

// The catalogues and lists the contract window fills when it opens. Every
// function throws DbError.

struct EntradaInterventor
{
    QString nombre;
    ClaveInterventor clave;
};
// Every auditor: those linked to an operator first (active operators before
// inactive ones), then those no operator is linked to; by name within each.
QList<EntradaInterventor> CargaInterventor(const Database &db);

struct EntradaCatalogo
{
    QString nombre;
    qint64 codigo = 0;
};
// The evaluative clauses (type "E"), by name.
QList<EntradaCatalogo> CargaClausulas(const Database &db);
// The funding sources, by name.
QList<EntradaCatalogo> TiposRecurso(const Database &db);
// Codes of the object templates of service contracts.
QList<qint64> CargarObjetos(const Database &db);
// A template's text; none when the code has no row.
std::optional<QString> DefinicionObjeto(const Database &db, qint64 codigo);

struct EntradaInstitucion
{
    QString texto;  // "<site>-<name>", the site the code's last two characters
    QString codigo;
};
// The active institutions of every municipality, by name.
QList<EntradaInstitucion> CargarInstituciones(const Database &db);
QString TextoInstitucion(const QString &codigo, const QString &nombre);

// The "Movimientos" page of a contract: execution reports with one column
// per funding type they use, and the filed packages with their total.
struct VistaMovimientos
{
    QStringList encabezados;     // 12 fixed, the funding types, then 2 closing
    QList<int> codigosFuente;    // the funding types' codes, in column order
    QList<QStringList> filas;
};
// The twelve fixed headings of the movements grid.
QStringList EncabezadosMovimiento();
VistaMovimientos CargarMovimientos(const Database &db, const QString &llave);

struct VistaRadicados
{
    QList<QStringList> filas;  // number, period ("MMMM-yyyy"), filing date, value, ""
    std::optional<double> total;
};
VistaRadicados CargarRadicados(const Database &db, const QString &llave);

} // namespace norvane::contratos
