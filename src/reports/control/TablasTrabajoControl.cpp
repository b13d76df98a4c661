#include "reports/control/TablasTrabajoControl.h"

#include "db/CopiaVigente.h"
#include "db/Database.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"
#include "reports/health/RangosEdad.h"
#include "reports/health/TablasFrecuencia.h"

namespace norvane::control {

namespace {

const char *const kContexto = "tablas de los reportes de control";

// Drops the connection's table of that name and creates it anew.
void crearTemporal(const Database &db, const QString &nombre, const QStringList &columnas)
{
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(nombre), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(nombre, columnas.join(QStringLiteral(", "))), {}, kContexto);
}

QString suma(const QString &condicion)
{
    return QStringLiteral("SUM(CASE WHEN ") + condicion + QStringLiteral(" THEN 1 ELSE 0 END)");
}

struct FuenteEstadistica
{
    QString tabla;
    QString fecha;  // the period's column
    QString salida; // exit column of the stay; empty for procedures
};

FuenteEstadistica fuente(ServicioEstadistica s)
{
    switch (s) {
    case ServicioEstadistica::Hospitalizacion:
        return {QStringLiteral("Rips_Hospitalizacion"), QStringLiteral("Fecha_Ingreso"), QStringLiteral("Fecha_Egreso")};
    case ServicioEstadistica::Urgencia:
        return {QStringLiteral("Rips_Urgencia"), QStringLiteral("Fecha_Ingreso"), QStringLiteral("Fecha_Salida_Obs")};
    case ServicioEstadistica::Procedimiento:
        break;
    }
    return {QStringLiteral("Rips_Procedimiento"), QStringLiteral("Fecha_Procedimiento"), QString()};
}

// Whether every stored date of the column (a fixed name) falls in the
// period [desde, hasta): its two ends, read through the column's index.
bool periodoConTodas(const Database &db, const QString &tabla, const QString &columna, const QVariantList &periodo)
{
    return db
        .escalar(QStringLiteral("SELECT 1 WHERE (SELECT MIN(%2) FROM %1) >= ? AND (SELECT MAX(%2) FROM %1) < ?")
                     .arg(tabla, columna),
                 periodo, kContexto)
        .isValid();
}

QString condicionTipo(const QString &columna, TipoRips tipo, QVariantList &valores)
{
    if (tipo == TipoRips::Ninguno)
        return {};
    valores << (tipo == TipoRips::Contratados ? QStringLiteral("C") : QStringLiteral("G"));
    return QStringLiteral(" AND ") + columna + QStringLiteral(" = ?");
}

} // namespace

bool hayRegistros(const Database &db, const QString &tabla)
{
    return db.escalar(db.dialecto().limitar(QStringLiteral("SELECT 1 FROM ") + tabla, 1), {}, kContexto).isValid();
}

QString tablaEstadistica(ServicioEstadistica s)
{
    switch (s) {
    case ServicioEstadistica::Hospitalizacion:
        return QStringLiteral("RIPS_HOSPITALIZACION_ESTADISTICA");
    case ServicioEstadistica::Urgencia:
        return QStringLiteral("RIPS_URGENCIA_ESTADISTICA");
    case ServicioEstadistica::Procedimiento:
        break;
    }
    return QStringLiteral("RIPS_PROCEDIMIENTO_ESTADISTICA");
}

void ConstruirEstadistica(const Database &db, ServicioEstadistica s, const QList<RangoEstadistica> &rangos,
                          const QDate &inicio, const QDate &fin)
{
    const Dialect &d = db.dialecto();
    const FuenteEstadistica f = fuente(s);
    const QString tabla = tablaEstadistica(s);
    const QString numero = d.tipoNumerico(10, 0);
    QStringList columnas{QStringLiteral("MUNI ") + d.tipoTexto(5), QStringLiteral("IPS ") + d.tipoTexto(15),
                         QStringLiteral("EDAD ") + numero, QStringLiteral("REDAD ") + d.tipoTexto(100)};
    QStringList nombres{QStringLiteral("MUNI"), QStringLiteral("IPS"), QStringLiteral("EDAD"), QStringLiteral("REDAD")};
    QStringList contadores{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("SM"),
                           QStringLiteral("SF"), QStringLiteral("ZU"), QStringLiteral("ZR")};
    if (!f.salida.isEmpty())
        contadores << QStringLiteral("P1") << QStringLiteral("P2");
    for (const QString &c : contadores)
        columnas << c + u' ' + numero;
    nombres << contadores;
    crearTemporal(db, tabla, columnas);

    QList<salud::RangoDias> dias;
    QStringList titulos;
    for (qsizetype i = 0; i < rangos.size(); ++i) {
        dias << salud::RangoDias{int(i), rangos[i].desde, rangos[i].hasta};
        titulos << rangos[i].titulo;
    }
    salud::CrearTablaRangos(db, dias, titulos);

    QStringList sumas{suma(QStringLiteral("V.NIVEL_SISBEN = 1")), suma(QStringLiteral("V.NIVEL_SISBEN = 2")),
                      suma(QStringLiteral("V.NIVEL_SISBEN = 3")), suma(QStringLiteral("V.SEXO = 'M'")),
                      suma(QStringLiteral("V.SEXO = 'F'")),       suma(QStringLiteral("V.ZONA = 'U'")),
                      suma(QStringLiteral("V.ZONA = 'R'"))};
    if (!f.salida.isEmpty()) {
        // A stay without exit date has no day count and falls under "2 or more".
        const QString estancia = d.diasEntre(QStringLiteral("U.") + f.fecha, QStringLiteral("U.") + f.salida);
        sumas << suma(estancia + QStringLiteral(" < 2"))
              << QStringLiteral("SUM(CASE WHEN ") + estancia + QStringLiteral(" < 2 THEN 0 ELSE 1 END)");
    }
    // A person stands once per remission in the linked users: each service
    // meets one row of its person.
    db.ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
                    + QStringLiteral(") SELECT V.MUNICIPIO, U.Cod_IPS, E.Rango, MAX(E.Titulo), ")
                    + sumas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + f.tabla
                    + QStringLiteral(" U INNER JOIN (SELECT TIPO_DOC, NUM_DOC, MAX(MUNICIPIO) AS MUNICIPIO, "
                                     "MAX(EDAD) AS EDAD, MAX(SEXO) AS SEXO, MAX(ZONA) AS ZONA, MIN(NIVEL_SISBEN) AS "
                                     "NIVEL_SISBEN FROM RIPS_USUARIOS_VINCULADOS GROUP BY TIPO_DOC, NUM_DOC) V "
                                     "ON V.NUM_DOC = U.Num_Documento AND V.TIPO_DOC = U.Tipo_Documento "
                                     "INNER JOIN Tmp_Rangos_Edad E ON V.EDAD >= E.Desde AND V.EDAD <= E.Hasta "
                                     "WHERE V.NIVEL_SISBEN IN (1, 2, 3) AND U.")
                    + f.fecha + QStringLiteral(" >= ? AND U.") + f.fecha
                    + QStringLiteral(" <= ? GROUP BY E.Rango, V.MUNICIPIO, U.Cod_IPS"),
                {d.valorFecha(inicio), d.valorFecha(fin)}, kContexto);
    d.analizarTabla(db, tabla);
}

void ConstruirReingresosUrgencias(const Database &db, const QDate &inicio, const QDate &fin)
{
    const Dialect &d = db.dialecto();
    crearTemporal(db, QStringLiteral("RIPS_URGENCIA_REINGRESO"),
                  {QStringLiteral("NUM_FAC ") + d.tipoTexto(20), QStringLiteral("TIPO_DOC ") + d.tipoTexto(3),
                   QStringLiteral("NUM_DOC ") + d.tipoTexto(20), QStringLiteral("FECHA_ING ") + d.tipoTexto(10),
                   QStringLiteral("HORA_ING ") + d.tipoHora(), QStringLiteral("IPS ") + d.tipoTexto(15),
                   QStringLiteral("PERMANENCIA ") + d.tipoNumerico(10, 0)});
    // U is the earlier visit, U2 the return: not the same admission, an exit
    // before the return (by date, or by hour on the same date), one provider.
    // The listing selects returns admitted in the period, the percentage
    // visits that left observation in it: only those returns are built, and
    // each looks up its person's visits through the person's index (a plain
    // join let PostgreSQL hash every visit ever stored). A period that holds
    // every stored admission joins them as the planner likes: one pass over
    // the visits beats a look-up for each.
    const QVariantList periodo{d.valorFecha(inicio), d.valorFecha(fin.addDays(1))};
    const QString persona = QStringLiteral("U.Num_Documento = U2.Num_Documento AND U.Tipo_Documento = U2.Tipo_Documento "
                                           "AND U.Cod_IPS = U2.Cod_IPS");
    const QString visitas = periodoConTodas(db, QStringLiteral("Rips_Urgencia"), QStringLiteral("Fecha_Ingreso"), periodo)
                                ? QString(QStringLiteral(" INNER JOIN Rips_Urgencia U ON ") + persona)
                                : d.unirPorFila(QStringLiteral("Rips_Urgencia"), QStringLiteral("U"), persona);
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_URGENCIA_REINGRESO (NUM_FAC, TIPO_DOC, NUM_DOC, FECHA_ING, HORA_ING, "
                               "IPS, PERMANENCIA) SELECT MAX(U2.Num_Factura), U2.Tipo_Documento, U2.Num_Documento, ")
                    + d.subcadena(QStringLiteral("CAST(U2.Fecha_Ingreso AS VARCHAR(10))"), QStringLiteral("1"), QStringLiteral("10"))
                    + QStringLiteral(", U2.Hora_Ingreso, U2.Cod_IPS, MIN(")
                    + d.diasEntre(QStringLiteral("U.Fecha_Salida_Obs"), QStringLiteral("U2.Fecha_Ingreso"))
                    + QStringLiteral(") FROM Rips_Urgencia U2") + visitas
                    + QStringLiteral(" WHERE ((U2.Fecha_Ingreso >= ? AND U2.Fecha_Ingreso < ?) "
                                     "OR (U2.Fecha_Salida_Obs >= ? AND U2.Fecha_Salida_Obs < ?)) "
                                     "AND ((U.Fecha_Ingreso <> U2.Fecha_Ingreso AND U.Hora_Ingreso <> U2.Hora_Ingreso) "
                                     "OR (U.Fecha_Ingreso <> U2.Fecha_Ingreso AND U.Hora_Ingreso = U2.Hora_Ingreso) "
                                     "OR (U.Fecha_Ingreso = U2.Fecha_Ingreso AND U.Hora_Ingreso <> U2.Hora_Ingreso)) "
                                     "AND (U.Fecha_Salida_Obs < U2.Fecha_Ingreso OR (U.Fecha_Salida_Obs = U2.Fecha_Ingreso "
                                     "AND U.Hora_Salida_Obs < U2.Hora_Ingreso)) "
                                     "GROUP BY U2.Tipo_Documento, U2.Num_Documento, U2.Fecha_Ingreso, U2.Hora_Ingreso, "
                                     "U2.Cod_IPS"),
                periodo + periodo, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_URGENCIA_REINGRESO"));
}

void ConstruirReingresosProcedimiento(const Database &db, const QDate &inicio, const QDate &fin)
{
    const Dialect &d = db.dialecto();
    crearTemporal(db, QStringLiteral("RIPS_PROCEDIMIENTO_TEMP"),
                  {QStringLiteral("ID ") + d.tipoEnteroLargo(), QStringLiteral("COD_IPS ") + d.tipoTexto(15),
                   QStringLiteral("TIPO_DOCUMENTO ") + d.tipoTexto(3),
                   QStringLiteral("NUM_DOCUMENTO ") + d.tipoTexto(20),
                   QStringLiteral("FECHA_PROCEDIMIENTO ") + d.tipoFecha()});
    crearTemporal(db, QStringLiteral("RIPS_PROCEDIMIENTO_PERIODO"),
                  {QStringLiteral("ID ") + d.columnaNumeroDeFila(),
                   QStringLiteral("COD_IPS ") + d.tipoTexto(15),
                   QStringLiteral("TIPO_DOCUMENTO ") + d.tipoTexto(3),
                   QStringLiteral("NUM_DOCUMENTO ") + d.tipoTexto(20),
                   QStringLiteral("FECHA_PROCEDIMIENTO ") + d.tipoFecha(),
                   QStringLiteral("COD_PROCEDIMIENTO ") + d.tipoTexto(8)});
    const QStringList columnasReingreso{QStringLiteral("COD_IPS ") + d.tipoTexto(15),
                                        QStringLiteral("TIPO_DOC ") + d.tipoTexto(3),
                                        QStringLiteral("NUM_DOC ") + d.tipoTexto(20),
                                        QStringLiteral("PROCEDIMIENTO ") + d.tipoTexto(8),
                                        QStringLiteral("FECHA ") + d.tipoFecha(),
                                        QStringLiteral("TIEMPO ") + d.tipoNumerico(10, 0),
                                        QStringLiteral("FECHA_PROCEDIMIENTO ") + d.tipoFecha()};
    crearTemporal(db, QStringLiteral("RIPS_PROCEDIMIENTO_REINGRESO"), columnasReingreso);
    crearTemporal(db, QStringLiteral("RIPS_PROCEDIMIENTO_INGRESOS"),
                  QStringList{QStringLiteral("ID ") + d.tipoEnteroLargo()} + columnasReingreso);
    crearTemporal(db, QStringLiteral("RIPS_PROCEDIMIENTO_CON_REINGRESO"),
                  {QStringLiteral("ID ") + d.tipoEnteroLargo()});
    // The listings and the percentage select on the procedure's date: only
    // the period's procedures are read, by their date index, once, into
    // RIPS_PROCEDIMIENTO_PERIODO, which the percentage lists; their
    // persons' later admissions are found through the person's index. A
    // period that holds every stored date reads the table through instead:
    // a planner without the dates' distribution (SQLite) would take the
    // index entry by entry, here and in the percentage's own query.
    const QVariantList periodo{d.valorFecha(inicio), d.valorFecha(fin.addDays(1))};
    const bool todas =
        periodoConTodas(db, QStringLiteral("Rips_Procedimiento"), QStringLiteral("Fecha_Procedimiento"), periodo);
    const auto insertar = [&](const QString &sql, const QVariantList &valores) {
        SqlQuery q(db, sql, kContexto);
        q.bindTodos(valores).exec();
        return q.filasAfectadas();
    };
    const int procedimientos = insertar(
        QStringLiteral("INSERT INTO RIPS_PROCEDIMIENTO_PERIODO (ID, COD_IPS, TIPO_DOCUMENTO, NUM_DOCUMENTO, "
                       "FECHA_PROCEDIMIENTO, COD_PROCEDIMIENTO) SELECT ") +
            d.numeroDeFila() +
            QStringLiteral(", Cod_IPS, Tipo_Documento, Num_Documento, Fecha_Procedimiento, Cod_Procedimiento "
                           "FROM Rips_Procedimiento WHERE ") +
            (todas ? QStringLiteral("Fecha_Procedimiento IS NOT NULL")
                   : QStringLiteral("Fecha_Procedimiento >= ? AND Fecha_Procedimiento < ?")),
        todas ? QVariantList{} : periodo);
    // The percentage selects these rows by date; their codes and persons
    // are only joined, as the planner would join them without statistics.
    d.analizarColumnas(db, QStringLiteral("RIPS_PROCEDIMIENTO_PERIODO"), {QStringLiteral("FECHA_PROCEDIMIENTO")});
    // A CUPS code is one key: a procedure is here once at most.
    const int cups =
        insertar(QStringLiteral("INSERT INTO RIPS_PROCEDIMIENTO_TEMP (ID, COD_IPS, TIPO_DOCUMENTO, "
                                "NUM_DOCUMENTO, FECHA_PROCEDIMIENTO) SELECT P.ID, P.COD_IPS, "
                                "P.TIPO_DOCUMENTO, P.NUM_DOCUMENTO, P.FECHA_PROCEDIMIENTO FROM "
                                "RIPS_PROCEDIMIENTO_PERIODO P INNER JOIN Cups C ON "
                                "P.COD_PROCEDIMIENTO = C.Cod_Cups"),
                 {});
    d.analizarTabla(db, QStringLiteral("RIPS_PROCEDIMIENTO_TEMP"));
    const QString tiempo = d.diasEntre(QStringLiteral("P.FECHA_PROCEDIMIENTO"), QStringLiteral("H.Fecha_Ingreso"));
    const QString persona = QStringLiteral("H.Num_Documento = P.NUM_DOCUMENTO AND H.Tipo_Documento = P.TIPO_DOCUMENTO "
                                           "AND H.Cod_IPS = P.COD_IPS");
    // Each procedure of a period looks up its person's later admissions at
    // the provider through their index, not every admission the person had
    // in the years before it; a period of every stored date joins them as
    // the planner likes.
    const QString desde =
        todas ? QString(QStringLiteral(" FROM RIPS_PROCEDIMIENTO_TEMP P INNER JOIN Rips_Hospitalizacion H ON ") + persona
                        + QStringLiteral(" WHERE H.Fecha_Ingreso > P.FECHA_PROCEDIMIENTO"))
              : QString(QStringLiteral(" FROM RIPS_PROCEDIMIENTO_TEMP P")
                    + d.unirPorFila(QStringLiteral("Rips_Hospitalizacion"), QStringLiteral("H"),
                                    persona + QStringLiteral(" AND H.Fecha_Ingreso > P.FECHA_PROCEDIMIENTO"), true));
    // Each procedure with its later admissions, kept once: the readmissions
    // are these grouped, and the percentage marks the procedures by their
    // row instead of matching every procedure to the readmissions again by
    // person and date, texts compared without case.
    db.ejecutar(QStringLiteral(
                    "INSERT INTO RIPS_PROCEDIMIENTO_INGRESOS (ID, COD_IPS, TIPO_DOC, NUM_DOC, PROCEDIMIENTO, "
                    "FECHA, TIEMPO, FECHA_PROCEDIMIENTO) SELECT P.ID, H.Cod_IPS, H.Tipo_Documento, "
                    "H.Num_Documento, H.Cod_Dx_Ppal_In, H.Fecha_Ingreso, ") +
                    tiempo + QStringLiteral(", P.FECHA_PROCEDIMIENTO") + desde,
                {}, kContexto);
    db.ejecutar(QStringLiteral(
                    "INSERT INTO RIPS_PROCEDIMIENTO_REINGRESO (COD_IPS, TIPO_DOC, NUM_DOC, PROCEDIMIENTO, "
                    "FECHA, TIEMPO, FECHA_PROCEDIMIENTO) SELECT COD_IPS, TIPO_DOC, NUM_DOC, PROCEDIMIENTO, "
                    "FECHA, TIEMPO, FECHA_PROCEDIMIENTO FROM RIPS_PROCEDIMIENTO_INGRESOS GROUP BY COD_IPS, "
                    "NUM_DOC, TIPO_DOC, PROCEDIMIENTO, FECHA, FECHA_PROCEDIMIENTO, TIEMPO"),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_PROCEDIMIENTO_REINGRESO"));
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_PROCEDIMIENTO_CON_REINGRESO (ID) SELECT DISTINCT ID FROM "
                               "RIPS_PROCEDIMIENTO_INGRESOS"),
                {}, kContexto);
    // A procedure whose code is not a CUPS code counts as readmitted when a
    // CUPS one of the same person, provider and date is: looked for only
    // when the period has such procedures.
    if (cups < procedimientos)
        db.ejecutar(
            QStringLiteral(
                "INSERT INTO RIPS_PROCEDIMIENTO_CON_REINGRESO (ID) SELECT P.ID FROM "
                "RIPS_PROCEDIMIENTO_PERIODO P WHERE NOT EXISTS (SELECT 1 FROM RIPS_PROCEDIMIENTO_TEMP T "
                "WHERE T.ID = P.ID) AND EXISTS (SELECT 1 FROM RIPS_PROCEDIMIENTO_INGRESOS I WHERE "
                "I.FECHA_PROCEDIMIENTO = P.FECHA_PROCEDIMIENTO AND I.NUM_DOC = P.NUM_DOCUMENTO AND "
                "I.TIPO_DOC = P.TIPO_DOCUMENTO AND I.COD_IPS = P.COD_IPS)"),
            {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_PROCEDIMIENTO_CON_REINGRESO"));
}

bool hayReingresoProcedimiento(const Database &db)
{
    // Stops at the first admission found; each admission looks up its
    // person's procedures through the person's index.
    return db.escalar(db.dialecto().limitar(
                          QStringLiteral("SELECT 1 FROM Rips_Hospitalizacion H WHERE EXISTS (SELECT 1 FROM "
                                         "Rips_Procedimiento P INNER JOIN Cups C ON P.Cod_Procedimiento = C.Cod_Cups "
                                         "WHERE P.Num_Documento = H.Num_Documento AND P.Tipo_Documento = "
                                         "H.Tipo_Documento AND P.Cod_IPS = H.Cod_IPS AND P.Fecha_Procedimiento < "
                                         "H.Fecha_Ingreso)"),
                          1),
                      {}, kContexto)
        .isValid();
}

QString tablaNeto(FuenteNeto f)
{
    return f == FuenteNeto::Consulta ? QStringLiteral("RIPS_CONSULTA_NETO") : QStringLiteral("RIPS_PROCEDIMIENTO_NETO");
}

void ConstruirValorNeto(const Database &db, FuenteNeto f, const QDate &inicio, const QDate &fin, TipoRips tipo)
{
    const Dialect &d = db.dialecto();
    const bool consulta = f == FuenteNeto::Consulta;
    const QString tabla = tablaNeto(f);
    crearTemporal(db, tabla,
                  {QStringLiteral("COD_MUN ") + d.tipoTexto(5), QStringLiteral("COD_IPS ") + d.tipoTexto(15),
                   QStringLiteral("COD_DX ") + d.tipoTexto(6), QStringLiteral("VALOR ") + d.tipoNumerico(15, 2)});
    const QString valor = consulta ? QStringLiteral("C.Neto_Pagar") : QStringLiteral("C.Valor_Procedimiento");
    const QString fecha = consulta ? QStringLiteral("C.Fecha_Consulta") : QStringLiteral("C.Fecha_Procedimiento");
    QVariantList valores{d.valorFecha(inicio), d.valorFecha(fin)};
    const QString tipoRips = condicionTipo(QStringLiteral("C.Tipo_RIPS"), tipo, valores);
    const QString registros = consulta ? QStringLiteral("Rips_Consulta") : QStringLiteral("Rips_Procedimiento");
    // The replaced copies of the period's remissions, few and most often
    // none: then every record counts.
    const bool reemplazadas = prepararRegistrosNoReemplazados(
        db,
        d.distintosSinMayusculas(QStringLiteral("C.Remision"), QStringLiteral("Remision"),
                                 QStringLiteral("FROM ") + registros + QStringLiteral(" C WHERE ") + fecha
                                     + QStringLiteral(" >= ? AND ") + fecha + QStringLiteral(" <= ?")),
        {d.valorFecha(inicio), d.valorFecha(fin)});
    // The ranking is by what a diagnosis cost: every service record of its
    // invoice's current copy adds; a record without a principal diagnosis
    // has none to rank. Each record of the period finds its user by key: a
    // plain join let PostgreSQL hash every user ever stored.
    db.ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (COD_MUN, COD_IPS, COD_DX, VALOR) "
                "SELECT M.Cod_Municipio, C.Cod_IPS, C.Cod_Dx_Principal, SUM(") + valor + u')'
                    + QStringLiteral(" FROM ") + registros + QStringLiteral(" C")
                    + d.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                    QStringLiteral("C.Tipo_Documento = U.Tipo_Documento AND C.Num_Documento = "
                                                   "U.Num_Documento AND C.Remision = U.Remision"))
                    + QStringLiteral(" INNER JOIN Municipio M ON M.Cod_Municipio = ")
                    + d.concatenar({QStringLiteral("U.Cod_Departamento"), QStringLiteral("U.Cod_Municipio")})
                    + QStringLiteral(" WHERE ") + fecha + QStringLiteral(" >= ? AND ") + fecha + QStringLiteral(" <= ? AND ")
                    + sinFilasValidacion(QStringLiteral("U")) + tipoRips
                    + QStringLiteral(" AND C.Cod_Dx_Principal IS NOT NULL AND TRIM(C.Cod_Dx_Principal) <> ''")
                    + (reemplazadas ? QStringLiteral(" AND ") + registroNoReemplazado(d, QStringLiteral("C")) : QString())
                    + registrosGuardados(db, registros, QStringLiteral("C"))
                    + QStringLiteral(" GROUP BY M.Cod_Municipio, C.Cod_IPS, C.Cod_Dx_Principal"),
                valores, kContexto);
    d.analizarTabla(db, tabla);
}

void ConstruirConsolidado(const Database &db, const QString &operador, const QDate &inicio, const QDate &fin,
                          const QString &institucion, TipoRips tipo)
{
    const Dialect &d = db.dialecto();
    // The invoices of the period, provider and type, as a filter on alias SF.
    QVariantList filtroValores{d.valorFecha(inicio), d.valorFecha(fin)};
    QString filtro = QStringLiteral("SF.Fecha_Factura >= ? AND SF.Fecha_Factura <= ? AND ") + sinFilasValidacion(QStringLiteral("SF"));
    if (!institucion.isEmpty()) {
        filtro += QStringLiteral(" AND SF.Cod_IPS = ?");
        filtroValores << institucion;
    }
    filtro += condicionTipo(QStringLiteral("SF.Tipo_RIPS"), tipo, filtroValores);
    const QString ano = d.anio(QStringLiteral("SF.Fecha_Factura"));
    const QString mes = d.mes(QStringLiteral("SF.Fecha_Factura"));

    // Each invoice (provider and number; one stored in two remissions is
    // its copy loaded last, its date and type included) gives its value and
    // a number once, each service record of that copy an attention. The
    // invoices are read once into a work table; the branches
    // add up (UNION ALL) and one pass of plain sums groups them. A
    // COUNT(DISTINCT) over the whole union would sort every service record,
    // slow on PostgreSQL. Each invoice finds its records by key: a plain join
    // let PostgreSQL hash every record of a table ever stored.
    const QString facturas = QStringLiteral("Tmp_Facturas_Consolidado");
    QStringList ramas{QStringLiteral("SELECT Cod_IPS, Ano, Mes, Valor, CASE WHEN Num_Factura IS NULL THEN 0 ELSE 1 END AS "
                                     "Factura, 0 AS Atencion FROM ")
                      + facturas};
    // The records of an invoice stored once all count, found by its key
    // alone; only those of one stored again are asked for their remission.
    for (const char *t : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Hospitalizacion", "Rips_Urgencia",
                          "Rips_Medicamentos", "Rips_Otros_Servicios"}) {
        const QString tabla = QString::fromLatin1(t);
        const QString clave = QStringLiteral("RC.Cod_IPS = I.Cod_IPS AND RC.Num_Factura = I.Num_Factura")
                              + registrosGuardados(db, tabla, QStringLiteral("RC"));
        const QString rama = QStringLiteral("SELECT I.Cod_IPS, I.Ano, I.Mes, 0, 0, 1 FROM ");
        ramas << rama + QStringLiteral("(SELECT * FROM ") + facturas + QStringLiteral(" WHERE Copia_Reemplazada = 0) I")
                     + d.unirPorFila(tabla, QStringLiteral("RC"), clave)
              << rama + QStringLiteral("(SELECT * FROM ") + facturas + QStringLiteral(" WHERE Copia_Reemplazada <> 0) I")
                     + d.unirPorFila(tabla, QStringLiteral("RC"),
                                     clave + QStringLiteral(" AND ") + registroDeLaCopia(d, QStringLiteral("RC"), QStringLiteral("I")));
    }

    Transaccion tx(db, kContexto);
    crearTemporal(db, facturas,
                  {QStringLiteral("Cod_IPS ") + d.tipoTexto(15), QStringLiteral("Num_Factura ") + d.tipoTexto(20),
                   QStringLiteral("Remision ") + d.tipoTexto(30), QStringLiteral("Copia_Reemplazada ") + d.tipoEntero(),
                   QStringLiteral("Ano ") + d.tipoEntero(), QStringLiteral("Mes ") + d.tipoEntero(),
                   QStringLiteral("Valor ") + d.tipoReal()});
    db.ejecutar(QStringLiteral("INSERT INTO ") + facturas
                    + QStringLiteral(" (Cod_IPS, Num_Factura, Remision, Copia_Reemplazada, Ano, Mes, Valor) SELECT "
                                     "SF.Cod_IPS, SF.Num_Factura, SF.Remision, SF.Copia_Reemplazada, ")
                    + ano + QStringLiteral(", ") + mes
                    + QStringLiteral(", SF.Neto_Pagar_Contratante FROM Rips_Facturas_Vigentes SF WHERE ") + filtro,
                filtroValores, kContexto);
    d.analizarTabla(db, facturas);
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_Servicios_Facturados WHERE Cod_Usuario = ?"), {operador}, kContexto);
    db.ejecutar(QStringLiteral("INSERT INTO Rpt_Servicios_Facturados (Cod_IPS, Valor_Factura, Num_Usuarios, Mes, Ano, "
                               "Cod_Usuario, Num_Facturas) SELECT Q.Cod_IPS, SUM(Q.Valor), SUM(Q.Atencion), Q.Mes, Q.Ano, ?, "
                               "SUM(Q.Factura) FROM (")
                    + ramas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") Q GROUP BY Q.Cod_IPS, Q.Ano, Q.Mes"),
                {operador}, kContexto);
    tx.confirmar();
    db.dialecto().analizarTabla(db, QStringLiteral("Rpt_Servicios_Facturados"));
}

} // namespace norvane::control
