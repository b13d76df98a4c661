/*
 * Keeps the viewer's report slots and button state, finds template files, and loads one report
 * into one slot. CargarReporteEnVisor drives the rest: it puts a fresh report in the slot, opens
 * the template that rutaPlantilla finds, connects it, writes its texts through
 * AsignarFormulasReporte and then shows buttons. Calls for successive slots share the recorded
 * server failure, which the call for slot 1 clears and which makes later slots return at once.
 * Slots count from 1, buttons and arrays from 0.
 */
#include "reporting/ControlReportes.h"

#include "reporting/ErrorReporte.h"
#include "common/Utilidades.h"

#include <QDir>
#include <QFileInfo>

namespace norvane::reporte {

namespace {

const QString kNoHabilitado = QStringLiteral("Reporte No Habilitado para Esta Versión");

// The entry of a folder with that name, letter case ignored.
QString buscarEn(const QString &carpeta, const QString &nombre)
{
    const QDir dir(carpeta);
    if (!dir.exists())
        return {};
    // The name as given is tried first; the folder is listed and compared without regard to case
    // only when that misses.
    const QString directo = dir.filePath(nombre);
    if (QFileInfo::exists(directo))
        return directo;
    const QStringList todos = dir.entryList(QDir::Files);
    for (const QString &f : todos) {
        if (f.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    return {};
}

} // namespace

// The database is kept by reference and must outlive this object. Each empty callback is replaced
// on its own, so a caller may supply just one and the launcher can call them without testing.
ControlReportes::ControlReportes(const Database &db, QString dirDatos, AvisosReporte avisos)
    : m_db(db), m_dirDatos(std::move(dirDatos)), m_avisos(std::move(avisos))
{
    // By default the program's own error reporter and message channel.
    if (!m_avisos.manejarError)
        m_avisos.manejarError = [](int numero, const QString &texto) { return ManejarError(numero, texto); };
    if (!m_avisos.advertir)
        m_avisos.advertir = [](const QString &texto) {
            MensajesPrograma().mostrar(kTituloMensajes, texto, InterfazMensajes::Icono::Advertencia);
        };
    if (!m_avisos.fallaServidor)
        m_avisos.fallaServidor = [](int numero, const QString &texto) { MostrarError(numero, texto); };
}

ReporteCargado &ControlReportes::reporte(int ranura)
{
    Q_ASSERT(ranura >= 1 && ranura <= kRanuras);
    // In builds without assertions, at() still stops a bad slot: 0 becomes a huge index and throws
    // std::out_of_range.
    auto &r = m_reportes.at(ranura - 1);
    if (!r)
        r = std::make_unique<ReporteCargado>();
    return *r;
}

bool ControlReportes::ocupada(int ranura) const
{
    // The range test comes first so that at() is not reached with a bad index. A report object
    // that exists but was not opened does not count as occupying its slot.
    return ranura >= 1 && ranura <= kRanuras && m_reportes.at(ranura - 1) && m_reportes.at(ranura - 1)->abierto();
}

ReporteCargado &ControlReportes::reemplazar(int ranura)
{
    Q_ASSERT(ranura >= 1 && ranura <= kRanuras);
    // The previous report is destroyed here, so references to it obtained earlier become invalid.
    m_reportes.at(ranura - 1) = std::make_unique<ReporteCargado>();
    return *m_reportes.at(ranura - 1);
}

void ControlReportes::cargarVentana()
{
    // Repeated calls must change nothing, or they would hide buttons already shown and overwrite
    // captions callers have set.
    if (m_cargada)
        return;
    m_cargada = true;
    for (int i = 0; i < kRanuras; ++i) {
        m_visible[i] = false;
        m_textos[i] = QStringLiteral("Reporte %1").arg(i + 1);
    }
}

void ControlReportes::descargarVentana()
{
    for (auto &r : m_reportes)
        r.reset();
    // The old flags and captions stay in their arrays, but botonVisible and textoBoton ignore them
    // while this is false, and the next load rewrites them.
    m_cargada = false;
    m_fallaServidor.clear();
}

bool ControlReportes::botonVisible(int indice) const
{
    return m_cargada && indice >= 0 && indice < kRanuras && m_visible.at(indice);
}

void ControlReportes::mostrarBoton(int indice)
{
    // Loading comes first: a first load after the flag was set would hide the button again.
    cargarVentana();
    if (indice >= 0 && indice < kRanuras)
        m_visible[indice] = true;
}

QString ControlReportes::textoBoton(int indice) const
{
    if (indice < 0 || indice >= kRanuras)
        return {};
    return m_cargada ? m_textos.at(indice) : QStringLiteral("Reporte %1").arg(indice + 1);
}

void ControlReportes::setTextoBoton(int indice, const QString &texto)
{
    cargarVentana();
    if (indice >= 0 && indice < kRanuras)
        m_textos[indice] = texto;
}

QString ControlReportes::rutaPlantilla(const QString &archivo) const
{
    QString rel = archivo.trimmed();
    rel.replace(u'\\', u'/');
    const QFileInfo fi(rel);
    // Only the last extension is replaced: "Reportes\A.b.rpt" gives the name "A.b.nrp" and the
    // folder "Reportes".
    const QString nombre = fi.completeBaseName() + QLatin1String(kExtensionPlantilla);
    const QString carpetaRel = fi.path() == QLatin1String(".") ? QString() : fi.path();
    // Template names are fixed texts of the program; still, none leaves the data directory.
    const bool dentro = !fi.isAbsolute() && !rel.split(u'/').contains(QStringLiteral(".."));
    // An installed copy takes precedence over the built-in resource of the same name.
    if (dentro && !m_dirDatos.isEmpty()) {
        const QString instalada = buscarEn(QDir(m_dirDatos).filePath(carpetaRel), nombre);
        if (!instalada.isEmpty())
            return instalada;
    }
    if (!dentro)
        return {};
    // Resources are searched by name alone, without the caller's folder.
    const QString recurso = buscarEn(QLatin1String(kPrefijoPlantillas), nombre);
    if (!recurso.isEmpty())
        return recurso;
    return QDir(m_dirDatos).filePath(carpetaRel + u'/' + nombre);
}

void AsignarFormulasReporte(ReporteCargado &reporte, const QString &formulaSeleccion, const QString &titulo,
                            const QString &seleccion, const QString &fechaIni, const QString &fechaFin,
                            const QString &tituloRango, const QString &tituloReporte, const QString &nombreReporte)
{
    reporte.setFormulaSeleccion(formulaSeleccion);
    // The texts go in as data: a quote inside a title is only a character.
    const std::pair<const char *, const QString *> campos[] = {
        {"@Titulo", &titulo},     {"@Seleccion", &seleccion}, {"@FechaIni", &fechaIni},
        {"@FechaFin", &fechaFin}, {"TituloRango", &tituloRango}, {"@NombreReporte", &nombreReporte},
    };
    // The loop runs over the template's own fields, so each is written under the template's
    // spelling and fields outside the list keep their content.
    for (const QString &nombre : reporte.camposFormula()) {
        for (const auto &[buscado, valor] : campos) {
            if (nombre.compare(QLatin1String(buscado), Qt::CaseInsensitive) == 0)
                reporte.setCampoFormula(nombre, *valor);
        }
    }
    reporte.setTitulo(tituloReporte);
}

void CargarReporteEnVisor(ControlReportes &control, int ranura, const QString &formulaSeleccion,
                          const QString &archivoPlantilla, const QString &tituloReporte, const QString &titulo,
                          const QString &seleccion, const QString &fechaIni, const QString &fechaFin,
                          const QString &tituloRango, const QString &nombreReporte)
{
    if (ranura < 1 || ranura > ControlReportes::kRanuras)
        return;
    // This test precedes reemplazar, so a slot skipped after a server failure keeps what it held.
    if (ranura == 1)
        control.fijarFallaServidor({});
    else if (!control.fallaServidor().isEmpty())
        return;
    const AvisosReporte &avisos = control.avisos();
    // One handler for every step: the exclamation for a template this
    // version lacks, the error reporter for the rest, which may end the
    // launch; a failure of the server ends it, said once.
    const auto paso = [&](const std::function<void()> &f) {
        // True means go on to the next step. Only ErrorReporte is handled; other exceptions pass
        // to the caller.
        try {
            f();
        } catch (const ErrorReporte &e) {
            if (e.numero() == ErrorReporte::PlantillaNoDisponible) {
                avisos.advertir(kNoHabilitado);
                // The launch goes on after this warning, so the later steps still run on the
                // report whose template did not open.
                return true;
            }
            if (e.delServidor()) {
                control.fijarFallaServidor(e.mensaje());
                avisos.fallaServidor(e.numero(), e.mensaje());
                return false;
            }
            return avisos.manejarError(e.numero(), e.mensaje());
        }
        return true;
    };
    // The slot is renewed before any step can fail, so a failed load does not leave the earlier
    // report there.
    ReporteCargado &reporte = control.reemplazar(ranura);
    if (!paso([&] { reporte.abrir(control.rutaPlantilla(archivoPlantilla)); }))
        return;
    if (!paso([&] { reporte.conectar(control.db()); }))
        return;
    if (!paso([&] {
            AsignarFormulasReporte(reporte, formulaSeleccion, titulo, seleccion, fechaIni, fechaFin, tituloRango,
                                   tituloReporte, nombreReporte);
        }))
        return;
    control.cargarVentana();
    // A single report in slot 1 shows no button. Slot 2 shows buttons 0 and 1, since there is now
    // a choice; slot 3 adds button 2.
    if (ranura == 2)
        control.mostrarBoton(0);
    if (ranura >= 2)
        control.mostrarBoton(ranura - 1);
}

} // namespace norvane::reporte
