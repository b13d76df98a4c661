#include "reception/CartaControl.h"
#include "reception/TablasControl.h"

#include "DatosRecepcion.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"

#include <QMap>
#include <QSqlRecord>
#include <utility>

#include <gtest/gtest.h>

using namespace norvane;

namespace {

class CartaControl : public prueba::PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }

    QStringList carta(const QString &operador)
    {
        return prueba::filas(db(),
                             QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, Nombre_Usuario, "
                                            "Neto_Pagar_Contratante, Valor_Procedimiento, Valor_Consulta, "
                                            "Valor_Medicamentos, Valor_Otros_Servicios FROM Rpt_RipsControl "
                                            "WHERE Cod_Usuario = ?"),
                             {operador});
    }
};

const QString kClave = QStringLiteral("123450000101000123");

} // namespace

// The small submission: each invoice with the person served under it and
// that person's sums.
TEST_P(CartaControl, RemisionDePrueba)
{
    prueba::insertarTrabajoRecepcion(db(), kClave);
    EXPECT_EQ(ConstruirCartaControl(db(), QStringLiteral("ADMIN"), AlcanceCarta::remision(kClave)), 2);
    EXPECT_EQ(carta(QStringLiteral("ADMIN")),
              (QStringList{kClave + QStringLiteral("|F001|CC|1001|JUAN  PEREZ GOMEZ|8500|0|15000|0|0"),
                           kClave + QStringLiteral("|F002|CC|1002|ANA MARIA O'NEILL RUIZ|18000|25000|0|0|0")}));
}

// Two persons and several kinds under one invoice: one row per person with
// that person's sums of each kind, never multiplied by the other kinds'
// rows; an invoice without services gets one row of zeros; a person served
// but missing from the users file keeps the document without a name.
TEST_P(CartaControl, PersonasYClasesDeUnaFactura)
{
    EscritorTablasControl e(db(), kClave);
    const char *lineas[][2] = {
        {"AF", "123450000101,H,NI,1,F010,,,,,,,,,,,,1000"},
        {"AF", "123450000101,H,NI,1,F011,,,,,,,,,,,,500"},
        {"US", "CC,1,E,1,UNO,A,ANA,,1,1,F,1,1,U"},
        {"US", "CC,2,E,1,DOS,B,LUIS,,1,1,M,1,1,U"},
        {"AP", "F010,123450000101,CC,1,,,,,,,,,,,100"},
        {"AP", "F010,123450000101,CC,1,,,,,,,,,,,50"},
        {"AM", "F010,123450000101,CC,1,,,,,,,,,,30"},
        {"AM", "F010,123450000101,CC,1,,,,,,,,,,20"},
        {"AP", "F010,123450000101,CC,2,,,,,,,,,,,200"},
        {"AT", "F010,123450000101,CC,2,,,,,,,70"},
        {"AC", "F010,123450000101,CC,3,,,,,,,,,,,,,40"},
    };
    for (const auto &l : lineas)
        e.InsertaValoresControl(QLatin1String(l[0]), QLatin1String(l[1]));
    ConstruirCartaControl(db(), QStringLiteral("ADMIN"), AlcanceCarta::remision(kClave));
    EXPECT_EQ(carta(QStringLiteral("ADMIN")),
              (QStringList{kClave + QStringLiteral("|F010|CC|1|ANA  UNO A|1000|150|0|50|0"),
                           kClave + QStringLiteral("|F010|CC|2|LUIS  DOS B|1000|200|0|0|70"),
                           kClave + QStringLiteral("|F010|CC|3||1000|0|40|0|0"),
                           kClave + QStringLiteral("|F011||||500|0|0|0|0")}));
}

// A new letter replaces the operator's earlier rows only.
TEST_P(CartaControl, OtrosOperadoresConservanSusFilas)
{
    prueba::insertarTrabajoRecepcion(db(), kClave);
    prueba::insertarTrabajoRecepcion(db(), QStringLiteral("543210000101000555"));
    ConstruirCartaControl(db(), QStringLiteral("OTRO"), AlcanceCarta::remision(QStringLiteral("543210000101000555")));
    ConstruirCartaControl(db(), QStringLiteral("ADMIN"), AlcanceCarta::remision(QStringLiteral("543210000101000555")));
    ConstruirCartaControl(db(), QStringLiteral("ADMIN"), AlcanceCarta::remision(kClave));
    const QStringList admin = carta(QStringLiteral("ADMIN"));
    ASSERT_EQ(admin.size(), 2);
    EXPECT_TRUE(admin.first().startsWith(kClave));
    EXPECT_EQ(carta(QStringLiteral("OTRO")).size(), 2);
    EXPECT_TRUE(carta(QStringLiteral("OTRO")).first().startsWith(QStringLiteral("543210000101000555")));
}

// The letter of a range of report months: remissions received in it, those
// for pre-validation included; the institution's only, when one is given.
TEST_P(CartaControl, RangoDeMeses)
{
    const QString a = QStringLiteral("123450000101"), b = QStringLiteral("543210000101");
    prueba::insertarRemision(db(), a + QStringLiteral("000123V"), QStringLiteral("000123"), a, QStringLiteral("PV"),
                             QDate(2011, 5, 1));
    prueba::insertarRemision(db(), b + QStringLiteral("000200"), QStringLiteral("000200"), b, QStringLiteral("RD"),
                             QDate(2011, 6, 1));
    prueba::insertarRemision(db(), a + QStringLiteral("000300"), QStringLiteral("000300"), a, QStringLiteral("OK"),
                             QDate(2011, 8, 1));
    prueba::insertarTrabajoRecepcion(db(), a + QStringLiteral("000123"));
    prueba::insertarTrabajoRecepcion(db(), b + QStringLiteral("000200"));
    prueba::insertarTrabajoRecepcion(db(), a + QStringLiteral("000300"));

    const auto claves = [&](const AlcanceCarta &alcance) {
        ConstruirCartaControl(db(), QStringLiteral("ADMIN"), alcance);
        QStringList c;
        for (const QString &f : carta(QStringLiteral("ADMIN")))
            c << f.section(u'|', 0, 1);
        return c;
    };
    EXPECT_EQ(claves(AlcanceCarta::periodo(QDate(2011, 5, 1), QDate(2011, 6, 1))),
              (QStringList{a + QStringLiteral("000123|F001"), a + QStringLiteral("000123|F002"),
                           b + QStringLiteral("000200|F001"), b + QStringLiteral("000200|F002")}));
    EXPECT_EQ(claves(AlcanceCarta::periodo(QDate(2011, 5, 1), QDate(2011, 8, 1), b)),
              (QStringList{b + QStringLiteral("000200|F001"), b + QStringLiteral("000200|F002")}));
    EXPECT_TRUE(claves(AlcanceCarta::periodo(QDate(2011, 9, 1), QDate(2011, 12, 1))).isEmpty());
}

// A range of more remissions than one statement's bound values take: the
// letter is read in several statements and equals the one read in one.
TEST_P(CartaControl, RangoEnVariasSentencias)
{
    const QString a = QStringLiteral("123450000101");
    for (int i = 1; i <= 5; ++i) {
        const QString numero = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        prueba::insertarRemision(db(), a + numero, numero, a, QStringLiteral("OK"), QDate(2011, 5, 1));
        prueba::insertarTrabajoRecepcion(db(), a + numero);
    }
    const AlcanceCarta alcance = AlcanceCarta::periodo(QDate(2011, 5, 1), QDate(2011, 5, 1));
    const auto construir = [&](int valores, qint64 *sentencias) {
        const qint64 antes = db().sentenciasEjecutadas();
        const int filas = ConstruirCartaControl(db(), QStringLiteral("ADMIN"), alcance, valores);
        *sentencias = db().sentenciasEjecutadas() - antes;
        return filas;
    };
    ASSERT_EQ(ConstruirCartaControl(db(), QStringLiteral("ADMIN"), alcance), 10);
    const QStringList unaSentencia = carta(QStringLiteral("ADMIN"));
    qint64 enUna = 0;
    construir(0, &enUna);
    // The operator and six lists of two keys, then of one key.
    const struct
    {
        int valores;
        qint64 sentenciasMas;
    } casos[] = {{13, 2}, {7, 4}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valores);
        qint64 sentencias = 0;
        EXPECT_EQ(construir(c.valores, &sentencias), 10);
        EXPECT_EQ(sentencias - enUna, c.sentenciasMas);
        EXPECT_EQ(carta(QStringLiteral("ADMIN")), unaSentencia);
    }
}

// Years of remissions in the work tables outside the range: the letter of
// one month reads its own remissions' rows, not theirs (counted on the
// server, whose planner otherwise scans every stored remission), whether
// the month holds a few remissions or an office's hundreds, whose keys make
// a scan of a small work table look cheaper than their look-ups.
TEST_P(CartaControl, RangoLeeSoloSusRemisiones)
{
    const QString a = QStringLiteral("123450000101");
    prueba::insertarRemision(db(), a + QStringLiteral("000123"), QStringLiteral("000123"), a, QStringLiteral("OK"),
                             QDate(2011, 5, 1));
    prueba::insertarTrabajoRecepcion(db(), a + QStringLiteral("000123"));
    // A medicine and another service, so that every work table holds rows.
    EscritorTablasControl e(db(), a + QStringLiteral("000123"));
    e.InsertaValoresControl(QStringLiteral("AM"), QStringLiteral("F001,123450000101,CC,1001,,,,,,,,,,30"));
    e.InsertaValoresControl(QStringLiteral("AT"), QStringLiteral("F001,123450000101,CC,1001,,,,,,,70"));
    // Other remissions with their work rows, copies of that one under the
    // keys OTRA1, OTRA2...: the first ones received in the same month, the
    // next ones in the month after, the rest in later ones, each of those
    // with its rows many times over.
    const Dialect &d = db().dialecto();
    const int otras = 1000, delMes = 20, delSiguiente = 300, veces = 20;
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    const QString clave = d.concatenar({QStringLiteral("'OTRA'"), numero});
    qint64 filasRemision = 0;
    const std::pair<const char *, QMap<QString, QString>> copias[] = {
        {"Rips_Remision",
         {{QStringLiteral("remision"), clave},
          {QStringLiteral("cod_ips"), QStringLiteral("'OTRA'")},
          {QStringLiteral("cod_remision"), numero},
          {QStringLiteral("fecha_reporte"), QStringLiteral("CASE WHEN N.n <= %1 THEN T.Fecha_Reporte WHEN N.n <= %2 "
                                                           "THEN ? ELSE ? END")
                                                .arg(delMes)
                                                .arg(delMes + delSiguiente)}}},
        {"Rpt_RipsControl_Servicios_Facturados", {{QStringLiteral("remision"), clave}}},
        {"Rpt_RipsControl_Usuario", {{QStringLiteral("remision"), clave}}},
        {"Rpt_RipsControl_Consulta", {{QStringLiteral("remision"), clave}}},
        {"Rpt_RipsControl_Procedimiento", {{QStringLiteral("remision"), clave}}},
        {"Rpt_RipsControl_Medicamentos", {{QStringLiteral("remision"), clave}}},
        {"Rpt_RipsControl_Otros_Servicios", {{QStringLiteral("remision"), clave}}},
    };
    for (const auto &[t, reemplazos] : copias) {
        const QString tabla = QLatin1String(t);
        SqlQuery q(db(), d.limitar(QStringLiteral("SELECT * FROM ") + tabla, 1));
        q.exec();
        QStringList columnas, origen;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString c = q.record().fieldName(i);
            columnas << c;
            origen << reemplazos.value(c.toLower(), QStringLiteral("T.") + c);
        }
        q.terminar();
        const bool trabajo = tabla.startsWith(QStringLiteral("Rpt_"));
        if (trabajo)
            filasRemision += db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong();
        QVariantList valores;
        if (reemplazos.contains(QStringLiteral("fecha_reporte")))
            valores << d.valorFecha(QDate(2011, 6, 1)) << d.valorFecha(QDate(2012, 1, 1));
        db().ejecutar(QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1), "
                                     "M(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM M WHERE m < %2) INSERT INTO ")
                              .arg(otras)
                              .arg(trabajo ? veces : 1) +
                          tabla + u'(' + columnas.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                          origen.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla +
                          QStringLiteral(" T CROSS JOIN N CROSS JOIN M WHERE N.n > %1 OR M.m = 1")
                              .arg(delMes + delSiguiente),
                      valores);
        d.analizarTabla(db(), tabla);
    }

    const bool postgres = db().producto() == Producto::PostgreSQL;
    const auto leidas = [&] { return prueba::filasDevueltas(db(), {QStringLiteral("rpt\\_ripscontrol\\_%")}); };
    const auto fila = [&](const QString &remision) {
        return remision + QStringLiteral("|F002|CC|1002|ANA MARIA O'NEILL RUIZ|18000|25000|0|0|0");
    };
    const struct
    {
        QDate mes;
        int remisiones;
        QString primera, ultima, siguiente;
    } casos[] = {
        {QDate(2011, 5, 1), 1 + delMes, a + QStringLiteral("000123"), QStringLiteral("OTRA%1").arg(delMes),
         QStringLiteral("OTRA%1").arg(delMes + 1)},
        {QDate(2011, 6, 1), delSiguiente, QStringLiteral("OTRA%1").arg(delMes + 1),
         QStringLiteral("OTRA%1").arg(delMes + delSiguiente), QStringLiteral("OTRA%1").arg(delMes + delSiguiente + 1)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mes.toString(Qt::ISODate).toStdString());
        const qint64 antes = postgres ? leidas() : 0;
        EXPECT_EQ(ConstruirCartaControl(db(), QStringLiteral("ADMIN"), AlcanceCarta::periodo(c.mes, c.mes)),
                  2 * c.remisiones);
        const qint64 leidasAlConstruir = postgres ? leidas() - antes : 0;
        const QStringList filas = carta(QStringLiteral("ADMIN"));
        EXPECT_TRUE(filas.contains(fila(c.primera)));
        EXPECT_TRUE(filas.contains(fila(c.ultima)));
        EXPECT_FALSE(filas.contains(fila(c.siguiente)));
        EXPECT_TRUE(filas.contains(c.primera + QStringLiteral("|F001|CC|1001|JUAN  PEREZ GOMEZ|8500|0|15000|30|70")));
        // The month's remissions' rows, each read a few times; not the
        // other months' ones.
        if (postgres)
            EXPECT_LT(leidasAlConstruir, 3 * c.remisiones * filasRemision);
    }
}

NORVANE_EN_AMBOS_MOTORES(CartaControl);
