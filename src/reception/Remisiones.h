#pragma once

#include <QDate>
#include <QList>
#include <QVariant>
#include <QString>
#include <optional>

namespace norvane {

class Database;

// A remission as the search dialog and the remission lists show it.
struct RemisionListada
{
    QString remision;    // the key
    QString codRemision;
    int tipoRemision = 0; // 0 first delivery, otherwise a correction
    QDate fechaReporte;
    QString estado;
};

// What the search dialog lists:
//   Procesadas    remissions a load processed (OK, RE, OV, RV)
//   Prevalidacion remissions received for pre-validation (PV, OV, RV)
//   Contrato      the others (RD, OK, RE)
enum class FiltroRemisiones { Procesadas, Prevalidacion, Contrato };

// The institution's remissions of the filter whose code holds the fragment
// anywhere (an empty fragment: all), by report month and code. An empty
// institution code finds nothing. Throws DbError.
QList<RemisionListada> BuscarRemisiones(const Database &db, FiltroRemisiones filtro, const QString &codInstitucion,
                                        const QString &fragmento = {});

// One submitted file of a remission with what the reception and the load
// wrote of it.
struct ArchivoRemision
{
    QString archivo;       // file name with extension
    QString codPrestador;
    QDate fechaRemision;
    QString registrosControl;
    QString registrosLeidos;
    QString registrosBuenos;
    QString registrosRechazados;
    QString observacion;
};

// A stored remission with its files (none when it has no file rows).
struct DetalleRemision
{
    QString remision;
    QString codRemision;
    QString codIps;
    QDate fechaRecepcion, fechaRemision, fechaReporte, fechaProceso;
    QString idVolumen;
    int formato = 0;
    QString responsable, telefono;
    int tipoRemision = 0;
    QString remisionCorreccion;
    QString estado;
    QList<ArchivoRemision> archivos;
};

// The remission of the institution with that code; among several rows of the
// code (a pre-validation and its contract twin) the first by key, restricted
// to the processed ones when soloProcesadas. Throws DbError.
std::optional<DetalleRemision> ConsultaDetalleRemision(const Database &db, const QString &codInstitucion,
                                                       const QString &codRemision, bool soloProcesadas);

// A column's text without surrounding blanks; empty for a null.
QString TextoDe(const QVariant &v);

// The key's remission number for the stored invoices: the key without the
// pre-validation's "V".
QString ClaveSinPrevalidacion(const QString &remision);

} // namespace norvane
