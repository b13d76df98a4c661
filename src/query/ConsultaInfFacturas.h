#pragma once

#include "query/DisenoGrillas.h"
#include "query/FiltrosConsulta.h"
#include "query/ListasFiltro.h"

#include <QString>

namespace norvane {
class Database;
}

namespace norvane::consulta {

// One record-type section of the look-up, described as data: the statement
// (the person's document number and type code bound, in that order, as many
// times as pares says), the grid it fills and the result columns that feed
// the filter lists (empty: that list is not fed).
struct SeccionConsulta
{
    Grilla grilla;
    QString sql;
    int pares = 1;
    QString campoRemision;
    QString campoFactura;
    QString campoIps;
    QString campoNombreIps;
};

// The sections in the order they run; the user rows first.
const QList<SeccionConsulta> &seccionesConsulta();

struct ResultadoConsulta
{
    // False when the person has no user row (or that statement failed): the
    // other sections did not run.
    bool encontrado = false;
    CeldasGrillas celdas;
    ListasFiltro listas;
};

inline const QString kNoEncontrado = QStringLiteral("No se encontro informacion de Rips Cargados para este Usuario");

// The per-person look-up: every stored RIPS record of one person, one grid
// per record type, and the filter lists met on the way. A later section whose
// statement fails leaves its grid empty and the look-up goes on.
class ConsultaInfFacturas
{
public:
    explicit ConsultaInfFacturas(const Database &db) : m_db(db) {}

    // The number is searched as typed (blanks included).
    ResultadoConsulta consultar(const QString &numDocumento, const QString &codTipoDocumento) const;

private:
    // False when the statement failed.
    bool seccion(const SeccionConsulta &s, const QString &num, const QString &tipo, ResultadoConsulta &r) const;

    const Database &m_db;
};

// The document types for the type list: (code, name) ordered by name.
QList<ParIps> tiposDocumento(const Database &db);

} // namespace norvane::consulta
