#pragma once

#include "BaseDePrueba.h"
#include "reporting/ControlReportes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// True when every expected text is among the texts, in that order; with
// patrones, the expected texts are regular expressions.
::testing::AssertionResult enOrden(const QStringList &textos, const QStringList &esperados, bool patrones = false);

// A database with the rejection rows above and the report slots over it.
// The launcher's failures are kept in fallas; manejarError answers respuesta.
class PruebaListados : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
    void SetUp() override;

    // What the load window's print button passes for a listing of ADMIN.
    void cargarListado(int ranura, const QString &codigo, const QString &plantilla, const QString &titulo);

    std::unique_ptr<reporte::ControlReportes> control;
    QStringList fallas;
    bool respuesta = false;
};

} // namespace norvane::prueba
