/*
 * Runs the saving, loading, listing and deleting of contracts against a real database. The fixture
 * fills the small catalogues, and contrato() builds a new contract in memory that most tests save
 * first. They then read the result back, either with plain SQL through fila, periodos and escalar
 * or through the loading functions, so that both the stored columns and the loaded contract are
 * checked. Some tests change or drop tables behind the program's back to imitate spending from
 * elsewhere or to force a failure half-way.
 */
#include "contracts/Contrato.h"
#include "contracts/ListasContrato.h"

#include "db/SqlQuery.h"

#include "BaseDePrueba.h"
#include "ContratoDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::contratos;
using namespace norvane::prueba;

namespace {

const QString kIps = QStringLiteral("50010000101");

class ContratoBD : public PruebaBD
{
protected:
    // The tests count whole tables, so rows other than their own would break the expected numbers.
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Estado)",
                 {kIps, QStringLiteral("HOSPITAL SAN JUAN"), QStringLiteral("AC")});
        // The catalogue must hold just codes 1 and 2: the movements view makes one column for each
        // funding type, and another test relies on code 9 being unknown.
        db().ejecutar(QStringLiteral("DELETE FROM Tipo_Recurso_Vinculado"));
        insertar("Tipo_Recurso_Vinculado (Cod_Tipo_Recurso, Nombre_Recurso)", {1, QStringLiteral("RENTAS")});
        insertar("Tipo_Recurso_Vinculado (Cod_Tipo_Recurso, Nombre_Recurso)", {2, QStringLiteral("SGP")});
        insertar("Clausula (Cod_Clausula, Nombre_Clausula, Tipo_Clausula)", {1, QStringLiteral("CALIDAD"), QStringLiteral("E")});
        insertar("Clausula (Cod_Clausula, Nombre_Clausula, Tipo_Clausula)", {2, QStringLiteral("OPORTUNIDAD"), QStringLiteral("E")});
        insertar("Clausula (Cod_Clausula, Nombre_Clausula, Tipo_Clausula)", {3, QStringLiteral("OTRA"), QStringLiteral("X")});
    }

    // The contract of the fixture: 15/01/2024 to 10/12/2024, funding 600,000
    // and 400,000.
    static Contrato contrato()
    {
        Contrato c = ContratoDePrueba(kIps);
        c.interventor = ClaveInterventor{1, 12};
        c.niveles = {true, false, true};
        c.valorTope = 90909;
        c.objeto = QStringLiteral("OBJETO");
        c.formaPago = QStringLiteral("MENSUAL");
        c.tipoRed = 1;
        // The two amounts add up to 1,000,000, which the tests expect as contract value. The cap
        // of 90909 set above is that sum over 11, rounded.
        c.financiacion = {FilaFinanciacion{1, QStringLiteral("RENTAS"), 600000.0},
                          FilaFinanciacion{2, QStringLiteral("SGP"), 400000.0}};
        c.clausulas = {2, 1};
        return c;
    }

    // Returns the columns of the first row in the order of the SELECT, so callers index by
    // position. The list is empty when no row matches; check its size before indexing.
    QVariantList fila(const QString &sql)
    {
        SqlQuery q(db(), sql);
        q.exec();
        QVariantList v;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i);
        return v;
    }

    QStringList periodos()
    {
        QStringList l;
        SqlQuery q(db(), QStringLiteral("SELECT Periodo, Estado FROM Rips_Remision_Control WHERE Cod_IPS = ? ORDER BY Periodo"));
        q.bind(kIps).exec();
        while (q.next()) {
            const QVariant p = q.value(0);
            // The period may arrive as a date or as text, depending on the engine. For text the
            // first 10 characters hold the ISO date, and a time after them is cut off.
            const QDate d = p.metaType().id() == QMetaType::QDate ? p.toDate() : QDate::fromString(p.toString().left(10), Qt::ISODate);
            l << d.toString(QStringLiteral("yyyy-MM")) + u' ' + q.value(1).toString();
        }
        return l;
    }
};

TEST_P(ContratoBD, ControlRIPSPorMes)
{
    struct Caso
    {
        QDate inicio, fin;
        int filas;
        const char *primero, *ultimo;
    };
    // One row is due for each calendar month touched, whatever the days: 20/11/2024 to 05/02/2025
    // gives 4, across the year end. A period that ends in a month before its start gives none.
    const Caso casos[] = {
        {QDate(2024, 1, 15), QDate(2024, 12, 10), 12, "2024-01 NR", "2024-12 NR"},
        {QDate(2024, 5, 2), QDate(2024, 5, 30), 1, "2024-05 NR", "2024-05 NR"},
        {QDate(2024, 11, 20), QDate(2025, 2, 5), 4, "2024-11 NR", "2025-02 NR"},
        {QDate(2024, 3, 10), QDate(2024, 2, 5), 0, "", ""},
    };
    for (const Caso &c : casos) {
        // Rows of the previous case must go, because months that already have one are skipped and
        // the count would be off.
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Control"));
        CrearControlRIPS(db(), kIps, c.inicio, c.fin);
        const QStringList p = periodos();
        ASSERT_EQ(p.size(), c.filas) << c.inicio.toString().toStdString();
        if (c.filas) {
            EXPECT_EQ(p.first(), QLatin1String(c.primero));
            EXPECT_EQ(p.last(), QLatin1String(c.ultimo));
        }
    }
    // An overlapping period adds only the months without a row.
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Control"));
    CrearControlRIPS(db(), kIps, QDate(2024, 1, 1), QDate(2024, 3, 31));
    // Marking the three months PR makes a rewrite visible: had the second call replaced March, it
    // would read NR again.
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Estado = 'PR', Remision = 'R1' WHERE Estado = 'NR'"));
    CrearControlRIPS(db(), kIps, QDate(2024, 3, 1), QDate(2024, 4, 30));
    EXPECT_EQ(periodos(), QStringList({"2024-01 PR", "2024-02 PR", "2024-03 PR", "2024-04 NR"}));
}

// The fixture contract saved new, then opened, its funding edited and two
// new amendments of 30 and 15 days added.
TEST_P(ContratoBD, NuevoLuegoEditadoConDosOtrosies)
{
    Contrato c = contrato();
    RegistrarContrato(db(), c);
    const QString llave = QStringLiteral("05001000010115");
    QVariantList h = fila(QStringLiteral("SELECT Estado, Comprobante_Pago, Cod_Institucion, Valor_Contrato, "
                                         "Total_Disponible, Aprox_Disponible, Nivel_Contrato, Tipo_Pago, Valor_Tope, "
                                         "Cod_Interventor, Tipo_Interventor, Tipo_Red_Prestadora FROM Contrato_Institucion_V "
                                         "WHERE Num_Contrato = '05001000010115'"));
    // Stops here if the header was not found under the padded key, since the indexes below would
    // run past an empty list.
    ASSERT_EQ(h.size(), 12);
    EXPECT_EQ(h[0].toString(), QStringLiteral("AC"));
    // The stored count is the difference of months, 12 - 1 = 11, although the contract touches 12
    // months and gets 12 control rows.
    EXPECT_EQ(h[1].toInt(), 11);
    EXPECT_EQ(h[2].toString(), kIps);
    // On a new contract the value and both balances start equal, at the sum of the funding.
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(h[i].toDouble(), 1000000) << i;
    // First and third level ticked give code 4.
    EXPECT_EQ(h[6].toString(), QStringLiteral("4"));
    EXPECT_EQ(h[7].toInt(), 1);
    EXPECT_EQ(h[8].toDouble(), 90909);
    EXPECT_EQ(h[9].toLongLong(), 12);
    EXPECT_EQ(h[10].toInt(), 1);
    EXPECT_EQ(h[11].toInt(), 1);
    EXPECT_EQ(periodos().size(), 12);

    // Spent part of the balance elsewhere: the save keeps it spent.
    db().ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Total_Disponible = 700000, Aprox_Disponible = 650000"));
    std::optional<Contrato> cargado = TraerContrato(db(), kIps, QStringLiteral("15"));
    ASSERT_TRUE(cargado);
    // The value as stored at load time; the next save needs it to tell by how much the contract
    // has grown.
    EXPECT_EQ(cargado->valorGuardado, 1000000.0);
    EXPECT_EQ(cargado->niveles, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(cargado->clausulas.size(), 2);
    ASSERT_EQ(cargado->financiacion.size(), 2);
    EXPECT_EQ(cargado->interventor, (ClaveInterventor{1, 12}));
    EXPECT_EQ(cargado->fin, QDate(2024, 12, 10));

    // The funding rises to 600,000 + 450,000 = 1,050,000, and the first amendment adds 100,000,
    // which makes the 1,150,000 expected below. The second one adds days and no value.
    cargado->financiacion[1].valor = 450000.0;
    cargado->modificaciones = {
        Modificacion{QDate(2024, 6, 1), QStringLiteral("1"), QStringLiteral("30"), 100000.0, QString()},
        Modificacion{QDate(2024, 7, 1), QStringLiteral("2"), QStringLiteral("15"), std::nullopt, QStringLiteral("PRÓRROGA")}};
    RegistrarContrato(db(), *cargado);
    h = fila(QStringLiteral("SELECT Valor_Contrato, Total_Disponible, Aprox_Disponible, Fecha_Final, Comprobante_Pago "
                            "FROM Contrato_Institucion_V"));
    EXPECT_EQ(h[0].toDouble(), 1150000);
    // The balances move by the growth of the contract, 1,150,000 - 1,000,000 = 150,000, and are
    // not reset to its value: 700,000 becomes 850,000 and 650,000 becomes 800,000.
    EXPECT_EQ(h[1].toDouble(), 850000);
    EXPECT_EQ(h[2].toDouble(), 800000);
    // The days of both amendments are added to the end date: 10/12/2024 plus 30 + 15 = 45 days is
    // 24/01/2025. The payment count stays at 11 although the end has moved.
    EXPECT_EQ(TraerContrato(db(), kIps, QStringLiteral("15"))->fin, QDate(2025, 1, 24));
    EXPECT_EQ(h[4].toInt(), 11);
    EXPECT_EQ(periodos().size(), 12) << "a stored contract creates no control rows";

    // Saved again unchanged: stored amendments move nothing.
    Contrato otra = *TraerContrato(db(), kIps, QStringLiteral("15"));
    ASSERT_EQ(otra.modificaciones.size(), 2);
    RegistrarContrato(db(), otra);
    h = fila(QStringLiteral("SELECT Valor_Contrato, Total_Disponible, Fecha_Final FROM Contrato_Institucion_V"));
    EXPECT_EQ(h[0].toDouble(), 1150000);
    EXPECT_EQ(h[1].toDouble(), 850000);
    EXPECT_EQ(TraerContrato(db(), kIps, QStringLiteral("15"))->fin, QDate(2025, 1, 24));
    // Saving twice must leave two amendment rows, not four.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Modificacion_Contrato_IPS WHERE Num_Contrato = ?"), {llave})
                  .toInt(),
              2);
}

// A funding type the catalogue no longer lists survives load and save.
TEST_P(ContratoBD, FuenteDesconocidaSeConserva)
{
    Contrato c = contrato();
    c.financiacion << FilaFinanciacion{9, QString(), 5000.0};
    RegistrarContrato(db(), c);
    const auto cargado = TraerContrato(db(), kIps, QStringLiteral("15"));
    ASSERT_EQ(cargado->financiacion.size(), 3);
    // The missing name is replaced by a text built from the code. Saving the loaded contract again
    // must still write the amount under code 9.
    EXPECT_EQ(cargado->financiacion.last().nombre, QStringLiteral("(código 9)"));
    RegistrarContrato(db(), *cargado);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Valor_Recurso FROM Contrato_V_Financiacion WHERE Cod_Tipo_Recurso = 9"))
                  .toDouble(),
              5000);
}

// A failed save keeps nothing: no header, no control rows.
TEST_P(ContratoBD, GuardadoFallidoNoDejaNada)
{
    // The contract carries two clauses, so its save needs this table and throws. The counts below
    // show that the rest of the save was undone with it.
    db().ejecutar(QStringLiteral("DROP TABLE Clausula_Contrato"));
    EXPECT_THROW(RegistrarContrato(db(), contrato()), DbError);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Contrato_Institucion_V")).toInt(), 0);
    EXPECT_TRUE(periodos().isEmpty());
}

TEST_P(ContratoBD, EliminarTodoONada)
{
    RegistrarContrato(db(), contrato());
    const QString llave = QStringLiteral("05001000010115");
    insertar("Movimiento_Contrato_IPS (Num_Contrato, Mes_Movimiento)", {llave, 1});
    insertar("Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups, Tipo_Tarifa, Valor_Tarifa)",
             {llave, QStringLiteral("0999"), QStringLiteral("890201"), QStringLiteral("S"), 1000});
    // Filled from outside the program: the deletion leaves them.
    insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento)", {llave, 1});
    insertar("Contrato_V_Paquete (Num_Contrato, Num_Paquete)", {llave, 7});
    // A child table that cannot be emptied: nothing is deleted.
    db().ejecutar(QStringLiteral("ALTER TABLE Movimiento_Contrato_IPS RENAME TO Movimiento_Aparte"));
    // Funding and header must still be there after the exception, with 2 rows and 1 row, which
    // shows that the deletion runs as one unit.
    EXPECT_THROW(EliminarContrato(db(), llave), DbError);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Contrato_V_Financiacion")).toInt(), 2);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Contrato_Institucion_V")).toInt(), 1);
    db().ejecutar(QStringLiteral("ALTER TABLE Movimiento_Aparte RENAME TO Movimiento_Contrato_IPS"));

    EXPECT_TRUE(EliminarContrato(db(), llave));
    for (const char *t : {"Contrato_V_Financiacion", "Clausula_Contrato", "Movimiento_Contrato_IPS",
                          "Portafolio_Servicios_V", "Contrato_Institucion_V"})
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 0) << t;
    for (const char *t : {"Movimiento_Financiacion_IPS", "Contrato_V_Paquete"})
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 1) << t;
    EXPECT_EQ(periodos().size(), 12) << "the monthly rows stay";
    // The result tells whether there was a contract to delete, so a second call on the same key
    // returns false.
    EXPECT_FALSE(EliminarContrato(db(), llave));
}

TEST_P(ContratoBD, NumeroConEspaciosEsElMismo)
{
    RegistrarContrato(db(), contrato());
    QString nombre;
    // False means the number is taken, and the name of the institution comes back through the
    // pointer. The spaces are trimmed before the comparison, so " 15 " finds contract 15, while 16
    // is free.
    EXPECT_FALSE(VerificaContrato(db(), kIps, QStringLiteral(" 15 "), &nombre));
    EXPECT_EQ(nombre, QStringLiteral("HOSPITAL SAN JUAN"));
    EXPECT_TRUE(VerificaContrato(db(), kIps, QStringLiteral("16")));
    EXPECT_EQ(NumerosDeContrato(db(), kIps), QStringList{QStringLiteral("15")});
}

// Auditors no operator is linked to are listed, after the linked ones.
TEST_P(ContratoBD, AuditoresSinOperadorAlFinal)
{
    insertar("Usuario (Cod_Usuario, Estado_Usuario)", {QStringLiteral("U1"), 0});
    insertar("Usuario (Cod_Usuario, Estado_Usuario)", {QStringLiteral("U2"), 1});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor, Cod_Usuario)", {12, 0, QStringLiteral("ANA"), QStringLiteral("U1")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor, Cod_Usuario)", {12, 1, QStringLiteral("LUIS"), QStringLiteral("U2")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {5, 1, QStringLiteral("ABEL")});
    QStringList nombres;
    for (const EntradaInterventor &e : CargaInterventor(db()))
        nombres << e.nombre + u' ' + QString::number(e.clave.tipo) + u' ' + QString::number(e.clave.codigo);
    // Code 12 appears twice because an auditor is identified by type and code together. ABEL comes
    // last despite his lower code, as his row names no operator. The user states 0 and 1 are both
    // listed.
    EXPECT_EQ(nombres, QStringList({"ANA 0 12", "LUIS 1 12", "ABEL 1 5"}));
}

TEST_P(ContratoBD, MovimientosYRadicados)
{
    const QString llave = QStringLiteral("05001000010115");
    // Months go in as 3, 1, 2 so that the view has to sort them.
    for (int mes : {3, 1, 2})
        insertar("Movimiento_Contrato_IPS (Num_Contrato, Mes_Movimiento, Valor_Facturado, Porcentaje_Glosas)", {llave, mes, 1000 * mes, 2.5});
    // Two rows of the same month and type must be added up, 100 + 50 = 150. Type 8 is not in the
    // catalogue and gets no column.
    insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso)", {llave, 1, 2, 100});
    insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso)", {llave, 1, 2, 50});
    insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso)", {llave, 1, 1, 30});
    insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso)", {llave, 1, 8, 99});
    const VistaMovimientos m = CargarMovimientos(db(), llave);
    // 12 fixed columns, one for each of the two funding types, and two closing ones make 16.
    ASSERT_EQ(m.encabezados.size(), 16);
    EXPECT_EQ(m.encabezados.mid(12), QStringList({"RENTAS", "SGP", "Valor Ejecución", "Porcentaje"}));
    ASSERT_EQ(m.filas.size(), 3);
    EXPECT_EQ(m.filas[0][0], QStringLiteral("1"));
    EXPECT_EQ(m.filas[2][1], QStringLiteral("$ 3.000,00"));
    EXPECT_EQ(m.filas[0][6], QStringLiteral("2.5"));
    EXPECT_EQ(m.filas[0][12], QStringLiteral("$ 30,00"));
    EXPECT_EQ(m.filas[0][13], QStringLiteral("$ 150,00"));
    // A month without funding shows a zero amount, whereas a column left null in the movement
    // itself, as in the next check, shows empty text.
    EXPECT_EQ(m.filas[1][13], QStringLiteral("$ 0,00"));
    EXPECT_TRUE(m.filas[0][14].isEmpty());

    EXPECT_FALSE(CargarRadicados(db(), llave).total);
    insertar("Contrato_V_Paquete (Num_Contrato, Num_Paquete, Periodo, Valor_Paquete)",
             {llave, 2, db().dialecto().valorFecha(QDate(2024, 3, 1)), 250000.5});
    // Package 1 goes in after package 2 yet comes first in the view. It has no amount, so its cell
    // is empty and the total stays at that of package 2.
    insertar("Contrato_V_Paquete (Num_Contrato, Num_Paquete)", {llave, 1});
    const VistaRadicados r = CargarRadicados(db(), llave);
    ASSERT_EQ(r.filas.size(), 2);
    EXPECT_EQ(r.filas[1][1], QStringLiteral("marzo-2024"));
    EXPECT_TRUE(r.filas[0][3].isEmpty());
    EXPECT_EQ(r.total, 250000.5);
}

// The TEST_P cases above run only through this instantiation of the fixture.
NORVANE_EN_AMBOS_MOTORES(ContratoBD);

} // namespace
