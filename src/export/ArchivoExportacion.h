#pragma once

#include "common/ArchivoSalida.h"

#include <QString>
#include <QStringView>

namespace norvane {

// One written RIPS file: comma-separated lines without quoting, in
// Windows-1252, every line (the last one too) ended by CR LF.
//
// The file is written beside its final name and put in place by cerrar(), so
// a writer that fails half-way (or finds no lines and never opens it) leaves
// any earlier file of that name untouched. A file of the program's database
// is never written (ArchivoSalida): abrir() refuses it, error() the
// operator's message.
//
// A comma, CR or LF inside a value would shift or split the record, so each
// one becomes a blank; reemplazos() counts them for the log.
class ArchivoExportacion
{
public:
    explicit ArchivoExportacion(QString ruta);
    ArchivoExportacion();
    ~ArchivoExportacion();
    ArchivoExportacion(const ArchivoExportacion &) = delete;
    ArchivoExportacion &operator=(const ArchivoExportacion &) = delete;

    const QString &ruta() const { return m_ruta; }
    bool abierto() const { return m_abierto; }

    // Creates the file (in place of an earlier one at cerrar()); false with
    // error() when it cannot.
    bool abrir();
    // The same for the file at ruta.
    bool abrir(const QString &ruta);

    // The fields of the line under construction, in order.
    void campo(QStringView valor);
    // A whole line written as it is (the fixed-layout files: no field
    // separator is replaced); false with error() when the write failed.
    bool escribirLinea(QStringView linea);
    // Ends the line; false with error() when the write failed. The line is
    // counted only once it is in the file's buffer.
    bool terminarLinea();

    // Writes what is pending and puts the file in place; false with error().
    bool cerrar();
    // Drops the file being written; an earlier file stays as it was.
    void descartar();

    qint64 lineas() const { return m_lineas; }
    qint64 reemplazos() const { return m_reemplazos; }
    const QString &error() const { return m_error; }

private:
    bool vaciar();

    QString m_ruta;
    ArchivoSalida m_archivo;
    QString m_linea;
    QByteArray m_buffer;
    bool m_abierto = false;
    bool m_primerCampo = true;
    qint64 m_lineas = 0;
    qint64 m_reemplazos = 0;
    QString m_error;
};

} // namespace norvane
