#pragma once

#include <QDate>
#include <QString>

namespace norvane::afiliacion {

struct EstadoExportacion;

// The writers of the export files, one per kind (see TiposExportacion.h).
void CargueAcuerdo217(EstadoExportacion &e);     // 100
void CargueSaludPublica(EstadoExportacion &e);   // 101
void CargueFOSYGA(EstadoExportacion &e);         // 57

// Field 11 of the notification: whole years (at least two digits, signed)
// and months (two digits) of calendar-month boundaries from the affiliation
// date to today; empty without a valid date.
QString TiempoEnSistema(const QDate &afiliacion, const QDate &hoy);
// "AC217" + entity code (6 digits) + ddmmyyyy + "01.txt".
QString NombreControlAcuerdo217(const QString &codEntidad, const QDate &hoy);

} // namespace norvane::afiliacion
