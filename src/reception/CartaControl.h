#pragma once

#include <QDate>
#include <QString>

namespace norvane {

class Database;

// Which deliveries the invoice-control letter covers: one remission of the
// work tables (its key, no "V"), or every remission received with a report
// month in a range, optionally of one institution. A remission received for
// pre-validation counts like one received by contract.
struct AlcanceCarta
{
    QString clave;          // one remission; when set the rest is not read
    QDate desde, hasta;     // report months, first days, both included
    QString codInstitucion; // the range's institution; empty for all

    static AlcanceCarta remision(const QString &clave) { return {clave, {}, {}, {}}; }
    static AlcanceCarta periodo(const QDate &desde, const QDate &hasta, const QString &codInstitucion = {})
    {
        return {{}, desde, hasta, codInstitucion};
    }
};

// Rebuilds the operator's rows of Rpt_RipsControl from the reception's work
// tables, in one transaction: the operator's earlier rows go, other
// operators' rows stay. One row per invoice and person served under it, with
// that person's sums per kind of service (procedures, consultations,
// medicines, other services), each kind summed before the kinds are joined;
// an invoice without services gets one row with empty person columns and
// zero values. The scope's remissions are read a few hundred a statement,
// each statement within `valoresPorSentencia` bound values (0: the
// engine's bound). Throws DbError (nothing changed then). Returns the rows
// written.
int ConstruirCartaControl(const Database &db, const QString &operador, const AlcanceCarta &alcance,
                          int valoresPorSentencia = 0);

} // namespace norvane
