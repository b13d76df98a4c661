#pragma once

#include "contracts/CalculosContrato.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::contratos {

// An auditor as the contract names it: its type (0 internal, 1 external)
// and its code, kept apart rather than packed into one number.
struct ClaveInterventor
{
    int tipo = 0;
    qint64 codigo = 0;
    bool operator==(const ClaveInterventor &) const = default;
};

// One funding source of a contract. A type the catalogue no longer lists
// keeps its code and value, so a save writes it back.
struct FilaFinanciacion
{
    int codTipo = 0;
    QString nombre;
    std::optional<double> valor;
};

// One amendment row as typed: date, number, added days, added value and
// other changes.
struct Modificacion
{
    QDate fecha;
    QString numero;
    QString dias;
    std::optional<double> valor;
    QString otros;

    bool vacia() const
    {
        return !fecha.isValid() && numero.trimmed().isEmpty() && dias.trimmed().isEmpty() && !valor &&
               otros.trimmed().isEmpty();
    }
};

// A service contract of an institution, as the contract window edits it.
struct Contrato
{
    QString codInstitucion;
    QString numero;
    bool nuevo = false;

    QDate suscripcion, inicio, fin;
    std::optional<QDate> liquidacion;
    std::optional<ClaveInterventor> interventor;
    std::array<bool, 3> niveles{false, false, false};

    int tipoPago = PagoVacio;
    double porcTope = 0, porcFact = 0, porcAnticipo = 0, valorAnticipo = 0, valorTope = 0;

    QString objeto, observaciones, formaPago;
    int tipoRed = -1; // optRedPrestadora: -1 none, 0, 1
    bool unionTemporal = false;
    QString codUT1, codUT2;
    int tipoRedUT1 = -1, tipoRedUT2 = -1;

    QList<FilaFinanciacion> financiacion;
    QList<int> clausulas;
    QList<Modificacion> modificaciones;

    // Of a stored contract: the stored value and advance (the advance marks
    // a contract that cannot be deleted below level 5).
    std::optional<double> valorGuardado;
    QVariant anticipoGuardado;

    QString llave() const { return LlaveContrato(codInstitucion, numero); }
    // The sum of the funding values (the value the window shows).
    double valorFuentes() const;
    // Funding values plus the values of every amendment row.
    double valorTotal() const;
};

// The first rule a contract breaks before a save: the message, the tab of
// the window to bring forward (-1 none), the control to focus and, for a
// grid, the cell (row 0 is the amendments grid's header).
struct ErrorContrato
{
    QString mensaje;
    int tab = -1;
    QString foco;
    int fila = -1;
    int columna = -1;
    bool vacio() const { return mensaje.isEmpty(); }
};
ErrorContrato CheckErrors(const Contrato &c);

// True when the institution has no contract with that number; otherwise the
// name of the institution that holds it.
bool VerificaContrato(const Database &db, const QString &codInstitucion, const QString &numero,
                      QString *nombreInstitucion = nullptr);

// The control row of each month of the period not yet present for the
// institution, state "NR", no remission; existing rows are left as they are.
// Runs inside the caller's transaction. Throws DbError.
void CrearControlRIPS(const Database &db, const QString &codInstitucion, const QDate &inicio, const QDate &fin);

// Saves the contract in one transaction: its row, a new contract's monthly
// control rows, then its funding, clauses and amendments. A new contract's
// balances start at its value; a stored one's move by the change of its
// value. The added days of every new amendment move its end date. Throws
// DbError and keeps nothing then.
void RegistrarContrato(const Database &db, const Contrato &c);

// The stored contract, or none. Throws DbError.
std::optional<Contrato> TraerContrato(const Database &db, const QString &codInstitucion, const QString &numero);

// Deletes the contract's funding, clauses, amendments, movements and row in
// one transaction; false when there was no row (nothing is deleted then).
// Throws DbError, nothing deleted.
bool EliminarContrato(const Database &db, const QString &llave);

// The stored numbers of an institution's contracts (the key from its 13th
// character). Throws DbError.
QStringList NumerosDeContrato(const Database &db, const QString &codInstitucion);

} // namespace norvane::contratos
