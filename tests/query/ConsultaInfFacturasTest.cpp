#include "query/ConsultaInfFacturas.h"

#include "DatosConsulta.h"

#include <QRegularExpression>

#include <algorithm>

using namespace norvane;
using namespace norvane::consulta;

using namespace norvane::prueba;

namespace {

using ConsultaInfFacturasTest = PruebaConsulta;

TEST_P(ConsultaInfFacturasTest, TodosLosRegistrosDeLaPersona)
{
    const ResultadoConsulta r = consultar(s("1001"));
    ASSERT_TRUE(r.encontrado);
    const auto &c = r.celdas;

    struct Caso
    {
        Grilla grilla;
        int filas;
    };
    // The consultation and the other service come once per stored row of
    // their invoice; the medicine of an unknown institution is left out.
    const Caso casos[] = {{Grilla::Usuario, 2},  {Grilla::Consulta, 2}, {Grilla::Procedimiento, 1},
                          {Grilla::Medicamentos, 0}, {Grilla::Urgencia, 1}, {Grilla::Hospitalizacion, 0},
                          {Grilla::Nacido, 0},   {Grilla::Servicios, 2}, {Grilla::Factura, 3}};
    for (const Caso &k : casos)
        EXPECT_EQ(c[int(k.grilla)].size(), k.filas) << disenoGrilla(k.grilla).nombre.toStdString();

    EXPECT_EQ(columna(c[int(Grilla::Consulta)], 0), (QStringList{s("R1"), s("R1")}));
    EXPECT_EQ(c[int(Grilla::Consulta)][0].value(15), s("$ 25.000,00"));
    const QStringList proc = c[int(Grilla::Procedimiento)].value(0);
    EXPECT_EQ(proc.value(5), s("05/03/2024"));
    EXPECT_EQ(proc.value(14), s("1"));
    EXPECT_EQ(proc.value(15), QString());  // null amount: empty cell
    const QStringList urg = c[int(Grilla::Urgencia)].value(0);
    EXPECT_EQ(urg.value(6), s("14:35"));
    EXPECT_EQ(urg.value(17), s("18:05"));
    EXPECT_EQ(urg.value(5), QString());

    // Each invoice once, F3 with the name stored on it.
    QList<QStringList> facturas = c[int(Grilla::Factura)];
    std::sort(facturas.begin(), facturas.end(), [](const QStringList &a, const QStringList &b) { return a[5] < b[5]; });
    EXPECT_EQ(columna(facturas, 5), (QStringList{s("F1"), s("F2"), s("F3")}));
    EXPECT_EQ(columna(facturas, 0), (QStringList{s("R1"), s("R2"), s("R2")}));
    EXPECT_EQ(facturas[2].value(2), s("IPS NUEVE"));
    EXPECT_EQ(facturas[2].value(6), s("05/03/2024"));
    EXPECT_EQ(columna(facturas, 14), (QStringList{s("$ 0,00"), QString(), s("$ 1.500,50")}));

    // Combos: first met first; IPS1 keeps the name of Institucion, not the
    // one stored on its invoice.
    EXPECT_EQ(r.listas.entradasRemision(), (QStringList{s("Todos"), s("R1"), s("R2")}));
    EXPECT_EQ(r.listas.entradasFactura(), (QStringList{s("Todos"), s("F1"), s("F2"), s("F3")}));
    EXPECT_EQ(r.listas.entradasIps(), (QStringList{s("Todos"), s("IPS UNO"), s("IPS DOS"), s("IPS NUEVE")}));
    EXPECT_EQ(r.listas.codigosIps(), (QStringList{s("0"), kIps1, kIps2, kIps9}));
}

// Every date cell of every tab reads dd/MM/yyyy, whatever the engine hands
// back (a date value on PostgreSQL, text on SQLite).
TEST_P(ConsultaInfFacturasTest, UnaSolaFormaDeFechaEnTodasLasPestanas)
{
    const ResultadoConsulta r = consultar(s("1001"));
    ASSERT_TRUE(r.encontrado);
    EXPECT_EQ(r.celdas[int(Grilla::Consulta)].value(0).value(5).toStdString(), "11/10/2021");
    const QRegularExpression ddmmaaaa(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    int fechas = 0;
    for (int g = 0; g < kNumGrillas; ++g) {
        const DisenoGrilla &d = disenoGrilla(Grilla(g));
        for (int col = 0; col < d.columnas.size(); ++col) {
            if (!d.columnas[col].titulo.startsWith(QLatin1String("Fecha")))
                continue;
            EXPECT_EQ(d.columnas[col].formato, Formato::Fecha) << d.nombre.toStdString() << " " << col;
            for (const QStringList &fila : r.celdas[g]) {
                const QString celda = fila.value(col);
                if (celda.isEmpty())
                    continue;
                ++fechas;
                EXPECT_TRUE(ddmmaaaa.match(celda).hasMatch())
                    << d.nombre.toStdString() << " " << d.columnas[col].titulo.toStdString() << ": "
                    << celda.toStdString();
            }
        }
    }
    EXPECT_GE(fechas, 5);
}

TEST_P(ConsultaInfFacturasTest, LaMadreVeSusRecienNacidos)
{
    const ResultadoConsulta r = consultar(s("2002"));
    ASSERT_TRUE(r.encontrado);
    // Once per stored row of its invoice, under the record's own remission.
    EXPECT_EQ(columna(r.celdas[int(Grilla::Nacido)], 0), (QStringList{s("R1"), s("R1")}));
    ASSERT_EQ(r.celdas[int(Grilla::Factura)].size(), 1);
    EXPECT_EQ(r.celdas[int(Grilla::Factura)][0].value(5), s("F1"));
    EXPECT_EQ(r.celdas[int(Grilla::Consulta)].size(), 0);
}

TEST_P(ConsultaInfFacturasTest, SinFilaDeUsuarioNoHayConsulta)
{
    struct Caso
    {
        const char *num;
        const char *tipo;
    };
    // 3003 has a consultation but no user row; blanks and quotes are part of
    // the number searched, never of the statement.
    const Caso casos[] = {{"3003", "CC"}, {"1001", "TI"}, {" 1001", "CC"}, {"1001 ", "CC"},
                          {"1001' OR '1'='1", "CC"}, {"", ""}};
    for (const Caso &k : casos) {
        const ResultadoConsulta r = consultar(s(k.num), s(k.tipo));
        EXPECT_FALSE(r.encontrado) << k.num;
        for (const auto &g : r.celdas)
            EXPECT_TRUE(g.isEmpty()) << k.num;
        EXPECT_TRUE(r.listas.entradasRemision().isEmpty()) << k.num;
    }
}

// The users and invoices a validate-only run left marked "V" are no stored
// records: they add no row, and a person with only such a user row is not
// found.
TEST_P(ConsultaInfFacturasTest, LasFilasDeUnaValidacionNoCuentan)
{
    const ResultadoConsulta antes = consultar(s("1001"));
    const char *usuario = "Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Primer_Apellido, Tipo_RIPS)";
    insertar(usuario, {s("R1"), kCC, s("1001"), s("PEREZ"), s("V")});
    insertar(usuario, {s("R1"), kCC, s("3003"), s("DIAZ"), s("V")});
    insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Nombre_IPS, Num_Factura, Fecha_Factura, Copago, Tipo_RIPS)",
             {s("R1"), kIps1, s("CLINICA UNO"), s("F1"), db().dialecto().valorFecha(QDate(2024, 3, 5)), 0.0, s("V")});
    const ResultadoConsulta despues = consultar(s("1001"));
    ASSERT_TRUE(despues.encontrado);
    for (int g = 0; g < int(despues.celdas.size()); ++g)
        EXPECT_EQ(despues.celdas[g], antes.celdas[g]) << disenoGrilla(Grilla(g)).nombre.toStdString();
    EXPECT_FALSE(consultar(s("3003")).encontrado);
}

TEST_P(ConsultaInfFacturasTest, UnaSeccionQueFallaNoDetieneLaConsulta)
{
    db().ejecutar(s("DROP TABLE Rips_Urgencia"));
    const ResultadoConsulta r = consultar(s("1001"));
    ASSERT_TRUE(r.encontrado);
    EXPECT_TRUE(r.celdas[int(Grilla::Urgencia)].isEmpty());
    EXPECT_TRUE(r.celdas[int(Grilla::Factura)].isEmpty());  // its union reads the dropped table
    EXPECT_EQ(r.celdas[int(Grilla::Servicios)].size(), 2);
    EXPECT_EQ(r.listas.entradasIps(), (QStringList{s("Todos"), s("IPS UNO"), s("IPS DOS")}));

    db().ejecutar(s("DROP TABLE Rips_Usuario"));
    EXPECT_FALSE(consultar(s("1001")).encontrado);
}

TEST_P(ConsultaInfFacturasTest, TiposDeDocumento)
{
    const QList<ParIps> tipos = tiposDocumento(db());
    ASSERT_FALSE(tipos.isEmpty());
    EXPECT_TRUE(std::any_of(tipos.begin(), tipos.end(), [](const ParIps &t) { return t.codigo == kCC; }));
}

NORVANE_EN_AMBOS_MOTORES(ConsultaInfFacturasTest);

} // namespace
