#include "load/storage/ConsolidacionAgrupada.h"

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "db/schema/Esquema.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

const QString kTabla = QStringLiteral("Rips_Descripcion_Agrupada");

// The columns whose values make two rows repeats of each other.
const QStringList kComparadas = {
    QStringLiteral("Aceptado"),     QStringLiteral("Cantidad"),     QStringLiteral("Cod_Concepto"),
    QStringLiteral("Cod_IPS"),      QStringLiteral("Cod_Usuario"),  QStringLiteral("Num_Factura"),
    QStringLiteral("Origen_Rips"),  QStringLiteral("Remision"),     QStringLiteral("Tipo_RIPS"),
    QStringLiteral("Valor_Total_Concepto"), QStringLiteral("Valor_Unitario"), QStringLiteral("Verificacion")};

QString iguales(const QString &a, const QString &b)
{
    QStringList l;
    for (const QString &c : kComparadas)
        l << a + u'.' + c + QStringLiteral(" = ") + b + u'.' + c;
    return l.join(QLatin1String(" AND "));
}

// The copy table: the columns of the grouped descriptions and the count of
// the group each row belonged to.
Tabla tablaCopia(const QString &nombre)
{
    Tabla copia(nombre);
    for (const Tabla &t : esquema::tablasRips()) {
        if (t.nombre() != kTabla)
            continue;
        for (const Columna &c : t.columnas()) {
            switch (c.tipo) {
            case TipoColumna::Texto: copia.texto(c.nombre, c.longitud); break;
            case TipoColumna::Real: copia.real(c.nombre); break;
            case TipoColumna::Entero: copia.entero(c.nombre); break;
            case TipoColumna::Fecha: copia.fecha(c.nombre); break;
            case TipoColumna::FechaHora: copia.fechaHora(c.nombre); break;
            default: copia.texto(c.nombre, 0); break;
            }
        }
    }
    copia.entero(QStringLiteral("Total_Duplicates"));
    // The clean-up looks each stored row up here: without an index a reload
    // scans the copy once per row.
    copia.indice(nombre + QStringLiteral("_Grupo"),
                 {QStringLiteral("Num_Factura"), QStringLiteral("Cod_Concepto"), QStringLiteral("Cod_IPS"),
                  QStringLiteral("Remision")});
    return copia;
}

} // namespace

QString tablaRetiradosAgrupada(const QString &operador)
{
    const QString nombre = QStringLiteral("Tmp_RipsDesAgrupada_Del_") + operador.trimmed();
    return !operador.trimmed().isEmpty() && esIdentificadorSeguro(nombre) ? nombre : QString();
}

ResultadoConsolidacion ConstruyeRipsAgrupado(LoadContext &ctx, const QStringList &remisiones)
{
    ResultadoConsolidacion res;
    if (!ctx.db || remisiones.isEmpty())
        return res;
    const Database &db = *ctx.db;
    const Dialect &d = db.dialecto();
    const QString copia = tablaRetiradosAgrupada(ctx.parametros.CodUsuarioActual);
    if (copia.isEmpty()) {
        ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: el código de operador no sirve para nombrar "
                                             "su tabla de descripciones retiradas 2 "));
        return res;
    }

    QStringList marcas;
    for (qsizetype i = 0; i < remisiones.size(); ++i)
        marcas << QStringLiteral("?");
    const QString enRemisiones = QStringLiteral("Remision IN (") + marcas.join(QLatin1String(", ")) + u')';
    QVariantList valores;
    for (const QString &r : remisiones)
        valores << r;
    const Tabla t = tablaCopia(copia);
    const QString columnas = t.nombresColumnas().join(QLatin1String(", "));
    const QString comparadas = kComparadas.join(QLatin1String(", "));

    try {
        // The write lock up front, as the data files take it: another
        // load's writes are waited for (and said so), not failed on.
        escribirConEspera(db, ctx.avisoEspera(QStringLiteral("unión de descripciones agrupadas repetidas")),
                          "descripciones agrupadas", [&] {
            res = {};
            // Private to this connection: another workstation of the same
            // operator rebuilds its own at the same time.
            db.ejecutar(d.borrarTablaSiExiste(copia), {}, "descripciones agrupadas");
            QStringList ddl;
            for (const Columna &c : t.columnas())
                ddl << ddlColumna(c, d);
            db.ejecutar(d.crearTablaTemporal(copia, ddl.join(QLatin1String(", "))), {}, "descripciones agrupadas");
            for (const Indice &i : t.indices())
                db.ejecutar(ddlCrearIndice(copia, i), {}, "descripciones agrupadas");

            // The repeated groups of the remissions, counted over this year's rows.
            const QString grupos = QStringLiteral("SELECT ") + comparadas + QStringLiteral(", COUNT(*) AS Total_Duplicates FROM ")
                                   + kTabla + QStringLiteral(" WHERE Verificacion = 'N' AND ") + enRemisiones
                                   + QStringLiteral(" AND ") + d.anio(QStringLiteral("Fecha_Sistema"))
                                   + QStringLiteral(" >= ") + d.anio(d.fechaActual()) + QStringLiteral(" GROUP BY ")
                                   + comparadas + QStringLiteral(" HAVING COUNT(*) > 1");
            QStringList deC;
            for (const QString &c : t.nombresColumnas())
                deC << (c == QLatin1String("Total_Duplicates") ? QStringLiteral("G.") : QStringLiteral("C.")) + c;
            // The remissions' rows are a key the statistics never saw (a
            // load's own): a loop over them may group them all again for
            // each row. Each side is read once.
            d.sinBuclesPorFila(db, [&] {
                db.ejecutar(QStringLiteral("INSERT INTO ") + copia + QStringLiteral(" (") + columnas
                                + QStringLiteral(") SELECT ") + deC.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                                + kTabla + QStringLiteral(" C, (") + grupos + QStringLiteral(") G WHERE ")
                                + iguales(QStringLiteral("C"), QStringLiteral("G"))
                                + QStringLiteral(" AND C.Verificacion = 'N' AND C.") + enRemisiones,
                            valores + valores, "descripciones agrupadas");
            });
            d.analizarTabla(db, copia);
            res.retiradas = int(db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + copia).toLongLong());
            if (res.retiradas > 0) {
                // Likewise: never the remission's rows once for each copied row.
                d.sinBuclesPorFila(db, [&] {
                    db.ejecutar(QStringLiteral("DELETE FROM ") + kTabla + QStringLiteral(" WHERE Verificacion = 'N' AND ")
                                    + enRemisiones + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + copia
                                    + QStringLiteral(" B WHERE ") + iguales(QStringLiteral("B"), kTabla) + u')',
                                valores, "descripciones agrupadas");
                });
                db.ejecutar(QStringLiteral("INSERT INTO ") + kTabla + QStringLiteral(" (") + comparadas
                                + QStringLiteral(", Fecha_Sistema, Fecha_Factura) SELECT ") + comparadas
                                + QStringLiteral(", MIN(Fecha_Sistema), MIN(Fecha_Factura) FROM ") + copia
                                + QStringLiteral(" GROUP BY ") + comparadas,
                            {}, "descripciones agrupadas");
                res.grupos = int(db.escalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ") + comparadas
                                            + QStringLiteral(" FROM ") + copia + QStringLiteral(") g"))
                                     .toLongLong());
            }
        });
        res.ok = true;
    } catch (const DbError &e) {
        // The repeated rows stay: the run must not read as finished.
        const QString causa = e.causa();
        ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") +
                              (causa.isEmpty() ? e.mensaje()
                                               : QStringLiteral("no se unieron las descripciones agrupadas repetidas: ") +
                                                     causa) +
                              QStringLiteral(" 2 "));
        ctx.pasoFallido = true;
        res = {};
    }
    return res;
}

} // namespace norvane
