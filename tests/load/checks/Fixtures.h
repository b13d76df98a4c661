#pragma once

#include "common/LectorLineas.h"

#include <QStringList>

namespace norvane::prueba {

// A file of tests/fixtures, by its path below that folder.
inline QString rutaFixture(const QString &relativa)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + relativa;
}

// The lines of a fixture, read as the loads read RIPS files.
inline QStringList lineasFixture(const QString &relativa)
{
    LectorLineas lector;
    QStringList l;
    if (!lector.abrir(rutaFixture(relativa)))
        return l;
    QString linea;
    while (lector.siguiente(linea))
        l << linea;
    return l;
}

} // namespace norvane::prueba
