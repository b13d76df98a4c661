#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace norvane::prueba {

// Writes a template file into folder; returns its path.
QString escribirPlantilla(const QString &carpeta, const QString &nombre, const QByteArray &json);

// The text of a PDF, line by line as laid out (pdftotext -layout); empty
// when pdftotext is not installed.
QStringList lineasPdf(const QString &ruta);

} // namespace norvane::prueba
