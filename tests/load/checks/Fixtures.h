#pragma once

#include "common/Windows1252.h"

#include <QFile>
#include <QStringList>

namespace norvane::prueba {

// A file of tests/fixtures, by its path below that folder.
inline QString rutaFixture(const QString &relativa)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + relativa;
}

// The lines of a fixture (Windows-1252; CRLF, LF or CR end a line).
inline QStringList lineasFixture(const QString &relativa)
{
    QFile f(rutaFixture(relativa));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = desdeWindows1252(f.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

} // namespace norvane::prueba
