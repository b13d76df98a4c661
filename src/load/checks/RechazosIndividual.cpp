/*
 * Splits each rejected line at its commas to fill a result grid and, for data lines when a table
 * was given, a row of Rpt_Rechazos. The grid comes first, so a database failure costs only the
 * table row and leaves a line in the process log. A batch tries the fastest route and falls back:
 * one copy for many rows, then multi-row inserts, then single rows. Errors come back by position,
 * which is how each one finds its rejection again. The copy and the prepared statements stay in
 * TablaRechazos between calls.
 */
#include "load/checks/RechazosIndividual.h"

#include "common/MonitorProceso.h"
#include "common/Utilidades.h"
#include "db/CopiaPostgres.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "load/checks/LectorCampos.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

// The field of the line that starts at inicio (0-based) and the position of
// the comma that ends it (the line's length when none does).
QString campoDesde(QStringView linea, qsizetype inicio, qsizetype &fin)
{
    // A start past the end means the line is used up: fin stays at its length, so the caller's
    // next start is past the end too and the remaining fields come out empty. For "A,B" the starts
    // are 0, 2 and 4, giving A, B and empty.
    if (inicio > linea.size()) {
        fin = linea.size();
        return {};
    }
    const qsizetype coma = linea.indexOf(u',', inicio);
    fin = coma >= 0 ? coma : linea.size();
    return linea.sliced(inicio, fin - inicio).trimmed().toString();
}

QString restoDesde(QStringView linea, qsizetype inicio)
{
    return inicio < linea.size() ? linea.sliced(inicio).trimmed().toString() : QString();
}

} // namespace

TablaRechazos::TablaRechazos(const Database &db) : m_db(db) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
TablaRechazos::~TablaRechazos() = default;

namespace {

// Four leading values plus Col0 to Col9: the number of "?" in kFilaRechazo, which must change with
// it.
constexpr int kValoresPorFila = 14;
constexpr qsizetype kFilasParaCopia = 200;

const QString kInsercionRechazos =
    QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, "
                   "Causa_Rechazo, Num_Linea, Tipo_Rechazo, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, "
                   "Col8, Col9) VALUES ");
const QString kFilaRechazo = QStringLiteral("(?, ?, '00000', 0, ?, ?, 'RE', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

void TablaRechazos::enlazar(SqlQuery &q, const FilaRechazo &f)
{
    // The order is that of the "?" marks. value(i) gives a null string past the end of a short
    // list, so ten columns are bound in any case.
    q.bind(f.operador).bind(f.codigoReporte).bind(f.causa).bind(f.numLinea);
    for (int i = 0; i < 10; ++i)
        q.bind(f.columnas.value(i));
}

void TablaRechazos::insertar(const FilaRechazo &f)
{
    if (!m_insertar)
        m_insertar = std::make_unique<SqlQuery>(m_db, kInsercionRechazos + kFilaRechazo, "fila de rechazo");
    enlazar(*m_insertar, f);
    m_insertar->exec();
}

SqlQuery &TablaRechazos::sentencia(int filas)
{
    // Full batches and the remainder have separate statements, so alternating between them
    // prepares nothing again. If the engine took 100 rows, 250 rows would use m_lote twice and
    // m_resto once, for 50.
    const bool lote = filas == m_db.dialecto().filasPorInsercion(kValoresPorFila);
    std::unique_ptr<SqlQuery> &q = lote ? m_lote : m_resto;
    int &hechas = lote ? m_filasLote : m_filasResto;
    if (!q || hechas != filas) {
        QString sql = kInsercionRechazos;
        for (int k = 0; k < filas; ++k)
            sql += (k ? QStringLiteral(", ") : QString()) + kFilaRechazo;
        // Emptied first: if preparing the new statement throws, q stays null and the next call
        // builds it again, whatever hechas says.
        q.reset();
        q = std::make_unique<SqlQuery>(m_db, sql, "filas de rechazo");
        hechas = filas;
    }
    return *q;
}

bool TablaRechazos::copiarVarias(const QList<FilaRechazo> &filas)
{
    if (!m_copiaProbada) {
        // Set before the attempt, so an engine that cannot copy is asked only once.
        m_copiaProbada = true;
        QStringList columnas = {QStringLiteral("Cod_Usuario_Rpt"), QStringLiteral("Cod_Reporte"),
                                QStringLiteral("Causa_Rechazo"), QStringLiteral("Num_Linea")};
        for (int i = 0; i < 10; ++i)
            columnas << QStringLiteral("Col%1").arg(i);
        // Both lists must stay aligned. Each insertion shifts what follows, so positions 2, 3 and
        // 6 are right only when applied in this rising order.
        QStringList destino = columnas;
        QStringList seleccion = columnas;
        // The constant columns, as the inserts write them.
        destino.insert(2, QStringLiteral("Cod_Municipio"));
        seleccion.insert(2, QStringLiteral("'00000'"));
        destino.insert(3, QStringLiteral("Tipo_Registro"));
        seleccion.insert(3, QStringLiteral("0"));
        destino.insert(6, QStringLiteral("Tipo_Rechazo"));
        seleccion.insert(6, QStringLiteral("'RE'"));
        m_copia = CopiaPostgres::crear(m_db, QStringLiteral("Rpt_Rechazos"), columnas, destino, seleccion);
    }
    if (!m_copia)
        return false;
    // The values as the inserts bind them.
    std::vector<QVariantList> valores;
    valores.reserve(size_t(filas.size()));
    for (const FilaRechazo &f : filas) {
        QVariantList v{f.operador, f.codigoReporte, f.causa, f.numLinea};
        for (int i = 0; i < 10; ++i)
            v << f.columnas.value(i);
        valores.push_back(std::move(v));
    }
    // The pointers go into valores, so they are taken only once it has stopped growing.
    std::vector<const QVariantList *> punteros;
    punteros.reserve(valores.size());
    for (const QVariantList &v : valores)
        punteros.push_back(&v);
    try {
        PuntoGuardado punto(m_db, QStringLiteral("rechazos_copia"));
        if (!m_copia->escribir(punteros)) {
            // Dropped for good, as m_copiaProbada stays true. A DbError below keeps the copy for
            // the next batch instead.
            m_copia.reset();
            return false;
        }
        punto.liberar();
        return true;
    } catch (const DbError &) {
        // A refused row spoils the copy: the rows go again as inserts.
        return false;
    }
}

QStringList TablaRechazos::insertarVarias(const QList<FilaRechazo> &filas)
{
    QStringList errores(filas.size(), QString());
    // A copy costs a few round trips more than one insert: only for many rows.
    if (filas.size() >= kFilasParaCopia && copiarVarias(filas))
        return errores;
    const int porSentencia = qMax(1, m_db.dialecto().filasPorInsercion(kValoresPorFila));
    qsizetype k = 0;
    while (k < filas.size()) {
        // With a limit of 100, 250 rows go as 100, 100 and 50. A last single row takes the plain
        // insert below.
        const int n = int(qMin<qsizetype>(porSentencia, filas.size() - k));
        if (n == 1) {
            try {
                insertar(filas[k]);
            } catch (const DbError &e) {
                m_insertar->descartarEnlaces();
                errores[k] = e.mensaje();
            }
            ++k;
            continue;
        }
        try {
            PuntoGuardado punto(m_db, QStringLiteral("rechazos_lote"));
            SqlQuery &q = sentencia(n);
            q.descartarEnlaces();
            for (int j = 0; j < n; ++j)
                enlazar(q, filas[k + j]);
            q.exec();
            punto.liberar();
        } catch (const DbError &) {
            // One row refused spoils the statement: each row again alone.
            for (int j = 0; j < n; ++j) {
                try {
                    // A savepoint per row keeps a refusal from undoing the rows before it. The
                    // batch's own savepoint is already gone, since it was local to the try block.
                    PuntoGuardado punto(m_db, QStringLiteral("rechazos_fila"));
                    if (m_insertar)
                        m_insertar->descartarEnlaces();
                    insertar(filas[k + j]);
                    punto.liberar();
                } catch (const DbError &e) {
                    errores[k + j] = e.mensaje();
                }
            }
        }
        k += n;
    }
    return errores;
}

RechazosIndividual::RechazosIndividual(GrillasRechazos &grillas, TablaRechazos *tabla)
    : m_grillas(grillas), m_tabla(tabla)
{
}

FilaRechazo RechazosIndividual::filaTabla(const QString &operador, const Rechazo &r)
{
    FilaRechazo f{operador, codigoReporte(r.tipo), DepurarTexto(r.mensaje, u'\''), r.numLinea, {}};
    const DisposicionGrilla d = disposicionGrilla(r.tipo, r.estructura);
    // Only the table row stops at five fields for AD; the grid walks d.campos.
    const int valores = r.tipo == TipoArchivo::AD ? 5 : qMin(d.campos, 10);
    qsizetype inicio = 0, fin = 0;
    for (int i = 0; i < valores; ++i) {
        const QString campo = campoDesde(r.registro, inicio, fin);
        inicio = fin + 1;
        // Bound as written, cut to the column's 20 characters.
        f.columnas << campo.left(20);
    }
    while (f.columnas.size() < 10)
        f.columnas << QString();
    return f;
}

void RechazosIndividual::anotarFalla(LoadContext &ctx, const Rechazo &r, const QString &error)
{
    // The procedures writer has always written ", " here.
    ctx.monitor.lineaProceso(QStringLiteral("     Línea ") + QString::number(r.numLinea) +
                             (r.tipo == TipoArchivo::AP ? QStringLiteral(", ") : QStringLiteral(". ")) +
                             error);
}

void RechazosIndividual::rechazar(LoadContext &ctx, const Rechazo &r)
{
    // Done before the table is looked at, so the grid row and ctx.CodReporte do not depend on the
    // database.
    enGrilla(ctx, r);
    if (!m_tabla)
        return;
    try {
        m_tabla->insertar(filaTabla(ctx.parametros.CodUsuarioActual, r));
    } catch (const DbError &e) {
        anotarFalla(ctx, r, e.mensaje());
    }
}

void RechazosIndividual::rechazarVarios(LoadContext &ctx, const QList<Rechazo> &l)
{
    QList<FilaRechazo> filas;
    for (const Rechazo &r : l) {
        enGrilla(ctx, r);
        if (m_tabla)
            filas << filaTabla(ctx.parametros.CodUsuarioActual, r);
    }
    if (!m_tabla)
        return;
    const QStringList errores = m_tabla->insertarVarias(filas);
    // filas got one row per rejection in the same order, so index i means the same rejection in
    // both lists.
    for (qsizetype i = 0; i < l.size(); ++i)
        if (!errores.at(i).isEmpty())
            anotarFalla(ctx, l.at(i), errores.at(i));
}

void RechazosIndividual::enGrilla(LoadContext &ctx, const Rechazo &r)
{
    const DisposicionGrilla d = disposicionGrilla(r.tipo, r.estructura);
    ctx.CodReporte = QString::number(codigoReporte(r.tipo));
    // A layout without a message column gets no grid row, but the report code above is set all the
    // same.
    if (d.mensaje > 0) {
        GrillaRechazos &g = m_grillas.grilla(r.tipo);
        // The last row is kept blank. With a cap of 100, a grid of 99 rows grows to 100 and row 98
        // is written; from then on it stays at 100 and row 98 is reused.
        if (g.filas() <= g.tope() - 1)
            g.agregarFila();
        // Past the cap every rejection overwrites the last data row.
        const int fila = g.filas() - 2;
        // A reused row still holds the previous rejection, whose cells could outlast a shorter
        // line.
        for (int c = 1; c < g.columnas(); ++c)
            g.fijarCelda(fila, c, QString());
        g.fijarCelda(fila, 0, QString::number(r.numLinea));
        const QStringView linea = r.registro;
        qsizetype inicio = 0, fin = 0, inicioUltimo = 0;
        for (int i = 1; i <= d.campos; ++i) {
            // For "A,B,C" and two fields, inicioUltimo ends at 2 and inicio at 4, so the remaining
            // text is "C" for AD and "B,C" for the others.
            inicioUltimo = inicio;
            g.fijarCelda(fila, i, campoDesde(linea, inicio, fin));
            inicio = fin + 1;
        }
        // Grouped descriptions: the text after field 5; the others: from
        // the start of the last field walked.
        g.fijarCelda(fila, d.resto, restoDesde(linea, r.tipo == TipoArchivo::AD ? inicio : inicioUltimo));
        g.fijarCelda(fila, d.mensaje, r.mensaje);
    }
}

QString RechazosIndividual::rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                                            const QString &registro)
{
    // Counted before the cap is checked, so a rejection that finds the grid full still counts; its
    // message then goes back unchanged.
    ctx.monitor.sumarContador(MonitorProceso::Rechazados);
    GrillaRechazos &g = m_grillas.control();
    if (g.filas() >= g.tope())
        return mensaje;
    QString texto = mensaje;
    const qsizetype servidor = texto.indexOf(QLatin1String("Server]"));
    // 7 is the length of "Server]", so only the text after it is kept.
    if (servidor >= 0)
        texto = texto.mid(servidor + 7);
    const int fila = g.filas() - 1;
    g.fijarCelda(fila, 0, QString::number(numLinea));
    g.fijarCelda(fila, 1, texto);
    // A control-file line counts once, however many rows it gets.
    if (fila > 1 && g.celda(fila - 1, 0) == g.celda(fila, 0))
        ctx.monitor.sumarContador(MonitorProceso::Rechazados, -1);
    LectorCampos campos(registro);
    // Stops at whichever ends first, the grid's columns or the line, so extra fields are not
    // shown.
    for (int c = 2; c < g.columnas() && !campos.alFinal(); ++c)
        g.fijarCelda(fila, c, campos.LeerCampo());
    g.agregarFila();
    return texto;
}

} // namespace norvane
