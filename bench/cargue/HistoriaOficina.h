#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace norvane {
class Database;
}

namespace norvane::bench {

// An office's history written fast: the rows one remission's reception and
// load stored (the model: provider `ipsModelo`, remission `numeroModelo`,
// every date in the month `mesModelo`), copied for every provider and month
// of the history with that provider's code, the month's remission number,
// invoice numbers of the provider and month, the provider's own persons (the
// same ones every month) and every date moved to the month, month after
// month as an office receives them. The copies are plain multi-row inserts
// in one transaction, with the shape the load gave the model.
struct OpcionesHistoria
{
    QString ipsModelo;
    QString numeroModelo;
    QDate mesModelo;      // first day of the model's month
    int prestadores = 300;
    // Months 1..meses from mesModelo; only those from primerMes on are written.
    int primerMes = 1;
    int ultimoMes = 36;
    // Progress lines.
    std::function<void(const QString &)> avance;
};

// Provider k's code (1-based; 1 is the model's own when its code is
// "050010000101"): department and municipality 05001, provider number k,
// site 01.
QString codigoPrestador(int k);
// Month m's remission number of every provider ("000001" for the first).
QString numeroMes(int m);
// The model's invoice "F0000003" under provider k in month m.
QString facturaDe(const QString &modelo, int k, int m);
// The model's person "1000000003" as provider k's: the same every month.
QString documentoDe(const QString &modelo, int k);

// The tables the model's reception and load wrote rows into (they held none
// before it), read from `modelo`; each copied into `destino` for every
// provider and month of `o`. Returns the rows written; error says why not.
qint64 copiarHistoria(const Database &modelo, const Database &destino, const QStringList &tablas,
                      const OpcionesHistoria &o, QString *error);

} // namespace norvane::bench
