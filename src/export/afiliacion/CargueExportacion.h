#pragma once

#include "common/MonitorProceso.h"
#include "export/ArchivoExportacion.h"
#include "export/afiliacion/CriteriosExportacion.h"
#include "export/afiliacion/SeleccionExportacion.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <stdexcept>

namespace norvane {
class Database;
class SqlQuery;
} // namespace norvane

namespace norvane::afiliacion {

// What the export takes from the installation and the clock.
struct EntornoExportacion
{
    QString codEntidad;     // the authority's entity code (CodEntidad)
    QDate fechaSistema;     // the server date read at start-up
    QDate hoy;              // the workstation's date
};

// The counters of the process window under the export captions.
constexpr MonitorProceso::Contador kLeidos = MonitorProceso::Insertados;      // "Registros Leídos"
constexpr MonitorProceso::Contador kExportados = MonitorProceso::Repetidos;   // "Registros Exportados:"

// A writer that cannot go on without writing a wrong file stops the run with
// a message for the operator.
class ErrorExportacion : public std::runtime_error
{
public:
    explicit ErrorExportacion(QString mensaje)
        : std::runtime_error(mensaje.toStdString()), m_mensaje(std::move(mensaje))
    {
    }
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// The selection handed to a writer, read forward from its first row to its
// end (RsSeleccion).
class Seleccion
{
public:
    Seleccion();
    // Runs the statement and stands on its first row. A writer that runs
    // statements of its own while it reads asks for the rows to be held by
    // the client (a streamed result on a server ends at the next statement).
    Seleccion(const Database &db, const SentenciaExportacion &s, const char *contexto, bool anidada = false);
    ~Seleccion();
    Seleccion(Seleccion &&) noexcept;
    Seleccion &operator=(Seleccion &&) noexcept;

    bool fin() const { return m_fin; }
    void siguiente();
    QVariant valor(const QString &columna) const;
    QVariant valor(int i) const;

private:
    std::unique_ptr<SqlQuery> m_q;
    bool m_fin = true;
    // Column positions by name, found once.
    mutable QHash<QString, int> m_columnas;
};

// Everything a writer works with (the criteria window's state during a run).
struct EstadoExportacion
{
    const Database &db;
    MonitorProceso &monitor;
    const CriteriosExportacion &criterios;
    const EntornoExportacion &entorno;
    // The selection statement as executed; empty when the kind reads none.
    SentenciaExportacion sentencia;
    Seleccion &seleccion;
    ArchivoExportacion &archivo;
    // The output file's path (ArchivoSeleccionado).
    QString ruta;
    // Line counter of the run, 1 when the writer is called.
    qint64 consecutivo = 1;
    // 1 or 2: the pass of a writer that runs twice (kind 54).
    int pasada = 1;

    // Writes a line; true (and the exported counter raised) when it went to
    // the file.
    bool escribir(const QString &linea);
    // Writes a line that counts for nothing (headers, trailers).
    bool escribirSinContar(const QString &linea) { return archivo.escribirLinea(linea); }
    void contarLeido() { monitor.sumarContador(kLeidos); }
    // After each row or line: the line counter and a chance to repaint.
    void avanzar()
    {
        ++consecutivo;
        monitor.cederInterfaz();
    }
};

// The export run of the criteria window (Cargue): selects the rows of the
// kind, creates the output file, calls the kind's writer and writes the
// closing totals into the process log.
class CargueExportacion
{
public:
    enum class Fin {
        Exportado,      // the file is written; the window closes
        SinResultados,  // no row found: message, no file, windows closed
        NoDisponible,   // kind 75 or unknown: nothing written
        Error,          // a database or file error: message, file closed
    };
    struct Resultado
    {
        Fin fin = Fin::Exportado;
        QString mensaje;
    };

    CargueExportacion(const Database &db, MonitorProceso &monitor, EntornoExportacion entorno);

    // The file chosen in the save dialog for this export; never any other.
    Resultado Cargue(const CriteriosExportacion &criterios, const QString &ruta);

private:
    const Database &m_db;
    MonitorProceso &m_monitor;
    EntornoExportacion m_entorno;
};

extern const QString kMsgSinResultados;  // "No se han obtenido resultados con los criterios de consulta seleccionados"
extern const QString kMsgNoDisponible;

} // namespace norvane::afiliacion
