#pragma once

#include "BaseDePrueba.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace norvane::prueba {

// The institutions of the reception fixture: HOSPITAL A (main site and a
// branch), CLINICA B, one with a previous code, one without a name.
void insertarInstituciones(const Database &db);

// A reception row with its state (key, code, institution, report month).
void insertarRemision(const Database &db, const QString &remision, const QString &codRemision, const QString &codIps,
                      const QString &estado, const QDate &fechaReporte, int tipoRemision = 0);

// A file row of a remission with the load's counts.
void insertarArchivo(const Database &db, const QString &remision, const QString &codRemision, const QString &archivo,
                     int leidos, int buenos, int rechazados);

// The work rows of the small reception submission under a key: invoices
// F001 (net 8500) and F002 (net 18000), users JUAN PEREZ (CC 1001) and ANA
// MARIA O'NEILL (CC 1002), a consultation of 15000 for 1001 under F001 and
// procedures of 25000 and 0 for 1002 under F002.
void insertarTrabajoRecepcion(const Database &db, const QString &clave);

// Rows of a table as text, columns joined with "|", sorted; numbers written
// without decimals when whole.
QStringList filas(const Database &db, const QString &sql, const QVariantList &valores = {});

} // namespace norvane::prueba
