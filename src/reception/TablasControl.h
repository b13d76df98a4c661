#pragma once

#include <QString>
#include <QStringView>
#include <memory>

namespace norvane {

class Database;
class SqlQuery;

// The reception's control work tables (Rpt_RipsControl_*): while the
// pre-validation reads a submission it copies a few fields of every AF, US,
// AP, AC, AM and AT line under the remission's key, for the invoice-control
// letter. The caller holds the transaction of the run; every method throws
// DbError.
class EscritorTablasControl
{
public:
    // clave: the institution code followed by the remission number, no "V".
    EscritorTablasControl(const Database &db, QString clave);
    ~EscritorTablasControl();

    const QString &clave() const { return m_clave; }

    // Removes the rows of the key from the six tables, before a run.
    void IniciaTablasConsolidado();

    // Copies one line of a data file whose type (the first two characters of
    // its name) is exactly "AF", "US", "AP", "AC", "AM" or "AT"; any other
    // type, lower case included, copies nothing. Fields are split at commas
    // and trimmed; positions past the end of a short line are empty; amounts
    // that are not numbers ("." as decimal sign) are written as 0. True when
    // a row was written.
    bool InsertaValoresControl(const QString &tipo, const QString &linea);
    // Once the lines are in: the planner's statistics of the tables, for the
    // control letter and reports that read them. Throws DbError.
    void analizar();

private:
    SqlQuery &sentencia(int indice);

    const Database &m_db;
    QString m_clave;
    std::unique_ptr<SqlQuery> m_sentencias[6];
};

} // namespace norvane
