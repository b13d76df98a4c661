/*
 * Does the closing work of a load: archives the submission's files, puts a cancelled run at rest,
 * deletes validation rows and refreshes table statistics. Everything goes through the LoadContext,
 * which carries the database, the parameters, the MatrizControl entries and the monitor for
 * messages. The database functions return at once without a connection and catch DbError
 * themselves, so a failed statement does not end the run that called them. EliminaRestosValidacion
 * belongs before a set is stored and EliminaTemporales after it; both delete from the same tables.
 */
#include "load/control/CierreCargue.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/readers/ArchivosDatos.h"
#include "load/storage/ColumnasAlmacen.h"

#include <QDir>
#include <QFile>

namespace norvane {

namespace {

const QString kErrorProceso = QStringLiteral("      Error Proceso: ");

const QString kBorradoValidacion = QStringLiteral("borrado de los registros de validación");

const QString kEstadisticas = QStringLiteral("estadísticas de las tablas");

// The tables where a validate-only run stores rows marked "V".
constexpr const char *kTablasValidacion[] = {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Totales"};

// A single folder name made from a text of the control file.
QString nombreCarpeta(const QString &texto)
{
    // Trimmed first, so that dots with blanks around them still meet the test below. Separators,
    // colons and control characters become "_": "11/001" gives "11_001".
    QString r = texto.trimmed();
    for (QChar &c : r)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            c = u'_';
    // The loop leaves dots alone, yet these two names would lead to the same or the parent folder.
    // fill keeps the length, so ".." becomes "__".
    if (r == u"." || r == u"..")
        r.fill(u'_');
    return r;
}

// `dicho`: the original's reading already failed and was said; a copy that
// fails for it adds nothing.
void copiar(LoadContext &ctx, const QString &origen, const QString &destino, bool dicho = false)
{
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    if (QFile::exists(destino) && !QFile::remove(destino)) {
        ctx.monitor.lineaPaso(kErrorProceso + QStringLiteral("no se puede reemplazar la copia ") + destino);
        return;
    }
    QFile f(origen);
    if (f.copy(destino))
        return;
    // Why, in Spanish: the original cannot be read, or the copy not written.
    QFile leido(origen);
    const bool abierto = leido.open(QIODevice::ReadOnly);
    char byte;
    // A file may open and still fail to read, so one byte is tried. An empty file gives 0, not -1,
    // and counts as readable; the message then names the destination.
    const bool escritura = abierto && leido.read(&byte, 1) >= 0;
    if (dicho && !escritura)
        return;
    const QString causa =
        escritura ? QStringLiteral("no se puede escribir la copia ") + destino : causaLectura(origen, abierto);
    ctx.monitor.lineaPaso(kErrorProceso + QStringLiteral("no se puede copiar ") + origen + QStringLiteral(": ") + causa);
}

} // namespace

QString carpetaInformes(const QString &dirDatos, const QString &codigo, const QString &periodo)
{
    // Code and period are cleaned separately, so neither can add a folder level: "A/1" and
    // "202403" give InformesRIPS/A_1/202403/ below dirDatos. CopiaRipsCarpeta appends file names
    // directly, hence the closing slash.
    QString r = QDir(dirDatos).filePath(QStringLiteral("InformesRIPS")) + u'/' + nombreCarpeta(codigo) + u'/';
    const QString p = nombreCarpeta(periodo);
    if (!p.isEmpty())
        r += p + u'/';
    return r;
}

void CopiaRipsCarpeta(LoadContext &ctx, const QString &codigo, const QString &periodo, const QString &archivoControl)
{
    if (ctx.soloValidar() || !ctx.variante.copiaArchivo)
        return;
    ctx.mostrarEstado(QStringLiteral("Creando Carpeta Informe de IPS ..."));
    const QString destino = carpetaInformes(ctx.parametros.dirDatos, codigo, periodo);
    if (!QDir().mkpath(destino)) {
        ctx.monitor.lineaPaso(kErrorProceso + QStringLiteral("no se puede crear la carpeta ") + destino);
        return;
    }
    ctx.mostrarEstado(QStringLiteral("Copiando Archivos RIPS ..."));
    const QString carpeta = carpetaDe(archivoControl);
    if (QFile::exists(archivoControl))
        copiar(ctx, archivoControl, destino + nombreDe(archivoControl));
    for (const EntradaControl &e : std::as_const(ctx.MatrizControl)) {
        // The copy takes the name written in the control file, even when the file on disk differs
        // in letter case.
        const QString origen = buscarArchivoDatos(carpeta, e.archivo);
        if (!origen.isEmpty())
            copiar(ctx, origen, destino + e.archivo, ctx.archivosIlegibles.contains(e.archivo));
    }
}

void CancelarCargue(LoadContext &ctx, GrillaRechazos *control)
{
    MonitorProceso &m = ctx.monitor;
    m.mostrarBotonCancelar(false);
    m.detenerAnimacion();
    if (control) {
        // The notice takes the last row, and a new one is added below it while the cap allows.
        // AjustarGrilla drops that row if it is still empty.
        const int ultima = control->filas() - 1;
        control->fijarCelda(ultima, 1, QStringLiteral("IMPORTACIÓN CANCELADA"));
        if (control->filas() <= control->tope() - 1)
            control->agregarFila();
    }
    ctx.mostrarEstado(QStringLiteral("Listo"));
    m.mostrarContadores(false);
    m.lineaPaso(QStringLiteral("   Importación Cancelada Por el Usuario"));
    m.lineaProceso(QStringLiteral("Importación Cancelada Por el Usuario"));
}

void EliminaTemporales(LoadContext &ctx)
{
    if (!ctx.db)
        return;
    // Without a valid start time the delete has no lower bound and takes all "V" rows of the
    // operator. The values follow the order of the placeholders, so the date is appended only when
    // its condition is in the statement.
    const bool desde = ctx.inicioCorrida.isValid();
    QVariantList valores{ctx.parametros.CodUsuarioActual};
    if (desde)
        valores << ctx.db->dialecto().valorFechaHora(ctx.inicioCorrida);
    const Database &db = *ctx.db;
    for (const char *tabla : kTablasValidacion) {
        // One try per table: a failure in one is logged and the others are still cleared.
        try {
            escribirConEspera(db, ctx.avisoEspera(kBorradoValidacion), "borrado de los registros de validación", [&] {
                db.ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) +
                                QStringLiteral(" WHERE Tipo_RIPS = 'V' AND Cod_Usuario = ?") +
                                (desde ? QStringLiteral(" AND Fecha_Sistema >= ?") : QString()),
                            valores, "borrado de los registros de validación");
            });
        } catch (const DbError &e) {
            ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
        }
    }
}

void AnalizaTablasCargadas(LoadContext &ctx)
{
    if (!ctx.db || ctx.soloValidar())
        return;
    QStringList tablas{QStringLiteral("Rpt_Rechazos"), QStringLiteral("Rips_Calidad")};
    const Estructura estructura = ctx.RipsIPS ? Estructura::IPS : Estructura::EAS;
    for (const EntradaControl &e : std::as_const(ctx.MatrizControl)) {
        const std::optional<TipoArchivo> tipo = tipoDesdeCodigo(e.tipo);
        // Entries with an unknown type code or no file name add nothing, and a table shared by
        // several entries is listed once.
        const MapaTabla *m = tipo && !e.archivo.isEmpty() ? mapaTabla(*tipo, estructura) : nullptr;
        if (m && !tablas.contains(QLatin1String(m->tabla)))
            tablas << QLatin1String(m->tabla);
    }
    // A write like the load's others: another workstation's writer is
    // waited for, and said so. What still cannot run is left for the next
    // load's end: the data are stored, and this is no error of theirs.
    const Database &db = *ctx.db;
    try {
        // Asked before the transaction, so that the rows of the load's last
        // files are counted.
        const QStringList cambiadas = db.dialecto().tablasPorAnalizar(db, tablas);
        if (cambiadas.isEmpty())
            return;
        escribirConEspera(db, ctx.avisoEspera(kEstadisticas), "estadísticas de las tablas",
                          [&] { db.dialecto().analizarTablas(db, cambiadas); });
    } catch (const DbError &) {
    }
}

void EliminaRestosValidacion(LoadContext &ctx, const QSet<QString> &remisiones)
{
    if (!ctx.db || remisiones.isEmpty())
        return;
    const Database &db = *ctx.db;
    for (const char *tabla : kTablasValidacion) {
        try {
            escribirConEspera(db, ctx.avisoEspera(kBorradoValidacion), "borrado de los registros de validación", [&] {
                // One statement serves all remissions of a table, bound in placeholder order:
                // remission, then operator. It has no time limit as in EliminaTemporales, because
                // the rows sought come from an earlier run.
                SqlQuery q(db,
                           QStringLiteral("DELETE FROM ") + QLatin1String(tabla) +
                               QStringLiteral(" WHERE Tipo_RIPS = 'V' AND Remision = ? AND Cod_Usuario = ?"),
                           "borrado de los registros de validación");
                for (const QString &r : remisiones)
                    q.bind(r).bind(ctx.parametros.CodUsuarioActual).exec();
            });
        } catch (const DbError &e) {
            ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
        }
    }
}

} // namespace norvane
