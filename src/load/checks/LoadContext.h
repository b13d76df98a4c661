#pragma once

#include "load/checks/Calidad.h"
#include "load/checks/ConsultasAlmacen.h"
#include "load/checks/LoadVariant.h"
#include "load/checks/TablasCodigo.h"
#include "load/checks/TiposRips.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace norvane {

class Database;
class MonitorProceso;
class SumideroRechazos;

// One entry (line) of the control file as run control read it; the rows of
// the original MatrizControl.
struct EntradaControl
{
    QString codigo;        // row 1: provider or administrator code, trimmed
    QString tipo;          // row 2: file type, the data file code's first two characters upper-cased
    QString archivo;       // row 3: data file name ("AF000123.txt")
    QString registros;     // row 4: declared record count
    QString fechaRemision; // row 5: remission date as written (dd/mm/yyyy)
};

// The provider-code translation table of a set (MatrizCodIps): the provider
// codes met in the data that are known institutions, each paired with the
// code to store. The first registration of a code wins; look-ups are exact.
class MatrizCodIps
{
public:
    // CargarMatrixIPS: registers the pair unless the code is already there.
    void cargar(const QString &codigoArchivo, const QString &codigoBD);
    // BuscarCodIps: the stored code of the code, or the empty text.
    QString buscar(QStringView codigoArchivo) const;
    // Back to one empty entry.
    void vaciar();
    qsizetype tamano() const { return m_codigos.size(); }

private:
    // Exact text keys viewing the characters of m_codigos.
    struct Clave
    {
        QStringView texto;
        friend bool operator==(Clave a, Clave b) noexcept { return a.texto == b.texto; }
        friend size_t qHash(Clave c, size_t semilla = 0) noexcept { return ::qHash(c.texto, semilla); }
    };
    QList<QString> m_codigos;
    QList<QString> m_almacenados;
    QHash<Clave, qsizetype> m_indice;
};

// The parameters a run starts with (the load menu, the login, the settings).
struct ParametrosCarga
{
    // 0 validate-only, 1 general or emergency load of one control file, 2
    // its mass run, 3 contracted load of one control file, 4 contracted mass
    // or consolidated load.
    int TipoCargue = 1;
    // "G" general, "C" contracted, "U" emergencies, "V" validate-only.
    QString TipoRipsCargue = QStringLiteral("G");
    bool CargueRipsMasivo = false;
    bool CargueRipsConsolidado = false;
    // The consolidated load chosen as "Con Remision".
    bool CargueConRemision = false;
    // The server's date, read once at start-up: "today" for every date rule
    // (the workstation's date when it is not given).
    QDate FechaSistema;
    QString CodUsuarioActual;
    // The installation's municipality (five digits; the first two the
    // department).
    QString MunicipioUso;
    // The office name written at the head of the text rejection reports.
    QString NombreEntidad;
    // The data directory ("Rechazos", "InformesRIPS" live below it).
    QString dirDatos;
};

// Everything the readers, record checks, validators, writers and rejection
// writers of one run share: what the original kept in the load window's
// form-level variables and in globals. One per run; reiniciarControl()
// clears what belongs to one control file, so that nothing of a set is
// carried into the next set or run.
//
// Not thread-safe: one run, one thread, one record at a time.
// The step-log line of a load that waits for another writer.
extern const QString kMsgEsperaEscritura;

class LoadContext
{
public:
    LoadContext(LoadVariant variante, ParametrosCarga parametros, const Database *db, MonitorProceso &monitor);
    ~LoadContext();
    LoadContext(const LoadContext &) = delete;
    LoadContext &operator=(const LoadContext &) = delete;

    // --- the run
    const LoadVariant variante;
    const ParametrosCarga parametros;
    // nullptr when the run has no database (benchmarks of the checks).
    const Database *const db;
    MonitorProceso &monitor;
    // Where rejections go; run control sets it for each control file.
    SumideroRechazos *rechazos = nullptr;
    // The first panel of the main window's status bar (the load window
    // connects it; unset: nothing is shown).
    std::function<void(const QString &)> estado;
    void mostrarEstado(const QString &texto) const
    {
        if (estado)
            estado(texto);
    }
    // What a write of the run says in the step log when it waits for
    // another writer: kMsgEsperaEscritura and, in brackets, what it writes.
    std::function<void()> avisoEspera(const QString &que);
    // Called by the record check right after a validator's database
    // failure, before its rejection is written. A reader that runs records
    // under a savepoint connects it to roll the record back, so that the
    // file's transaction goes on (PostgreSQL refuses every statement of a
    // transaction after a failed one). The check writes the record's
    // rejections only after it, so none of them is lost.
    std::function<void()> recuperarTrasErrorBD;
    // The code tables of this run (CargarClases, cargarTablasValidacion).
    TablasCodigo codigos;
    // A writing step of the run failed on the database (a lock held past
    // the wait, a lost connection): the run ends as stopped, not finished.
    bool pasoFallido = false;

    // The cross-checks against stored rows; a ConsultasAlmacenBD on db by
    // default, replaceable (tests, benchmarks).
    ConsultasAlmacen &almacen() { return *m_almacen; }
    void usarAlmacen(std::unique_ptr<ConsultasAlmacen> a) { m_almacen = std::move(a); }

    // Shorthands of the parameters.
    int TipoCargue() const { return parametros.TipoCargue; }
    const QString &TipoRipsCargue() const { return parametros.TipoRipsCargue; }
    bool CargueRipsMasivo() const { return parametros.CargueRipsMasivo; }
    const QDate &FechaSistema() const { return parametros.FechaSistema; }
    // "C": the contracted invoice-ownership rules apply.
    bool contratado() const { return parametros.TipoRipsCargue == QLatin1String("C"); }
    bool soloValidar() const { return parametros.TipoCargue == 0; }
    // The run stores records, not the "V" rows a validation leaves (which
    // are no invoice copies either).
    bool almacenaRegistros() const { return !soloValidar() && TipoRipsCargue() != QLatin1String("V"); }
    // The server's time when the run began (invalid without a database or
    // when it could not be read).
    const QDateTime inicioCorrida;
    // The "V" rows the cross-checks see: those of this run in a
    // validate-only run, none otherwise.
    std::optional<CorridaValidacion> corridaValidacion() const
    {
        if (!soloValidar())
            return std::nullopt;
        return CorridaValidacion{parametros.CodUsuarioActual, inicioCorrida};
    }

    // --- one control file (reiniciarControl clears all of it)
    QList<EntradaControl> MatrizControl;
    bool RipsIPS = false;
    bool RipsEAS = false;
    MatrizCodIps matrizCodIps;
    // dd/mm/yyyy start date of the first invoice line read in this set.
    QString FechaInicioAF;
    // yyyymm of the set's invoices (the archive folder).
    QString PeriodoInforme;
    QString CodInstitucion;
    QString ClaveRemision;
    QString CodRemision;
    QDate FechaReporte;
    QString RemisionCorreccion;
    // "OK", or "RE" once a file of the set had rejections.
    QString ResultadoCargue = QStringLiteral("OK");
    // Mass runs: the .Err report of the control file, below "Rechazos".
    QString ArchivoRechazos;
    // Report code of the rejections in hand (the print button reads it).
    QString CodReporte = QStringLiteral("2103160");
    // Code, " - " and name of the control file's institution or administrator.
    QString NombreIPS;
    // The medicine code of the current provider medicine line.
    QString CodMedicamento;
    // Empty and invalid values per quality variable of the file being read.
    ContadoresCalidad calidad;
    // The data files (named as in MatrizControl) found but not read, and
    // said so: nothing later speaks of them again.
    QSet<QString> archivosIlegibles;

    // --- the record in hand (the readers set them)
    QString RegistroActual;
    qint64 NumRegistro = 0;

    // The code of the control file's first line (MatrizControl row 1,
    // column 1); empty before the control file is read.
    QString codigoControl() const;
    // The remission date of the first entry of that file type, as written.
    QString fechaRemisionDe(QStringView tipo) const;

    void reiniciarControl();

    // True the first time in this control file that a file's quality rows
    // are written under that key (the earlier rows of an earlier load then
    // go).
    bool marcarCalidadRenovada(const QString &clave) { return !m_calidadRenovada.contains(clave) && (m_calidadRenovada.insert(clave), true); }

private:
    std::unique_ptr<ConsultasAlmacen> m_almacen;
    QSet<QString> m_calidadRenovada;
};

} // namespace norvane
