/*
 * Closes the account of one data file in the database and in the logs. RegistraStatErr settles the
 * remission key, has registrarFilasCalidad write the quality rows and RegistraRipsRemision store
 * the file's results. TotalizaRegistros sets the shared counters of ctx.monitor to 0, so it has to
 * run after RegistraStatErr, which still reads them.
 */
#include "load/checks/EstadisticasCalidad.h"

#include "common/MonitorProceso.h"
#include "common/LocaleColombia.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/Calidad.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

bool existe(const Database &db, const QString &sql, const QVariantList &valores, const char *contexto)
{
    return db.escalar(db.dialecto().limitar(sql, 1), valores, contexto).isValid();
}

bool remisionRegistrada(const Database &db, const QString &clave)
{
    return existe(db, QStringLiteral("SELECT Remision FROM Rips_Remision WHERE Remision = ?"), {clave},
                  "remisión registrada");
}

void registrarFilasCalidad(LoadContext &ctx, TipoArchivo tipo, const QString &clave, qint64 total)
{
    const Database &db = *ctx.db;
    // The suffix goes on a local copy; RegistraStatErr settles the caller's key later. With key
    // "123" and a registered "123V" the rows go under "123V".
    QString claveFila = clave;
    try {
        if (remisionRegistrada(db, clave + u'V'))
            claveFila += u'V';
    } catch (const DbError &) {
        // The rows go under the key without "V".
    }
    const QString codigo = codigoTipo(tipo);
    // A file loaded again replaces its rows; two files of one type in the
    // same run both keep theirs.
    const bool renovar = ctx.marcarCalidadRenovada(claveFila + u'|' + codigo);
    try {
        // Under the write lock, said so while another load holds it.
        escribirConEspera(db, ctx.avisoEspera(QStringLiteral("estadísticas de calidad")), "estadísticas de calidad", [&] {
            // The delete has to come before the inserts, or it would take the new rows with it.
            if (renovar)
                db.ejecutar(QStringLiteral("DELETE FROM Rips_Calidad WHERE Remision_Calidad = ? AND Cod_Tabla = ?"),
                            {claveFila, codigo}, "estadísticas de calidad");
            SqlQuery q(db,
                       QStringLiteral("INSERT INTO Rips_Calidad (Remision_Calidad, Cod_IPS, Cod_Tabla, Cod_Variable, "
                                      "Total_Validos, Total_Invalidos, Total_Vacios) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       "estadísticas de calidad");
            const QString ips = ctx.CodInstitucion.left(12);
            for (const int v : variablesArchivo(tipo)) {
                // Variable 1 has no empty or invalid count, so the whole total is valid for it.
                // For another variable, a total of 100 with 3 invalid and 2 empty values stores 95
                // as valid.
                const qint64 invalidos = v == 1 ? 0 : ctx.calidad.invalidos(v);
                const qint64 vacios = v == 1 ? 0 : ctx.calidad.nulos(v);
                q.bind(claveFila).bind(ips).bind(codigo).bind(QString::number(v));
                q.bind(total - invalidos - vacios).bind(invalidos).bind(vacios).exec();
            }
        });
    } catch (const DbError &e) {
        // The failure ends here as a log line, and RegistraStatErr still goes on to the file's
        // results.
        ctx.monitor.lineaPaso(QStringLiteral("      Error Proceso: ") + e.mensaje());
    }
}

void RegistraRipsRemision(LoadContext &ctx, TipoArchivo tipo, const QString &clave, qint64 buenos, qint64 rechazados,
                          qint64 total)
{
    // With 90 good records of 120 read, Calidad is 0.75; the casts keep the integer division from
    // giving 0.
    try {
        // No ratio without records read.
        const QVariant calidad = total != 0 ? QVariant(double(buenos) / double(total)) : QVariant(QMetaType(QMetaType::Double));
        const Database &db = *ctx.db;
        escribirConEspera(db, ctx.avisoEspera(QStringLiteral("resultados del archivo")), "resultados del archivo", [&] {
            db.ejecutar(QStringLiteral("UPDATE Rips_Remision_Archivos SET Registros_Buenos = ?, "
                                       "Registros_Rechazados = ?, Calidad = ? WHERE Remision = ? AND Cod_Tabla = ?"),
                        {buenos, rechazados, calidad, clave, codigoTipo(tipo)}, "resultados del archivo");
        });
    } catch (const DbError &e) {
        ctx.monitor.lineaPaso(QStringLiteral("      Error Proceso: ") + e.mensaje());
    }
}

} // namespace

// Changes the caller's key in place: "123.45" is first cut to "123" and may then become "123V".
// When the first test returns, the key stays as it came, "." included.
void RegistraStatErr(LoadContext &ctx, TipoArchivo tipo, QString &clave, qint64 total)
{
    if (ctx.soloValidar() || !ctx.variante.estadisticasCalidad || !ctx.db)
        return;
    const Database &db = *ctx.db;
    const qsizetype punto = clave.indexOf(u'.');
    if (punto >= 0)
        clave = clave.left(punto);
    if (existe(db, QStringLiteral("SELECT Remision FROM Rips_Remision WHERE Remision = ? OR Remision = ?"),
               {QString(clave + u'V'), clave}, "remisión registrada"))
        registrarFilasCalidad(ctx, tipo, clave, total);
    // Load types 1 and 2 look for a pre-validation of this same institution. The test after it
    // goes by the key alone and serves the contracted loads too; once a "V" was added here, it
    // asks for a second one.
    if (ctx.TipoCargue() < 3 &&
        existe(db, QStringLiteral("SELECT Cod_Remision FROM Rips_Remision WHERE Remision = ? AND Cod_Ips = ?"),
               {QString(clave + u'V'), ctx.CodInstitucion}, "pre-validación de la remisión"))
        clave += u'V';
    if (remisionRegistrada(db, clave + u'V'))
        clave += u'V';
    // A key that already came with its "V" from an earlier file of the set passes here as well.
    if (!clave.endsWith(u'V') && ctx.TipoCargue() != 3 && ctx.TipoCargue() != 4)
        return;
    const MonitorProceso &m = ctx.monitor;
    // Repeated records count as good: 80 inserted and 10 repeated give 90. The records read come
    // from the monitor, while the parameter total serves the quality rows.
    RegistraRipsRemision(ctx, tipo, clave, m.contador(MonitorProceso::Insertados) + m.contador(MonitorProceso::Repetidos),
                         m.contador(MonitorProceso::Rechazados), m.contador(MonitorProceso::Leidos));
}

void TotalizaRegistros(LoadContext &ctx)
{
    MonitorProceso &m = ctx.monitor;
    const qint64 leidos = m.contador(MonitorProceso::Leidos);
    const qint64 rechazados = m.contador(MonitorProceso::Rechazados);
    const auto n = [](qint64 v) { return QString::number(v); };
    // A validate-only run shows the inserted counter as correct records and has no line for
    // repeated ones.
    if (!ctx.soloValidar()) {
        m.lineaProceso(QStringLiteral("          Registros Leídos                           :") + n(leidos));
        m.lineaProceso(QStringLiteral("          Registros Insertados                      :") +
                       n(m.contador(MonitorProceso::Insertados)));
        m.lineaProceso(QStringLiteral("          Registros Repetidos                       :") +
                       n(m.contador(MonitorProceso::Repetidos)));
        m.lineaProceso(QStringLiteral("          Registros Rechazados Cargue      :") + n(rechazados));
    } else {
        m.lineaProceso(QStringLiteral("          Registros Validados                        :") + n(leidos));
        m.lineaProceso(QStringLiteral("          Registros Correctos                        :") +
                       n(m.contador(MonitorProceso::Insertados)));
        m.lineaProceso(QStringLiteral("          Registros Errados                           :") + n(rechazados));
    }
    if (rechazados != 0) {
        // 3 rejected of 120 read give 2.5 percent. Rejections with nothing read count as 100,
        // which avoids a division by zero.
        const double porcentaje = leidos != 0 ? double(rechazados) / double(leidos) * 100.0 : 100.0;
        m.lineaPaso(QStringLiteral("      NO OK. (") + localeCO().toString(porcentaje, 'f', 2) +
                    QStringLiteral("%)"));
        // A later file without rejections does not take this back; the mark stays until
        // reiniciarControl.
        ctx.ResultadoCargue = QStringLiteral("RE");
    } else {
        m.lineaPaso(QStringLiteral("      OK. (100%)"));
    }
    // Without this the next file's totals would include those of this one.
    for (const auto c : {MonitorProceso::Leidos, MonitorProceso::Insertados, MonitorProceso::Repetidos,
                         MonitorProceso::Rechazados})
        m.fijarContador(c, 0);
}

} // namespace norvane
