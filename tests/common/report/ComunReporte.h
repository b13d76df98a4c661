#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace norvane {
class Database;
}

namespace norvane::prueba {

// Writes a template file into folder; returns its path.
QString escribirPlantilla(const QString &carpeta, const QString &nombre, const QByteArray &json);

// The text of a PDF, line by line as laid out (pdftotext -layout); empty
// when pdftotext is not installed.
QStringList lineasPdf(const QString &ruta);

// Rejection rows of two operators, as the loads write them: the invoice file
// (2103165) and the control file (2103160) of ADMIN with repeated lines, one
// row for each other file of ADMIN, and rows of operator OTRO.
void insertarRechazosDePrueba(const Database &db);

// Copies a file the tests produced into the folder named by
// NORVANE_SALIDA_PRUEBAS, when it is set (PDF and screenshots to look at).
void guardarSalida(const QString &ruta, const QString &nombre);

} // namespace norvane::prueba
