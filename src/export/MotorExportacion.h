#pragma once

#include "export/DescripcionArchivo.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

namespace norvane {

class Database;
class MonitorProceso;

// A failure that stops the export run: a statement the database refused, or
// a file that could not be created or written.
class ErrorExportacion : public std::runtime_error
{
public:
    explicit ErrorExportacion(const QString &mensaje) : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// What one writer did.
struct ResultadoEscritor
{
    bool ejecutado = false;   // false when its origin gate passed it over
    bool escrito = false;     // a file was written (it found rows)
    qint64 leidos = 0;
    qint64 exportados = 0;
    qint64 reemplazos = 0;    // separators blanked inside values
    // Lines left out because their invoice is not stored under their own
    // remission: remission and count.
    QList<QPair<QString, qint64>> sinFactura;
    QString ruta;
    QString nombreBase;
};

// Runs writer descriptions: names the file, takes over the step and process
// windows, reads the statement forward once and writes one line per record
// (US: per person), then gives the windows back with the closing texts.
// Counters are refreshed a few dozen times a second, not per record.
class MotorExportacion
{
public:
    MotorExportacion(const Database &db, MonitorProceso &monitor, const CriteriosExportacion &criterios,
                     QDate fechaEjecucion);

    // rutaArchivo: the file to write. Throws ErrorExportacion; the screen is
    // given back first and no partial file is left.
    ResultadoEscritor ejecutar(const DescripcionArchivo &d, const QString &rutaArchivo,
                               const SeleccionArchivos &seleccion);

private:
    const Database &m_db;
    MonitorProceso &m_monitor;
    const CriteriosExportacion &m_criterios;
    QDate m_fecha;
};

// The windows as a writer takes them (busy indicator, counters shown and at
// 0, its start text in the process log) and gives them back (closing texts
// with its word and both totals).
void TomarVentanas(MonitorProceso &m, const QString &textoInicio);
void DevolverVentanas(MonitorProceso &m, const QString &palabraCierre, qint64 leidos, qint64 exportados);

// The base name of a path: between the last folder separator and the last
// dot; empty when the name has no dot.
QString NombreArchivo(const QString &ruta);
// The folder of a path, without the last separator; empty when there is none.
QString NombreDirectorio(const QString &ruta);

} // namespace norvane
