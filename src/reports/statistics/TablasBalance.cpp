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

// Consolidado_Remision for the period: its records and invoice rows
// counted per remission, grouped byte by byte (which costs about what the
// provider's groups alone cost): their remissions and numbers tell whether
// any of them may be a replaced copy. `neto`: the replaced copies and their
// records already left out.
void contarPorRemision(const Database &db, const QVariantList &p, bool neto = false)
{
    const Dialect &d = db.dialecto();
    recrear(db, QStringLiteral("Consolidado_Remision"),
            QStringLiteral("Remision %1, Cod_IPS %2, Tipo_Rips %3, Mes %4, Total %5, Numeros %5")
                .arg(d.tipoTexto(30), d.tipoTexto(15), d.tipoTexto(1), d.tipoEntero(), d.tipoEnteroLargo()));
    const QString claves = d.ordenBinario(QStringLiteral("Remision")) + QStringLiteral(", ")
                           + d.ordenBinario(QStringLiteral("Cod_IPS"));
    const QString insertar = QStringLiteral("INSERT INTO Consolidado_Remision (Remision, Cod_IPS, Tipo_Rips, Mes, Total, "
                                            "Numeros) ");
    // Each service table's records of the period, from `desde` (a FROM
    // clause under alias R and its WHERE conditions, to go on with AND).
    const auto registros = [&](const Fuente &f, const QString &desde, const QString &condicion) {
        return QStringLiteral("SELECT %1, '%2', %3, COUNT(*), NULL %4 AND %5 >= ? AND %5 < ?%6 GROUP BY %1, %3")
            .arg(claves, l(f.letra), d.mes(l(f.fecha)), desde, l(f.fecha),
                 registrosGuardados(db, l(f.tabla), QStringLiteral("R")) + condicion);
    };
    const QString mesFactura = d.mes(QStringLiteral("Fecha_Factura"));
    QStringList partes{QStringLiteral("SELECT %1, 'F', %2, COUNT(Num_Factura), COUNT(DISTINCT Num_Factura) FROM "
                                      "Rips_Servicios_Facturados WHERE Fecha_Factura >= ? "
                                      "AND Fecha_Factura < ? AND %3%4 GROUP BY %1, %2")
                           .arg(claves, mesFactura, sinFilasValidacion(),
                                neto ? QStringLiteral(" AND Copia_Reemplazada <> 1") : QString())};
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

// What Consolidado_Remision may count that a re-send replaced: whether
// one of its remissions holds a replaced copy (where the engine hashes
// keys, the work table Copias_Reemplazadas, built here from their index,
// then holds them; SQLite asks whether the database holds any), and
// whether it may count a replaced copy at all, that or an invoice number
// twice in one remission. Neither means each of its invoice rows is its
// invoice's current copy and each of its records counts.
struct Repetidas
{
    bool reemplazadas = false;
    bool alguna = false;
};

// An invoice number twice in one remission's invoice rows of the period.
bool numerosRepetidos(const Database &db)
{
    return db.escalar(db.dialecto().limitar(
                          QStringLiteral("SELECT 1 FROM Consolidado_Remision WHERE Tipo_Rips = 'F' AND Numeros < Total"), 1),
                      {}, kContexto)
        .isValid();
}

Repetidas hayCopiasRepetidas(const Database &db)
{
    const Dialect &d = db.dialecto();
    Repetidas r;
    // Where each record looks in the replaced copies' own index (SQLite),
    // no work table of them is wanted.
    r.reemplazadas = d.guardaIndicesDeLectura()
                         ? hayCopiasReemplazadas(db)
                         : construirCopiasReemplazadas(db,
                                                       d.distintosSinMayusculas(QStringLiteral("Remision"),
                                                                                QStringLiteral("Remision"),
                                                                                QStringLiteral("FROM Consolidado_Remision")),
                                                       {});
    r.alguna = r.reemplazadas || numerosRepetidos(db);
    return r;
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

    // Where each invoice of the period is stored once, every record counts
    // and each invoice's stored row is its copy loaded last: the view's
    // look-ups are spared.
    contarPorRemision(db, p);
    const Repetidas r = hayCopiasRepetidas(db);
    const bool repetidas = r.alguna;
    const QString contado = r.reemplazadas ? QStringLiteral(" AND ") + registroNoReemplazado(d, QStringLiteral("R")) : QString();
    const QString vigentes = repetidas ? QStringLiteral("Rips_Facturas_Vigentes") : QStringLiteral("Rips_Servicios_Facturados");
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
    // invoice is stored twice, every record of its number does.
    for (const char *tabla : {"Rips_Consulta", "Rips_Procedimiento"}) {
        db.ejecutar(QStringLiteral("INSERT INTO Usuarios_Rips (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Num_Factura) "
                                   "SELECT C.Remision, C.Tipo_Documento, C.Num_Documento, C.Cod_IPS, C.Num_Factura "
                                   "FROM ")
                        + vigentes + QStringLiteral(" F")
                        + d.unirPorFila(l(tabla), QStringLiteral("C"),
                                        QStringLiteral("F.Cod_IPS = C.Cod_IPS AND F.Num_Factura = C.Num_Factura")
                                            + (repetidas ? QStringLiteral(" AND ")
                                                               + registroDeLaCopia(d, QStringLiteral("C"), QStringLiteral("F"))
                                                         : QString()))
                        + QStringLiteral(" WHERE F.Fecha_Factura >= ? AND F.Fecha_Factura < ? AND ")
                        + sinFilasValidacion(QStringLiteral("F")) + registrosGuardados(db, l(tabla), QStringLiteral("C")),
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
                    + d.unirPorFila(vigentes, QStringLiteral("R"),
                                    QStringLiteral("R.Cod_IPS = T.Cod_IPS AND R.Num_Factura = T.Num_Factura AND ")
                                        + sinFilasValidacion(QStringLiteral("R")),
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
    // the counts per remission leave them out at once; elsewhere they are
    // taken off afterwards.
    const bool neto = d.guardaIndicesDeLectura() && hayCopiasReemplazadas(db);
    contarPorRemision(db, p, neto);

    const Repetidas r = neto ? Repetidas{false, numerosRepetidos(db)} : hayCopiasRepetidas(db);
    if (!r.alguna) {
        // Each invoice there is stored once, or its replaced copies are
        // already left out: every record counted counts, every invoice row
        // is its current copy, and its number is its own.
        db.ejecutar(insertar + QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, SUM(Total) FROM Consolidado_Remision "
                                              "GROUP BY Cod_IPS, Tipo_Rips, Mes"),
                    {}, kContexto);
    } else {
        // The services of a re-sent invoice count in its copy loaded last
        // alone; an invoice (provider and number) counts once, however many
        // remissions store it, in the month of that copy.
        // The counts per remission less the records of the replaced copies,
        // looked up by their invoice: few beside the period's records, that
        // a test of each would read again.
        QStringList partes{QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, Total FROM Consolidado_Remision "
                                          "WHERE Tipo_Rips <> 'F'")};
        QVariantList valores;
        for (const Fuente &f : kFuentes) {
            if (!r.reemplazadas)
                break;
            const QString fecha = QStringLiteral("R.") + l(f.fecha);
            const QString mes = d.mes(fecha);
            // Each copy finds its records by the invoice's key; the date,
            // that no index serves here, only picks among them. A copy is
            // there once per invoice date: each is counted once.
            const QString dia = d.soloFecha(fecha);
            partes << QStringLiteral("SELECT R.Cod_IPS, '%1', %2, -COUNT(*) FROM (SELECT DISTINCT Remision, Cod_IPS, "
                                     "Num_Factura FROM Copias_Reemplazadas) C")
                              .arg(l(f.letra), mes)
                          + d.unirPorFila(l(f.tabla), QStringLiteral("R"),
                                          QStringLiteral("R.Cod_IPS = C.Cod_IPS AND R.Num_Factura = C.Num_Factura AND "
                                                         "R.Remision = C.Remision"),
                                          true)
                          + QStringLiteral(" WHERE %1 >= ? AND %1 < ?%2 GROUP BY R.Cod_IPS, %3")
                                .arg(dia, registrosGuardados(db, l(f.tabla), QStringLiteral("R")), mes);
            valores << p;
        }
        db.ejecutar(insertar + QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, SUM(Total) FROM (")
                        + partes.join(QStringLiteral(" UNION ALL "))
                        + QStringLiteral(") X GROUP BY Cod_IPS, Tipo_Rips, Mes HAVING SUM(Total) > 0"),
                    valores, kContexto);
        // An invoice counts once, in the month of its current copy: the
        // numbers of each remission's invoice rows, less those of a
        // remission that holds only a replaced copy of it.
        db.ejecutar(insertar
                        + QStringLiteral("SELECT Cod_IPS, 'F', Mes, SUM(Total) FROM (SELECT Cod_IPS, Mes, Numeros AS Total FROM "
                                         "Consolidado_Remision WHERE Tipo_Rips = 'F'")
                        + (r.reemplazadas ? QStringLiteral(" UNION ALL SELECT Cod_IPS, Mes, -COUNT(*) FROM (SELECT DISTINCT "
                                                           "Remision, Cod_IPS, Num_Factura, %1 AS Mes FROM Copias_Reemplazadas "
                                                           "WHERE Fecha_Factura >= ? AND Fecha_Factura < ?) R GROUP BY Cod_IPS, "
                                                           "Mes")
                                                .arg(d.mes(QStringLiteral("Fecha_Factura")))
                                          : QString())
                        + QStringLiteral(") X GROUP BY Cod_IPS, Mes HAVING SUM(Total) > 0"),
                    r.reemplazadas ? p : QVariantList{}, kContexto);
    }
    d.analizarTabla(db, l(kRipsBalanceConsolidado));
    t.confirmar();
}

} // namespace norvane::estadistica
