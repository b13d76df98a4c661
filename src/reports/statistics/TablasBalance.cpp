#include "reports/statistics/TablasBalance.h"

#include "db/CopiaVigente.h"
#include "db/Database.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"
#include "db/TiempoEspera.h"

namespace norvane::estadistica {

namespace {

constexpr const char *kContexto = "tablas de balance";

// A service table of the balance: its letter, its date and the columns of
// the person it is counted under.
struct Fuente
{
    const char *letra;
    const char *tabla;
    const char *fecha;
    const char *tipoDocumento;
    const char *numDocumento;
};

constexpr Fuente kFuentes[] = {
    {"C", "Rips_Consulta", "Fecha_Consulta", "Tipo_Documento", "Num_Documento"},
    {"H", "Rips_Hospitalizacion", "Fecha_Ingreso", "Tipo_Documento", "Num_Documento"},
    {"U", "Rips_Urgencia", "Fecha_Ingreso", "Tipo_Documento", "Num_Documento"},
    {"P", "Rips_Procedimiento", "Fecha_Procedimiento", "Tipo_Documento", "Num_Documento"},
    {"N", "Rips_Recien_Nacido", "Fecha_Nacimiento", "Tipo_Documento_Madre", "Num_Documento_Madre"},
};

QString l(const char *s)
{
    return QString::fromLatin1(s);
}

void recrear(const Database &db, const QString &tabla, const QString &columnas)
{
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(tabla), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(tabla, columnas), {}, kContexto);
}

// [inicio, fin + 1 day): dates with a time part count on their day.
QVariantList periodo(const Database &db, const QDate &inicio, const QDate &fin)
{
    return {db.dialecto().valorFecha(inicio), db.dialecto().valorFecha(fin.addDays(1))};
}

// Consolidado_Remision for the period: its records and the invoices whose
// current copy is dated in it counted per remission, grouped byte by byte
// (which costs about what the provider's groups alone cost): their
// remissions tell whether any of their records may be of a replaced copy.
// `neto`: the records of the replaced copies already left out.
void contarPorRemision(const Database &db, const QVariantList &p, bool neto = false)
{
    const Dialect &d = db.dialecto();
    recrear(db, QStringLiteral("Consolidado_Remision"),
            QStringLiteral("Remision %1, Cod_IPS %2, Tipo_Rips %3, Mes %4, Total %5")
                .arg(d.tipoTexto(30), d.tipoTexto(15), d.tipoTexto(1), d.tipoEntero(), d.tipoEnteroLargo()));
    const QString claves = d.ordenBinario(QStringLiteral("Remision")) + QStringLiteral(", ")
                           + d.ordenBinario(QStringLiteral("Cod_IPS"));
    const QString insertar = QStringLiteral("INSERT INTO Consolidado_Remision (Remision, Cod_IPS, Tipo_Rips, Mes, Total) ");
    // Each service table's records of the period, from `desde` (a FROM
    // clause under alias R and its WHERE conditions, to go on with AND).
    const auto registros = [&](const Fuente &f, const QString &desde, const QString &condicion) {
        return QStringLiteral("SELECT %1, '%2', %3, COUNT(*) %4 AND %5 >= ? AND %5 < ?%6 GROUP BY %1, %3")
            .arg(claves, l(f.letra), d.mes(l(f.fecha)), desde, l(f.fecha),
                 registrosGuardados(db, l(f.tabla), QStringLiteral("R")) + condicion);
    };
    const QString mesFactura = d.mes(QStringLiteral("Fecha_Factura"));
    // An invoice counts once, in the month of its current copy, whatever
    // other copies this or another remission stores.
    QStringList partes{QStringLiteral("SELECT %1, 'F', %2, COUNT(*) FROM Rips_Servicios_Facturados WHERE Fecha_Factura >= ? "
                                      "AND Fecha_Factura < ? AND %3 GROUP BY %1, %2")
                           .arg(claves, mesFactura, copiaQueCuenta())};
    QVariantList valores = p;
    for (const Fuente &f : kFuentes) {
        partes << registros(f, QStringLiteral("FROM %1 R WHERE 1 = 1").arg(l(f.tabla)), QString());
        valores << p;
    }
    db.ejecutar(insertar + partes.join(QStringLiteral(" UNION ALL ")), valores, kContexto);
    // The few remissions that hold a replaced copy have their records
    // counted again, each asked whether it counts: a question per record
    // of the period would cost more than the count itself. The groups
    // taken off and those counted again match the remissions alike
    // (without case), so each comes back once.
    if (neto) {
        const QString tabla = QStringLiteral("Remisiones_Reemplazadas");
        recrear(db, tabla, QStringLiteral("Remision %1").arg(d.tipoTexto(30)));
        db.ejecutar(QStringLiteral("INSERT INTO Remisiones_Reemplazadas (Remision) SELECT DISTINCT Remision FROM "
                                   "Consolidado_Remision C WHERE Tipo_Rips <> 'F' AND ")
                        + remisionConCopiaReemplazada(d, QStringLiteral("C")),
                    {}, kContexto);
        if (db.escalar(d.limitar(QStringLiteral("SELECT 1 FROM Remisiones_Reemplazadas"), 1), {}, kContexto).isValid()) {
            db.ejecutar(QStringLiteral("DELETE FROM Consolidado_Remision WHERE Tipo_Rips <> 'F' AND Remision IN "
                                       "(SELECT Remision FROM Remisiones_Reemplazadas)"),
                        {}, kContexto);
            QStringList recuento;
            valores.clear();
            for (const Fuente &f : kFuentes) {
                recuento << registros(f,
                                      d.desdeValores(l(f.tabla), QStringLiteral("R"), QStringLiteral("Remision"),
                                                     QStringLiteral("SELECT Remision AS V FROM Remisiones_Reemplazadas")),
                                      QStringLiteral(" AND ") + registroNoReemplazado(d, QStringLiteral("R")));
                valores << p;
            }
            db.ejecutar(insertar + recuento.join(QStringLiteral(" UNION ALL ")), valores, kContexto);
        }
    }
    d.analizarTabla(db, QStringLiteral("Consolidado_Remision"));
}

// Whether a remission of Consolidado_Remision holds a replaced copy,
// whose records count nowhere: where the engine hashes keys, the work
// table Copias_Reemplazadas, built here from their index, then holds them;
// SQLite asks whether the database holds any. Where not, each of their
// records counts.
bool hayCopiasReemplazadasEnElPeriodo(const Database &db)
{
    return prepararRegistrosNoReemplazados(
        db,
        db.dialecto().distintosSinMayusculas(QStringLiteral("Remision"), QStringLiteral("Remision"),
                                             QStringLiteral("FROM Consolidado_Remision")),
        {});
}

const QString kColumnasBalance = QStringLiteral("TipoRips, Tipo_Usuario, Cod_Municipio, CuentaDeCod_IPS, Cod_IPS, Mes, Ano, "
                                                "Fecha_Atencion");

} // namespace

void ProcesaBalance(const Database &db, const QDate &inicio, const QDate &fin)
{
    SinTiempoEspera sinLimite(db);
    Transaccion t(db, kContexto);
    const Dialect &d = db.dialecto();
    const QVariantList p = periodo(db, inicio, fin);
    const QString texto2 = d.tipoTexto(2);
    recrear(db, l(kRipsBalance),
            QStringLiteral("TipoRips %1, Tipo_Usuario %1, Cod_Municipio %2, CuentaDeCod_IPS %3, Cod_IPS %4, Mes %5, "
                           "Ano %5, Fecha_Atencion %6")
                .arg(texto2, d.tipoTexto(5), d.tipoEnteroLargo(), d.tipoTexto(15), d.tipoEntero(), d.tipoFecha()));

    // Where no remission of the period holds a replaced copy, every record
    // counts: the copies' look-ups are spared. Only where the engine hashes
    // the replaced copies' keys are the period's remissions wanted for it.
    if (!d.guardaIndicesDeLectura())
        contarPorRemision(db, p);
    const bool reemplazadas = hayCopiasReemplazadasEnElPeriodo(db);
    const QString contado = reemplazadas ? QStringLiteral(" AND ") + registroNoReemplazado(d, QStringLiteral("R")) : QString();
    const QString insertar = QStringLiteral("INSERT INTO Rips_Balance (") + kColumnasBalance + QStringLiteral(") ");
    // The period's rows look their person, and the period's invoices their
    // services, up by key: a plain join plans as a pass over every person or
    // service ever stored.
    for (const Fuente &f : kFuentes) {
        const QString fecha = QStringLiteral("R.") + l(f.fecha);
        db.ejecutar(insertar + QStringLiteral("SELECT '%1', U.Tipo_Usuario, I.Cod_Municipio, COUNT(R.Cod_IPS), R.Cod_IPS, ")
                                   .arg(l(f.letra))
                        + d.mes(fecha) + QStringLiteral(", ") + d.anio(fecha) + QStringLiteral(", ") + fecha
                        + QStringLiteral(" FROM %1 R INNER JOIN Institucion I ON I.Cod_Institucion = R.Cod_IPS").arg(l(f.tabla))
                        + d.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                        QStringLiteral("R.%1 = U.Num_Documento AND R.%2 = U.Tipo_Documento "
                                                       "AND R.Remision = U.Remision AND %3")
                                            .arg(l(f.numDocumento), l(f.tipoDocumento),
                                                 sinFilasValidacion(QStringLiteral("U"))))
                        + QStringLiteral(" WHERE %1 >= ? AND %1 < ?%2%3 GROUP BY U.Tipo_Usuario, I.Cod_Municipio, R.Cod_IPS, %1")
                              .arg(fecha, contado, registrosGuardados(db, l(f.tabla), QStringLiteral("R"))),
                    p, kContexto);
    }

    const QString columnasUsuarios = QStringLiteral("Remision %1, Tipo_Documento %2, Num_Documento %3, Cod_IPS %4, "
                                                    "Num_Factura %5")
                                         .arg(d.tipoTexto(30), d.tipoTexto(4), d.tipoTexto(20), d.tipoTexto(15),
                                              d.tipoTexto(40));
    recrear(db, QStringLiteral("Usuarios_Rips"), columnasUsuarios);
    // The persons of an invoice are those of the records that count for
    // its copy loaded last, in the period of that copy's date; where no
    // copy was replaced, every record of its number does.
    for (const char *tabla : {"Rips_Consulta", "Rips_Procedimiento"}) {
        db.ejecutar(QStringLiteral("INSERT INTO Usuarios_Rips (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Num_Factura) "
                                   "SELECT C.Remision, C.Tipo_Documento, C.Num_Documento, C.Cod_IPS, C.Num_Factura "
                                   "FROM Rips_Servicios_Facturados F")
                        + d.unirPorFila(l(tabla), QStringLiteral("C"),
                                        QStringLiteral("F.Cod_IPS = C.Cod_IPS AND F.Num_Factura = C.Num_Factura")
                                            + (reemplazadas ? QStringLiteral(" AND ")
                                                                  + registroDeLaCopia(d, QStringLiteral("C"), QStringLiteral("F"))
                                                            : QString()))
                        + QStringLiteral(" WHERE F.Fecha_Factura >= ? AND F.Fecha_Factura < ? AND ")
                        + copiaQueCuenta(QStringLiteral("F")) + registrosGuardados(db, l(tabla), QStringLiteral("C")),
                    p, kContexto);
    }
    d.analizarTabla(db, QStringLiteral("Usuarios_Rips"));
    recrear(db, QStringLiteral("Tmp_Usuarios_Rips"), columnasUsuarios);
    db.ejecutar(QStringLiteral("INSERT INTO Tmp_Usuarios_Rips (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Num_Factura) "
                               "SELECT DISTINCT Remision, Tipo_Documento, Num_Documento, Cod_IPS, Num_Factura "
                               "FROM Usuarios_Rips"),
                {}, kContexto);
    db.ejecutar(QStringLiteral("CREATE INDEX IDX_tmp_usuarios_Rips_Doc ON Tmp_Usuarios_Rips (Num_Documento, Tipo_Documento)"),
                {}, kContexto);
    db.ejecutar(QStringLiteral("CREATE INDEX IDX_tmp_usuarios_Rips_NumFac ON Tmp_Usuarios_Rips (Cod_IPS, Num_Factura)"),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("Tmp_Usuarios_Rips"));

    // An invoice counts once per person billed on its copy loaded last
    // (provider, number and document), on that copy's start date; a tie of
    // copies or of the person's rows adds nothing. The period's
    // invoices lead: on SQLite their work table has no statistics to tell
    // it is the smaller side.
    db.ejecutar(insertar + QStringLiteral("SELECT 'F', X.Tipo_Usuario, I.Cod_Municipio, COUNT(*), X.Cod_IPS, ")
                    + d.mes(QStringLiteral("X.Fecha_Inicio")) + QStringLiteral(", ") + d.anio(QStringLiteral("X.Fecha_Inicio"))
                    + QStringLiteral(", X.Fecha_Inicio FROM (SELECT R.Cod_IPS AS Cod_IPS, MIN(R.Fecha_Inicio) AS Fecha_Inicio, "
                                     "MIN(U.Tipo_Usuario) AS Tipo_Usuario FROM Tmp_Usuarios_Rips T")
                    + d.unirPorFila(QStringLiteral("Rips_Servicios_Facturados"), QStringLiteral("R"),
                                    QStringLiteral("R.Cod_IPS = T.Cod_IPS AND R.Num_Factura = T.Num_Factura AND ")
                                        + copiaQueCuenta(QStringLiteral("R")),
                                    true)
                    + d.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                    QStringLiteral("T.Num_Documento = U.Num_Documento AND T.Tipo_Documento = U.Tipo_Documento "
                                                   "AND T.Remision = U.Remision AND ")
                                        + sinFilasValidacion(QStringLiteral("U")),
                                    true)
                    + QStringLiteral(" GROUP BY R.Cod_IPS, R.Num_Factura, T.Tipo_Documento, T.Num_Documento) X "
                                     "INNER JOIN Institucion I ON I.Cod_Institucion = X.Cod_IPS "
                                     "GROUP BY X.Tipo_Usuario, I.Cod_Municipio, X.Cod_IPS, X.Fecha_Inicio"),
                {}, kContexto);
    db.ejecutar(QStringLiteral("CREATE INDEX IDX_Rips_Balance ON Rips_Balance (Cod_IPS)"), {}, kContexto);
    d.analizarTabla(db, l(kRipsBalance));
    t.confirmar();
}

void ProcesaConsolidado(const Database &db, const QDate &inicio, const QDate &fin)
{
    SinTiempoEspera sinLimite(db);
    Transaccion t(db, kContexto);
    const Dialect &d = db.dialecto();
    const QVariantList p = periodo(db, inicio, fin);
    recrear(db, l(kRipsBalanceConsolidado),
            QStringLiteral("Cod_IPS %1, Tipo_Rips %2, Mes %3, Total %4")
                .arg(d.tipoTexto(15), d.tipoTexto(1), d.tipoEntero(), d.tipoEnteroLargo()));
    const QString insertar = QStringLiteral("INSERT INTO Rips_Balance_Consolidado (Cod_IPS, Tipo_Rips, Mes, Total) ");

    // Where each record looks in the replaced copies' own index (SQLite),
    // the counts per remission leave their records out at once; elsewhere
    // they are taken off afterwards.
    const bool neto = d.guardaIndicesDeLectura() && hayCopiasReemplazadas(db);
    contarPorRemision(db, p, neto);

    // Each invoice there is counted once, by its current copy.
    if (neto || !hayCopiasReemplazadasEnElPeriodo(db)) {
        // Every record counted counts.
        db.ejecutar(insertar + QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, SUM(Total) FROM Consolidado_Remision "
                                              "GROUP BY Cod_IPS, Tipo_Rips, Mes"),
                    {}, kContexto);
    } else {
        // The services of a re-sent invoice count in its copy loaded last
        // alone: the counts per remission less the records of the replaced
        // copies, looked up by their invoice: few beside the period's
        // records, that a test of each would read again.
        QStringList partes{QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, Total FROM Consolidado_Remision")};
        QVariantList valores;
        for (const Fuente &f : kFuentes) {
            const QString fecha = QStringLiteral("R.") + l(f.fecha);
            const QString mes = d.mes(fecha);
            // The date, that no index serves here, only picks among each
            // copy's records.
            partes << QStringLiteral("SELECT R.Cod_IPS, '%1', %2, -COUNT(*)").arg(l(f.letra), mes)
                          + desdeRegistrosReemplazados(d, l(f.tabla), QStringLiteral("R"))
                          + QStringLiteral(" WHERE %1 >= ? AND %1 < ?%2 GROUP BY R.Cod_IPS, %3")
                                .arg(d.soloFecha(fecha), registrosGuardados(db, l(f.tabla), QStringLiteral("R")), mes);
            valores << p;
        }
        db.ejecutar(insertar + QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, SUM(Total) FROM (")
                        + partes.join(QStringLiteral(" UNION ALL "))
                        + QStringLiteral(") X GROUP BY Cod_IPS, Tipo_Rips, Mes HAVING SUM(Total) > 0"),
                    valores, kContexto);
    }
    d.analizarTabla(db, l(kRipsBalanceConsolidado));
    t.confirmar();
}

} // namespace norvane::estadistica
