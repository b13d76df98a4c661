#pragma once

#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace norvane::prueba {

// A service record of one stored copy of an invoice: a consultation (its
// net value) or a procedure (its value) of a person, by main diagnosis.
struct RegistroCopia
{
    bool procedimiento;
    const char *numDoc; // a "CC" document
    const char *dx;
    double valor;
    QDate fecha;
};

// One stored copy of an invoice, as the load without duplicate control
// keeps a re-send: the invoice row of its remission (Tipo_RIPS "V": the
// rows a validate-only run leaves, users included, and records only with
// registrosValidacion), the users of its records in that remission
// (department 05, municipality 001, surname `apellido`) and the records.
// An empty tipoRips stores the records alone, with no invoice row.
struct CopiaFactura
{
    const char *ips, *factura, *remision;
    QDateTime carga; // null: stored without load time
    QDate fecha;
    const char *tipoRips;
    double copago, neto;
    const char *apellido;
    QList<RegistroCopia> registros;
    bool registrosValidacion = false;
    // The load kept the users of its records and refused the records'
    // lines: the users are stored, the records are not.
    bool registrosRechazados = false;
    // Received: its reception row names the provider.
    bool recibida = false;
};

// Stores the copies (a person's user row once per remission).
void guardarCopias(const Database &db, const QList<CopiaFactura> &copias);
// Deletes every row of the copies' remissions, their reception too.
void borrarCopias(const Database &db, const QList<CopiaFactura> &copias);

// Independent of the program's view: the current copy of each invoice
// (its whole row, column Orden 1), picked by a window function over the
// stored copies: the latest load time, copies without one last, then the
// higher remission number (the key's digits after the provider's code, as
// a number), then the higher value and copay. A SELECT for a FROM clause.
QString copiasVigentesPorVentana();
// The consultations (procedures) that count: stored ones (not left by a
// validate-only run) of their invoice's current copy, of an invoice with
// no invoice row, or of a remission that stored no copy of their invoice;
// columns of the table.
QString registrosVigentesPorVentana(const QString &tabla);

} // namespace norvane::prueba
