#pragma once

#include <QHash>
#include <QString>

namespace norvane::bench {

// A synthetic provider submission: a control file and its ten data files,
// every record valid against the seed code tables (diagnoses, CUPS,
// municipalities, administrators, document types) except a given fraction
// of lines, each spoilt in one field. Users and invoices come first; every
// detail line names one of them.
struct OpcionesEnvio
{
    QString carpeta;
    qint64 registros = 100000;
    double invalidos = 0.02;
    QString codigoIps = QStringLiteral("050010000101");
    QString numero = QStringLiteral("000001");
    // The data folder of the seed tables (data/ of the sources).
    QString datos;
    // The "9999999999" form of the consolidated load: the control file
    // carries that code and every line the submission's number as its own
    // remission, in a last field.
    bool consolidado = false;
    // The year of every date (invoices, services, the control file). A
    // reload replaces the detail rows of invoices of 2011 or later only.
    int anio = 2008;
    // Lines of the named files ("AU", "AH", ...) instead of their share of
    // `registros`.
    QHash<QString, qint64> lineas;
    // The first person's document number is 1000000000 plus this: providers
    // with persons of their own.
    qint64 primerDocumento = 0;
    // Consultation codes the duplicate control looks up (none of the
    // prefixes whose stored consultations are never an earlier copy).
    bool consultasControladas = false;
    // Every date in this month of `anio` (1 to 12), as a monthly
    // submission's; 0 spreads the invoices over the twelve months.
    int mes = 0;
    // The first invoice number is "F" and this plus one, seven digits:
    // submissions of one provider with invoices of their own.
    qint64 primeraFactura = 0;
};

// The medicine codes the records use (not among the seed tables: the
// database of the run must hold them).
QStringList codigosMedicamento();

// Writes the submission; returns the control file's path, or the empty
// text (error says why).
QString generarEnvio(const OpcionesEnvio &o, QString *error);

} // namespace norvane::bench
