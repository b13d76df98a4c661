#pragma once

#include "reception/Prevalidacion.h"
#include "ui/Mensaje.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace norvane {

class Database;

// The title of the reception's message boxes that name no window.
inline const QString kTituloAplicacion = QStringLiteral("Norvane RIPS");

// --- Look-up of an institution's remissions

struct EntradaRemision
{
    QString texto;  // "000123   (Mar-2010)"
    QString codigo; // Cod_Remision; "0" for the new remission
};

// The reception window's two hidden lists: remissions to consult (empty,
// "(Nueva Remisión)", then every remission of the kind) and those a
// correction may correct (empty, then RE, RD and first-delivery OK
// remissions), by report month. Throws DbError.
struct ListasRemision
{
    QList<EntradaRemision> consultar;
    QList<EntradaRemision> corregir;
};
ListasRemision ConsultaListasRemision(const Database &db, const QString &codInstitucion, bool prevalidacion);

// True when the institution, or the main site ("01" or "00") of the same
// provider number in the same department, has a service contract. Throws
// DbError.
bool ValidarContrato(const Database &db, const QString &codInstitucion);

// "mmmm -yyyy" and "mmmm - yyyy" of a date, month names in Spanish.
QString TextoMes(const QDate &fecha, bool espaciado);

// --- State check of a remission number

// What a check of the number being received found. A refusal says why
// (mensaje, empty for an unknown state) and the window empties the fields.
// A number received by contract and not loaded (RD), or loaded without
// rejections (OK, with mensaje), is reopened by the registration: its
// correction column, its file rows and its contract month, under the key
// found (clave) only.
struct VerificacionRemision
{
    bool rechazada = false;
    bool reabrir = false;
    QString mensaje;
    QString clave;
};

// tipoVerificacion 0 by number, 1 by report period and number. Throws DbError.
VerificacionRemision VerificaRemisionRecibida(const Database &db, int tipoVerificacion, bool prevalidacion,
                                              bool correccionOtroPeriodo, const QString &codInstitucion,
                                              const QString &numero, const QDate &periodo);

// --- Checks before a registration

struct CamposRecepcion
{
    bool prevalidacion = false;
    bool contrato = false;
    bool nuevoPeriodo = false;
    bool correccion = false;
    QString remisionCorrige; // txtCodRemCo
    QString remision;        // txtRemision
    QString volumen;         // txtVolumen
    int medio = 0;           // cmbMedio
    QString responsable;
    QString telefono;
    QString primerArchivo; // the grid's first file code
};

// The most digits of a remission number: the load reads data file codes of
// two letters and the remission, eight characters at most.
inline constexpr int kDigitosRemision = 6;

// The first rule the fields break, with the control to focus, titled with
// the window's caption; empty when they are complete. A remission number
// longer than the load takes is refused.
ErrorEntrada CheckErrors(const CamposRecepcion &c, const QString &titulo);

// --- Registration

struct DatosRegistro
{
    QString codInstitucion;
    QString numeroRemision;  // from the control file's name (Cod_Remision)
    bool prevalidacion = false;
    int tipoRemision = 0;    // 1: "Corrección Otro Período"
    QString remisionCorreccion;
    QDate fechaRecepcion, fechaRemision, fechaReporte;
    QString idVolumen;
    int formato = 0;
    QString responsable, telefono;
    QList<FilaArchivo> archivos;
    QString primeraFactura, ultimaFactura;
    double valorFacturado = 0, valorCopago = 0, valorNeto = 0;
    // The key of a remission reopened by the state check; empty for none.
    QString reabrir;
};

struct ResultadoRegistro
{
    QString clave;               // the remission key
    bool registrada = false;     // the registration ran to its end (the window closes its data entry)
    bool escrita = false;        // rows were written and committed
    QList<Mensaje> mensajes;     // in the order shown
};

// Registra: in one transaction, for a contract reception the month's control
// row, then the remission and one row per listed file under the key of
// ClaveRemision. A month without a contract row, or one that already holds
// this remission, is refused and nothing is written; a remission or file
// already registered is said and skipped. A database error rolls everything
// back and is said. "Transacción exitosa " closes any registration that
// wrote rows.
ResultadoRegistro Registra(const Database &db, const DatosRegistro &d, const QString &titulo);

} // namespace norvane
