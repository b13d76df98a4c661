#pragma once

#include "reporting/ControlReportes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace norvane::prueba {

// Report slots over the test's database and folder that tell the test, not
// the operator, what failed: the text of each failure, of each failure of
// the server and of each warning goes to fallas, in the order they came; a
// failure answers *seguir (true: go on), or leaves when seguir is null.
inline std::unique_ptr<reporte::ControlReportes> ControlQueRecogeFallas(const Database &db,
                                                                        const QString &carpeta,
                                                                        QStringList &fallas,
                                                                        const bool *seguir = nullptr)
{
    return std::make_unique<reporte::ControlReportes>(
        db, carpeta,
        reporte::AvisosReporte{[&fallas, seguir](int, const QString &t) {
                                   fallas << t;
                                   return seguir && *seguir;
                               },
                               [&fallas](const QString &t) { fallas << t; },
                               [&fallas](int, const QString &t) { fallas << t; }});
}

// The same, each failure (of the server too) kept with its number in errores
// and the warnings apart in advertencias.
inline std::unique_ptr<reporte::ControlReportes>
ControlQueRecogeFallas(const Database &db, const QString &carpeta, QList<QPair<int, QString>> &errores,
                       QStringList &advertencias, const bool &seguir)
{
    return std::make_unique<reporte::ControlReportes>(
        db, carpeta,
        reporte::AvisosReporte{[&errores, &seguir](int n, const QString &t) {
                                   errores << qMakePair(n, t);
                                   return seguir;
                               },
                               [&advertencias](const QString &t) { advertencias << t; },
                               [&errores](int n, const QString &t) { errores << qMakePair(n, t); }});
}

} // namespace norvane::prueba
