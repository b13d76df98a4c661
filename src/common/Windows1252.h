#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace norvane {

// The single-byte code page of the RIPS files and of the text reports the
// program writes (Windows-1252), on every platform.

// Decodes the bytes; the five bytes the code page leaves undefined become
// the control characters of the same number.
QString desdeWindows1252(QByteArrayView bytes);

// Encodes the text; a character the code page cannot hold becomes "?".
QByteArray aWindows1252(QStringView texto);

} // namespace norvane
