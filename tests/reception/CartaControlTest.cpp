#include "reception/CartaControl.h"
#include "reception/TablasControl.h"

#include "DatosRecepcion.h"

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

NORVANE_EN_AMBOS_MOTORES(CartaControl);
