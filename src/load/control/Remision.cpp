/*
 * Links a submission to its row in Rips_Remision, first to decide whether the load may go on and
 * afterwards to store its outcome there. VerificaRemision builds the remission key, reads the
 * reception row and leaves the key, code, report date and correction in the LoadContext.
 * RegistraRipsEstado and RegistraRipsPrevalidado work from those context values once the data
 * files are read, so the check has to come first. Rows of pre-validated loads carry the same key
 * with a final "V". A database error here is logged and does not by itself stop the load.
 */
#include "load/control/Remision.h"

#include "common/MonitorProceso.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/LoadContext.h"

namespace norvane {

const QString kMsgNoRecepcionados = QStringLiteral("Archivos RIPS No Han Sido Recepcionados ");
const QString kMsgProcesadoSinErrores = QStringLiteral("Archivos RIPS ya se Procesaron sin errores ");
const QString kMsgProcesadoConErrores = QStringLiteral("Archivos RIPS ya se Procesaron con errores ");

namespace {

const QString kErrorProceso = QStringLiteral("      Error Proceso: ");

struct FilaRecepcion
{
    QString estado;
    QString codRemision;
    QDate fechaReporte;
    QString correccion;
};

// Empty when the reception has no such row, while a database error leaves as DbError.
// VerificaRemision needs the difference: a missing row can refuse a load, a failed query cannot.
std::optional<FilaRecepcion> filaRecepcion(const Database &db, const QString &remision)
{
    SqlQuery q(db,
               QStringLiteral("SELECT Estado, Cod_Remision, Fecha_Reporte, Remision_Correccion FROM Rips_Remision "
                              "WHERE Remision = ?"),
               "remisión recibida");
    q.bind(remision).exec();
    if (!q.next())
        return std::nullopt;
    return FilaRecepcion{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                         db.dialecto().leerFecha(q.value(2)), q.value(3).toString().trimmed()};
}

// Without conCorreccion the context keeps the empty correction set by VerificaRemision, and
// RegistraRipsEstado then skips its update for the corrected remission.
void tomarValores(LoadContext &ctx, const FilaRecepcion &f, bool conCorreccion)
{
    ctx.CodRemision = f.codRemision;
    ctx.FechaReporte = f.fechaReporte;
    if (conCorreccion)
        ctx.RemisionCorreccion = f.correccion;
}

// Invoices of the remission whose start year is the remission date's year,
// among its 35 newest distinct start dates.
int facturasDelAnio(const Database &db, const QString &clave, const QString &codSede, int anio)
{
    SqlQuery q(db,
               db.dialecto().limitar(QStringLiteral("SELECT DISTINCT Fecha_Inicio FROM Rips_Servicios_Facturados "
                                                    "WHERE Remision = ? AND Cod_IPS = ? AND ") +
                                         sinFilasValidacion() + QStringLiteral(" ORDER BY Fecha_Inicio DESC"),
                                     35),
               "facturas almacenadas de la remisión");
    q.bind(clave).bind(codSede).exec();
    int n = 0;
    while (q.next())
        if (db.dialecto().leerFecha(q.value(0)).year() == anio)
            ++n;
    // Counts distinct start dates, not rows; VerificaRemision only asks whether the result is
    // zero.
    return n;
}

void advertir(LoadContext &ctx, const QString &mensaje)
{
    ctx.monitor.lineaPaso(QString());
    ctx.monitor.lineaPaso(QStringLiteral(" ADVERTENCIA: ") + mensaje);
}

// Each statement on its own: one that fails leaves the others to run.
void actualizar(LoadContext &ctx, const QString &sql, const QVariantList &valores, const char *contexto)
{
    // The caller gets no sign of a failure beyond the log line, so no later step may depend on the
    // update having worked.
    try {
        const Database &db = *ctx.db;
        escribirConEspera(db, ctx.avisoEspera(QString::fromUtf8(contexto)), contexto,
                          [&] { db.ejecutar(sql, valores, contexto); });
    } catch (const DbError &e) {
        ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
    }
}

// The set's key without the pre-validation's "V" the readers may have added.
QString claveRecepcion(const LoadContext &ctx)
{
    // At most one "V" is cut, so RegistraRipsPrevalidado can append its own without doubling it.
    return ctx.ClaveRemision.endsWith(u'V') ? ctx.ClaveRemision.chopped(1) : ctx.ClaveRemision;
}

// True tells the caller to stop. An empty CodRemision means the check took no reception row, and
// the updates need that code in their WHERE clause.
bool sinRecepcion(LoadContext &ctx, const QString &remision)
{
    if (!ctx.CodRemision.isEmpty())
        return false;
    ctx.monitor.lineaPaso(QStringLiteral("      La remisión ") + remision +
                          QStringLiteral(" no está registrada en la recepción: no se registra su estado"));
    return true;
}

} // namespace

QString CodigoSedePrincipal(const Database &db, const QString &codigo)
{
    const QString c = codigo.trimmed();
    // Only a ten-character code is completed with a site; a twelve-character one already has it
    // and comes back merely trimmed.
    if (c.size() != 10)
        return c;
    // The code is the municipality and the provider number: its site "01",
    // else "00".
    const QVariant sede = db.escalar(db.dialecto().limitar(QStringLiteral("SELECT Cod_Institucion FROM Institucion "
                                                                          "WHERE Cod_Institucion IN (?, ?) "
                                                                          "ORDER BY Cod_Institucion DESC"),
                                                           1),
                                     {QString(c + QStringLiteral("01")), QString(c + QStringLiteral("00"))},
                                     "sede principal de la institución");
    // With neither site registered the code itself is returned, so a key can still be formed.
    return sede.isValid() && !sede.toString().trimmed().isEmpty() ? sede.toString().trimmed() : c;
}

// Code "110011234501" with number "000123" gives "110011234501000123", plus "V" for a
// pre-validation. A DbError from the site lookup passes through to the caller.
QString ClaveRemision(const Database &db, const QString &codigo, const QString &numero, bool prevalidacion)
{
    QString clave = CodigoSedePrincipal(db, codigo) + numero.trimmed();
    if (prevalidacion)
        clave += u'V';
    return clave;
}

QString NumeroRemision(const QString &codArchivo)
{
    // For "AF000123.txt" the dot is at 8, so six characters from position 2 give "000123"; without
    // a dot the rest of the text is taken.
    const qsizetype punto = codArchivo.indexOf(u'.');
    return codArchivo.mid(2, punto < 0 ? -1 : punto - 2).trimmed();
}

bool VerificaRemision(LoadContext &ctx, const QString &codSede, QString &remision, QString &mensaje,
                      const QDate &fechaRemision)
{
    // Cleared before any early return, so that a set never records its state under the values of
    // the one before.
    ctx.ClaveRemision.clear();
    ctx.CodRemision.clear();
    ctx.FechaReporte = QDate();
    ctx.RemisionCorreccion.clear();
    if (ctx.soloValidar() || !ctx.db)
        return true;
    const Database &db = *ctx.db;
    // The key as the reception registered it.
    QString clave;
    try {
        clave = ClaveRemision(db, codSede, remision, false);
    } catch (const DbError &e) {
        ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
        // The site lookup failed: the code is used as the control file gives it.
        clave = codSede + remision;
    }
    // Must precede the next assignment, while remision is still the bare number: an 18-character
    // key less 6 leaves the 12 of the institution.
    ctx.CodInstitucion = clave.left(clave.size() - remision.size());
    remision = clave;
    ctx.ClaveRemision = clave;
    const bool contratado = ctx.TipoCargue() == 3 || ctx.TipoCargue() == 4;

    // Stays 0 if the query fails, which below counts as a first load and is accepted.
    int almacenadas = 0;
    try {
        almacenadas = facturasDelAnio(db, clave, codSede, fechaRemision.year());
    } catch (const DbError &e) {
        ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
    }
    std::optional<FilaRecepcion> fila;
    try {
        // Types 3 and 4 are registered under the plain key, other loads under the key with "V".
        fila = filaRecepcion(db, contratado ? clave : clave + u'V');
    } catch (const DbError &e) {
        ctx.monitor.lineaPaso(kErrorProceso + e.mensaje());
        // Accepted, but CodRemision stays empty, so no state will be recorded for the set.
        return true;
    }
    if (almacenadas == 0 || !contratado || !ctx.variante.verificarRemision) {
        // A first load, or a load the reception does not gate: accepted.
        if (fila)
            tomarValores(ctx, *fila, contratado);
        return true;
    }
    // From here on it is a repeated load of a contracted type, which needs a reception row.
    if (!fila) {
        advertir(ctx, kMsgNoRecepcionados);
        mensaje = kMsgNoRecepcionados;
        return false;
    }
    const QString &estado = fila->estado;
    if (estado == u"RE" || estado == u"RV") {
        advertir(ctx, kMsgProcesadoConErrores);
        mensaje = kMsgProcesadoConErrores;
        return false;
    }
    if (estado == u"OV" || estado == u"RD") {
        advertir(ctx, kMsgProcesadoSinErrores);
        mensaje = kMsgProcesadoSinErrores;
        return false;
    }
    // "OK" only warns and the load goes on; states not named here pass without a message.
    if (estado == u"OK")
        advertir(ctx, kMsgProcesadoSinErrores);
    tomarValores(ctx, *fila, true);
    return true;
}

void RegistraRipsEstado(LoadContext &ctx)
{
    if (!ctx.db || sinRecepcion(ctx, ctx.ClaveRemision))
        return;
    const Dialect &d = ctx.db->dialecto();
    const QVariant hoy = d.valorFecha(ctx.FechaSistema());
    // The monthly control table has its own codes: "RE" becomes "PC", any other result "PR".
    const QString control = ctx.ResultadoCargue == u"RE" ? QStringLiteral("PC") : QStringLiteral("PR");
    if (ctx.FechaReporte.isValid()) {
        // Periods are keyed by the first day of the month: a report date of 17 March looks for 1
        // March.
        const QDate periodo(ctx.FechaReporte.year(), ctx.FechaReporte.month(), 1);
        actualizar(ctx,
                   QStringLiteral("UPDATE Rips_Remision_Control SET Estado = ? WHERE Remision = ? AND Periodo = ?"),
                   QVariantList{control, claveRecepcion(ctx), d.valorFecha(periodo)},
                   "estado del mes contratado");
    }
    const QString sql =
        QStringLiteral("UPDATE Rips_Remision SET Estado = ?, Fecha_Proceso = ? WHERE Remision = ? AND Cod_Remision = ?");
    // A correction also passes its result and date on to the remission it corrects, before its own
    // row is updated.
    if (!ctx.RemisionCorreccion.isEmpty())
        actualizar(ctx, sql,
                   QVariantList{ctx.ResultadoCargue, hoy, QString(ctx.CodInstitucion + ctx.CodRemision),
                                ctx.RemisionCorreccion},
                   "estado de la remisión corregida");
    actualizar(ctx, sql, QVariantList{ctx.ResultadoCargue, hoy, claveRecepcion(ctx), ctx.CodRemision},
               "estado de la remisión");
}

void RegistraRipsPrevalidado(LoadContext &ctx)
{
    if (ctx.soloValidar() || !ctx.db)
        return;
    if (sinRecepcion(ctx, ctx.ClaveRemision))
        return;
    const QString clave = claveRecepcion(ctx) + u'V';
    // Pre-validated rows get their own states, "RV" for "RE" and "OV" otherwise, both of which
    // VerificaRemision recognises as already processed.
    const QString estado = ctx.ResultadoCargue == u"RE" ? QStringLiteral("RV") : QStringLiteral("OV");
    actualizar(ctx,
               QStringLiteral("UPDATE Rips_Remision SET Estado = ?, Fecha_Proceso = ? WHERE Remision = ? AND "
                              "Cod_Remision = ?"),
               QVariantList{estado, ctx.db->dialecto().valorFecha(ctx.FechaSistema()), clave, ctx.CodRemision},
               "estado de la remisión prevalidada");
}

} // namespace norvane
