#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace norvane::afiliacion {

struct EstadoExportacion;

// The writers of the export files, one per kind (see TiposExportacion.h).
void CargueAcuerdo217(EstadoExportacion &e);     // 100
void CargueSaludPublica(EstadoExportacion &e);   // 101
void CargueFOSYGA(EstadoExportacion &e);         // 57
void CargueSubsCabeza(EstadoExportacion &e);     // 48
void CargueSubsFamilia(EstadoExportacion &e);    // 50
void CarguePobE(EstadoExportacion &e);           // 52
void CarguePolizaA(EstadoExportacion &e);        // 70
void CarguePyP(EstadoExportacion &e);            // 71
void CargueSeguimientoARS(EstadoExportacion &e); // 74
void CargueFormato2(EstadoExportacion &e);       // 55
void CargueGiroMunicipio(EstadoExportacion &e);  // 65
void CargueActARS(EstadoExportacion &e);         // 54, called twice
void CargueNovARS(EstadoExportacion &e);         // 76
void CargueContratoARS(EstadoExportacion &e);    // 64
void CargueAcuerdo(EstadoExportacion &e);        // 56

// Field 11 of the notification: whole years (at least two digits, signed)
// and months (two digits) of calendar-month boundaries from the affiliation
// date to today; empty without a valid date.
QString TiempoEnSistema(const QDate &afiliacion, const QDate &hoy);
// "AC217" + entity code (6 digits) + ddmmyyyy + "01.txt".
// The number of a document type in the special-populations file: CC 1,
// TI 2, CE 3, RC 5, anything else 4.
QString NumeroTipoDocumento(const QVariant &tipo);
// The start and end dates (dd/mm/yyyy) of a contracting period written as
// "(Abril 1 a Marzo 31)" for the year given; none when it cannot be read.
std::optional<std::pair<QString, QString>> PeriodoContratacion(const QString &periodo, int anio);
QString NombreControlAcuerdo217(const QString &codEntidad, const QDate &hoy);

} // namespace norvane::afiliacion
