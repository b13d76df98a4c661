#include "ComunReporte.h"
#include "FixtureIndicadores.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/ReportesFrecuencia.h"
#include "reports/health/ReportesIndicadores.h"
#include "reports/health/TablasIndicadores.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

using Clave = QList<std::pair<const char *, QString>>;

class ReportesIndicadores : public PruebaIndicadores
{
protected:
    // A field of the first data row of a slot whose fields hold the values.
    QVariant valor(int ranura, const Clave &clave, const char *campo)
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        for (int f = 0; f < d.numeroFilas(); ++f) {
            bool igual = true;
            for (const auto &[c, v] : clave) {
                const int i = d.indiceCampo(QString::fromLatin1(c));
                if (i < 0) {
                    ADD_FAILURE() << "sin campo " << c;
                    return {};
                }
                igual = igual && d.valor(f, i).toString() == v;
            }
            if (igual)
                return d.valor(f, d.indiceCampo(QString::fromLatin1(campo)));
        }
        return {};
    }

    // The sum of a field over the group of a level whose first row holds the value.
    double sumaGrupo(int ranura, int nivel, const char *campoGrupo, const QString &valorGrupo, const char *campo)
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        const int g = d.indiceCampo(QString::fromLatin1(campoGrupo));
        const int k = d.agregado(d.indiceCampo(QString::fromLatin1(campo)));
        for (const reporte::SegmentoGrupo &s : d.grupos(nivel))
            if (d.valor(s.inicio, g).toString() == valorGrupo)
                return s.acumulados.at(k).suma;
        ADD_FAILURE() << "sin grupo " << valorGrupo.toStdString();
        return -1;
    }

    int filasIndicador(const QString &operador, int codigo)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Indicadores WHERE Cod_Usuario = ? AND Cod_Reporte = ?"),
                            {operador, codigo})
            .toInt();
    }
    qint64 sumaIndicador(const char *columna, int codigo, const QString &where = QString())
    {
        return db().escalar(QStringLiteral("SELECT SUM(%1) FROM Rpt_Rips_Indicadores WHERE Cod_Usuario = ? AND Cod_Reporte = ? %2")
                                .arg(QString::fromLatin1(columna), where),
                            {kOperador, codigo})
            .toLongLong();
    }
    int filasConteo() { return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Concentracion")).toInt(); }

    void sinFallas() { EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString(); }
};

TEST_P(ReportesIndicadores, IncidenciaUnaFilaPorGrupoYTotalesDelOperador)
{
    ASSERT_TRUE(RptIndIncidencia(contexto()));
    EXPECT_EQ(visores, 1);
    sinFallas();
    // Type 2 only; one row per group whatever the dates (two consultations
    // of the person of 40 years); the person of two remissions counts once in
    // each, with the age of that remission.
    EXPECT_EQ(filasIndicador(kOperador, kCodigoIncidencia), 6);
    EXPECT_EQ(sumaIndicador("Numerador", 1), 7);
    EXPECT_EQ(sumaIndicador("Numerador", 1, QStringLiteral("AND Edad = 40")), 2);
    EXPECT_EQ(sumaIndicador("Numerador", 1, QStringLiteral("AND Edad = 31")), 1);
    // Populations of 2024: the municipality, its regional and the department
    // of the installation (Bucaramanga's population is not in it).
    EXPECT_EQ(sumaIndicador("Poblacion", 1, QStringLiteral("AND Cod_Municipio = '05002'")), 1000); // two rows of 500
    EXPECT_EQ(sumaIndicador("TotalReg", 1, QStringLiteral("AND Cod_Municipio = '05088'")), 300);
    EXPECT_EQ(sumaIndicador("TotalReg", 1, QStringLiteral("AND Cod_Municipio = '05001'")), 3 * 1500);
    EXPECT_EQ(sumaIndicador("TotalDepto", 1), 6 * 1800);
    // Another operator's rows and totals stay as they were.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(TotalReg + TotalDepto + Numerador) FROM Rpt_Rips_Indicadores "
                                          "WHERE Cod_Usuario = ?"),
                           {kOtroOperador})
                  .toInt(),
              2 * (77 + 77 + 9));

    const QString formula = QStringLiteral("{Rpt_Rips_Indicadores.Cod_Usuario} = 'OPA' AND {Rpt_Rips_Indicadores.Cod_Reporte} = 1");
    for (int n : {1, 2}) {
        reporte::ReporteCargado &r = control->reporte(n);
        ASSERT_TRUE(r.abierto());
        EXPECT_EQ(r.formulaSeleccion(), formula);
        EXPECT_EQ(r.campoFormula(QStringLiteral("@Titulo")), QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"));
    }
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("prop_Incidencia"));
    EXPECT_EQ(control->reporte(1).titulo(),
              QStringLiteral("Proporción de Incidenica de Evento Específico de Interés En Salud Pública (CIE 9A)"));
    EXPECT_EQ(control->reporte(2).plantilla()->nombre, QStringLiteral("prop_IncidenciaCIE10"));
    EXPECT_EQ(control->textoBoton(0), QStringLiteral("CIE 9A"));
    EXPECT_EQ(control->textoBoton(1), QStringLiteral("CIE 10"));

    // CIE 10: Medellín's A000 cases over its population, the regional's and
    // the department's; the other operator's rows are not in it.
    const Clave medellinA000{{"Rpt_Rips_Indicadores.Cod_Municipio", QStringLiteral("05001")},
                             {"Rpt_Rips_Indicadores.Cod_Dx", QStringLiteral("A000")}};
    EXPECT_EQ(valor(2, medellinA000, "Numerador").toInt(), 4);
    EXPECT_EQ(valor(2, medellinA000, "Poblacion").toInt(), 1000);
    EXPECT_EQ(valor(2, medellinA000, "TotalReg").toInt(), 1500);
    EXPECT_EQ(control->reporte(2).documento().datos().numeroFilas(), 4);
    const QStringList cie10 = textos(2, QStringLiteral("indicador_incidencia_cie10.pdf"));
    // 4 cases in 1,000 inhabitants: 400 per 100,000; 4 in 1,500: 266.7.
    EXPECT_TRUE(enOrden(cie10, {QStringLiteral("Municipio: MEDELLÍN (05001)   ·   Población: 1.000"), QStringLiteral("A000"),
                                QStringLiteral("400,0"), QStringLiteral("266,7"), QStringLiteral("222,2")}))
        << cie10.join(u'|').toStdString();
    // CIE 9A: the codes by chapter; chapter 1 of Medellín holds its 4 cases.
    EXPECT_EQ(sumaGrupo(1, 1, "Rpt_Rips_Indicadores.Cod_Municipio", QStringLiteral("05001"), "Numerador"), 4.0);
    const QStringList cie9 = textos(1, QStringLiteral("indicador_incidencia_cie9.pdf"));
    EXPECT_TRUE(enOrden(cie9, {QStringLiteral("Ciertas enfermedades infecciosas y parasitarias"), QStringLiteral("Total del departamento")},
                        true))
        << cie9.join(u'|').toStdString();
}

TEST_P(ReportesIndicadores, PrevalenciaTiposDosYTresConTerritorioSoloEnLaFormula)
{
    contexto().filtros.municipio = 5001;
    contexto().filtros.diagnosticoElegido = true;
    contexto().form.ListaDiagnosticos = {QStringLiteral("J189")};
    ASSERT_TRUE(RptIndPrevalencia(contexto()));
    sinFallas();
    EXPECT_EQ(sumaIndicador("Numerador", 2), 9);
    EXPECT_EQ(sumaIndicador("Numerador", 2, QStringLiteral("AND Cod_Dx = 'E440' AND Tipo_Edad = 3")), 1);
    // The municipality restricts the formulas, not the count; the diagnosis
    // only the CIE 10 edition.
    EXPECT_GT(sumaIndicador("Numerador", 2, QStringLiteral("AND Cod_Municipio <> '05001'")), 0);
    const QString base = QStringLiteral("{Rpt_Rips_Indicadores.Cod_Usuario} = 'OPA' AND {Rpt_Rips_Indicadores.Cod_Reporte} = 2 "
                                        "AND  {Municipio.Cod_Municipio} = '05001'");
    EXPECT_EQ(control->reporte(1).formulaSeleccion(), base);
    EXPECT_EQ(control->reporte(2).formulaSeleccion(), base + QStringLiteral(" AND {Diagnostico.Cod_Dx} = 'J189'"));
    EXPECT_EQ(control->reporte(2).documento().datos().numeroFilas(), 1);
    EXPECT_EQ(valor(2, {{"Rpt_Rips_Indicadores.Cod_Dx", QStringLiteral("J189")}}, "Numerador").toInt(), 1);
    EXPECT_EQ(sumaGrupo(1, 0, "Municipio.Num_Regional", QStringLiteral("1"), "Numerador"), 5.0);
    textos(1, QStringLiteral("indicador_prevalencia_cie9.pdf"));
    textos(2, QStringLiteral("indicador_prevalencia_cie10.pdf"));
    // A run of one indicator leaves the other's rows.
    ASSERT_TRUE(RptIndIncidencia(contexto()));
    EXPECT_EQ(filasIndicador(kOperador, kCodigoPrevalencia), 8);
    // The incidence count keeps to the municipality.
    EXPECT_EQ(sumaIndicador("Numerador", 1, QStringLiteral("AND Cod_Municipio <> '05001'")), 0);
}

TEST_P(ReportesIndicadores, PoblacionDelAnoFinalYLugaresSinPoblacion)
{
    contexto().form.FechaInicioReporte = QDate(2024, 6, 1);
    contexto().form.FechaFinReporte = QDate(2025, 3, 31);
    ASSERT_TRUE(RptIndIncidencia(contexto()));
    // The two consultations of the second remission's person (2024 and 2025).
    EXPECT_EQ(sumaIndicador("Numerador", 1, QStringLiteral("AND Edad = 31")), 2);
    EXPECT_EQ(sumaIndicador("Poblacion", 1, QStringLiteral("AND Cod_Municipio = '05001'")), 2 * 2000);
    EXPECT_EQ(sumaIndicador("TotalReg", 1, QStringLiteral("AND Cod_Municipio = '05001'")), 2 * 2600);
    // Bello has no population for 2025, nor has its regional.
    EXPECT_EQ(sumaIndicador("Poblacion", 1, QStringLiteral("AND Cod_Municipio = '05088'")), 0);
    EXPECT_EQ(sumaIndicador("TotalReg", 1, QStringLiteral("AND Cod_Municipio = '05088'")), 0);
    EXPECT_EQ(sumaIndicador("TotalDepto", 1, QStringLiteral("AND Cod_Municipio = '05088'")), 2600);
    const QStringList t = textos(2, QStringLiteral("indicador_incidencia_2025.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("Municipio: BELLO (05088)   ·   Población: 0"), QStringLiteral("Sin población"),
                            QStringLiteral("Sin población")}))
        << t.join(u'|').toStdString();
    EXPECT_EQ(ConsultaPoblacion(db(), QString(), QString()), 1000 + 2000 + 500 + 600 + 300 + 20000);
    EXPECT_EQ(ConsultaPoblacion(db(), QStringLiteral("05"), QStringLiteral("2024")), 1800);
}

// The department of a row is that of its own municipality, whatever the
// installation's setting says (or when it says nothing).
TEST_P(ReportesIndicadores, DepartamentoDeCadaFila)
{
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {QStringLiteral("680010000401"), QStringLiteral("IPS SANTANDER"), QStringLiteral("68001"), QStringLiteral("AC")});
    insertar("Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, "
             "Cod_Dx_Principal, Tipo_Dx_Principal)",
             {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("5"),
              QStringLiteral("680010000401"), db().dialecto().valorFecha(QDate(2024, 4, 4)), QStringLiteral("A000"), 2});
    for (const char *instalacion : {"05001", "", "68001"}) {
        SCOPED_TRACE(instalacion);
        contexto().municipioUso = QString::fromLatin1(instalacion);
        for (int codigo : {kCodigoIncidencia, kCodigoPrevalencia}) {
            ASSERT_TRUE(codigo == kCodigoIncidencia ? RptIndIncidencia(contexto()) : RptIndPrevalencia(contexto()));
            // 2024: Antioquia 1,000 + 500 + 300; Santander 10,000.
            const auto filas = [&](const char *condicion) {
                return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Indicadores WHERE Cod_Usuario = ? AND "
                                                   "Cod_Reporte = ? AND ") + QString::fromLatin1(condicion),
                                    {kOperador, codigo})
                    .toInt();
            };
            EXPECT_EQ(filas("SUBSTR(Cod_Municipio, 1, 2) = '05' AND TotalDepto <> 1800"), 0);
            EXPECT_GT(filas("SUBSTR(Cod_Municipio, 1, 2) = '05'"), 0);
            EXPECT_EQ(filas("Cod_Municipio = '68001' AND TotalDepto = 10000"), 1);
        }
    }
    const QStringList t = textos(2, QStringLiteral("indicador_prevalencia_departamentos.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("Municipio: BUCARAMANGA (68001)   ·   Población: 10.000"), QStringLiteral("A000"),
                            QStringLiteral("10,0"), QStringLiteral("Sin población"), QStringLiteral("10,0")}))
        << t.join(u'|').toStdString();
}

// The summary of one department is its own; over several it divides by the
// sum of their populations and says so.
TEST_P(ReportesIndicadores, ResumenDeUnoOVariosDepartamentos)
{
    struct Caso
    {
        bool santander;
        QString rotulo;
        QStringList cifras; // cases and rate before the label
    };
    // Antioquia: 7 cases in 1,800 inhabitants; with Bucaramanga's case,
    // 8 in 1,800 + 10,000.
    const QList<Caso> casos{
        {false, QStringLiteral("Total del departamento   ·   Población del departamento: 1.800"),
         {QStringLiteral("7"), QStringLiteral("388,9")}},
        {true, QStringLiteral("Total de los departamentos   ·   Población de los departamentos: 11.800"),
         {QStringLiteral("8"), QStringLiteral("67,8")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.santander);
        if (c.santander) {
            insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
                     {QStringLiteral("680010000401"), QStringLiteral("IPS SANTANDER"), QStringLiteral("68001"),
                      QStringLiteral("AC")});
            insertar("Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, "
                     "Cod_Dx_Principal, Tipo_Dx_Principal)",
                     {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("5"),
                      QStringLiteral("680010000401"), db().dialecto().valorFecha(QDate(2024, 4, 4)), QStringLiteral("A000"), 2});
        }
        ASSERT_TRUE(RptIndIncidencia(contexto()));
        for (int ranura : {1, 2}) {
            const QStringList t = textos(ranura, QStringLiteral("indicador_resumen_%1.pdf").arg(ranura));
            const qsizetype i = t.indexOf(c.rotulo);
            ASSERT_GE(i, 2) << t.join(u'|').toStdString();
            EXPECT_EQ(t.mid(i - 2, 2), c.cifras);
            EXPECT_EQ(t.count(QStringLiteral("Total del departamento   ·   Población del departamento: 1.800"))
                          + t.count(QStringLiteral("Total de los departamentos   ·   Población de los departamentos: 11.800")),
                      1);
        }
    }
}

TEST_P(ReportesIndicadores, BandaDeEdadRechazadaNoBorraNada)
{
    ASSERT_TRUE(RptIndIncidencia(contexto()));
    ASSERT_TRUE(RptIndConcentracion(contexto()));
    const int conteo = filasConteo();
    const int vistos = visores;
    struct Caso
    {
        const char *desde, *hasta;
        bool valida;
    };
    for (const Caso &c : {Caso{"10", "", false}, Caso{"10", "5", false}, Caso{"10", "x", false}, Caso{"0", "", true},
                          Caso{"", "4", true}, Caso{"abc", "", true}}) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        contexto().filtros.edadDesde = QString::fromLatin1(c.desde);
        contexto().filtros.edadHasta = QString::fromLatin1(c.hasta);
        mensajes.limpiar();
        std::optional<BandaEdad> banda;
        EXPECT_EQ(LeerBandaEdad(contexto(), banda), c.valida);
        EXPECT_FALSE(banda.has_value());
        if (c.valida)
            continue;
        EXPECT_FALSE(RptIndIncidencia(contexto()));
        EXPECT_FALSE(RptIndPrevalencia(contexto()));
        EXPECT_FALSE(RptIndConcentracion(contexto()));
        EXPECT_FALSE(RptIndPartos(contexto()));
        ASSERT_FALSE(mensajes.llamadas().isEmpty());
        EXPECT_EQ(mensajes.llamadas().last().texto, kRangoMalDefinido);
        EXPECT_EQ(filasIndicador(kOperador, kCodigoIncidencia), 6);
        EXPECT_EQ(filasConteo(), conteo);
    }
    EXPECT_EQ(visores, vistos);
    // A band in years takes both ends; one in months takes only month ages.
    contexto().filtros.edadDesde = QStringLiteral("30");
    contexto().filtros.edadHasta = QStringLiteral("31");
    ASSERT_TRUE(RptIndIncidencia(contexto()));
    EXPECT_EQ(sumaIndicador("Numerador", 1), 2);
    contexto().filtros.tipoEdad = 2;
    EXPECT_FALSE(RptIndIncidencia(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
}

TEST_P(ReportesIndicadores, ConcentracionYPartosPorInstitucionYMunicipio)
{
    ASSERT_TRUE(RptIndConcentracion(contexto()));
    sinFallas();
    EXPECT_EQ(control->reporte(1).formulaSeleccion(), QStringLiteral("{Municipio.Cod_Municipio} > '0'"));
    EXPECT_EQ(control->reporte(1).titulo(), QStringLiteral("Proporción de Concentración de Atenciones"));
    // Denominador: procedures classified 'P'; Numerador: all procedures of the institution.
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps1}}, "Denominador").toInt(), 1);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps1}}, "Numerador").toInt(), 4);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps2}}, "Numerador").toInt(), 6);
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 2); // Bello has no 'P' procedure
    QStringList t = textos(1, QStringLiteral("indicador_concentracion.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("25,0 %"), QStringLiteral("16,7 %"), QStringLiteral("Total del reporte")}))
        << t.join(u'|').toStdString();

    contexto().filtros.regional = 1;
    ASSERT_TRUE(RptIndPartos(contexto()));
    sinFallas();
    EXPECT_EQ(control->reporte(1).formulaSeleccion(),
              QStringLiteral("{Municipio.Cod_Municipio} > '0' AND  {Municipio.Num_Regional} = 1"));
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Municipio", QStringLiteral("05001")}}, "Numerador").toInt(), 1);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Municipio", QStringLiteral("05001")}}, "Denominador").toInt(), 2);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Municipio", QStringLiteral("05002")}}, "Denominador").toInt(), 3);
    t = textos(1, QStringLiteral("indicador_partos.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("50,0 %"), QStringLiteral("33,3 %"), QStringLiteral("40,0 %")}))
        << t.join(u'|').toStdString();

    // An institution alone as filter.
    contexto().filtros.regional.reset();
    contexto().filtros.institucion = kIps2;
    ASSERT_TRUE(RptIndConcentracion(contexto()));
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 1);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps2}}, "Numerador").toInt(), 6);
}

TEST_P(ReportesIndicadores, EgresosConInstitucionElegidaYRegionalEnCadaFila)
{
    ASSERT_TRUE(RptIndEgresos(contexto()));
    sinFallas();
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("prop_Egreso"));
    const Clave ips1{{"Rips_Concentracion.Cod_IPS", kIps1}};
    const Clave ips3{{"Rips_Concentracion.Cod_IPS", kIps3}};
    EXPECT_EQ(valor(1, ips1, "Numerador").toInt(), 6);
    EXPECT_EQ(valor(1, ips1, "Denominador").toInt(), 2);
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps2}}, "Denominador").toInt(), 2);
    EXPECT_EQ(valor(1, ips3, "Denominador").toInt(), 1);
    EXPECT_EQ(valor(1, ips1, "TotalRegional").toInt(), 4);
    EXPECT_EQ(valor(1, ips3, "TotalRegional").toInt(), 1);
    EXPECT_EQ(valor(1, ips3, "TotalDpto").toInt(), 5);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Concentracion WHERE Regional = 0")).toInt(), 0);
    const QStringList t = textos(1, QStringLiteral("indicador_egresos.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral(".*MEDELLÍN.*Egresos del municipio: 2$"), QStringLiteral("^3,00$"),
                            QStringLiteral(".*Egresos de la selección: 5")},
                        true))
        << t.join(u'|').toStdString();

    // With an institution chosen its discharges still count, each statement
    // on its own table.
    contexto().filtros.institucion = kIps1;
    ASSERT_TRUE(RptIndEgresos(contexto()));
    EXPECT_EQ(filasConteo(), db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Concentracion WHERE Cod_IPS = ?"), {kIps1}).toInt());
    EXPECT_EQ(valor(1, ips1, "Denominador").toInt(), 2);
    EXPECT_EQ(valor(1, ips1, "TotalDpto").toInt(), 2);
}

TEST_P(ReportesIndicadores, RazonHombreMujerPorFormula)
{
    ElegirTipoUsuario(contexto().form, contexto().filtros, 4);
    ASSERT_TRUE(RptIndRazonHombreMujer(contexto()));
    sinFallas();
    const QString periodo = QStringLiteral("{Rips_Consulta.Fecha_Consulta} >= date(2024, 1, 1) AND "
                                           "{Rips_Consulta.Fecha_Consulta} <= date(2024, 12, 31) ");
    EXPECT_EQ(control->reporte(1).formulaSeleccion(), periodo);
    EXPECT_EQ(control->reporte(2).formulaSeleccion(), periodo);
    EXPECT_EQ(control->reporte(2).titulo(), QStringLiteral("Razón Hombre - Mujer Por Causa (CIE 10)"));
    EXPECT_EQ(sumaGrupo(2, 2, "Rips_Consulta.Cod_Dx_Principal", QStringLiteral("A000"), "Hombres"), 2.0);
    EXPECT_EQ(sumaGrupo(2, 2, "Rips_Consulta.Cod_Dx_Principal", QStringLiteral("A000"), "Mujeres"), 2.0);
    QStringList t = textos(2, QStringLiteral("indicador_razon_cie10.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("A000 COLERA.*"), QStringLiteral("100,0"), QStringLiteral("Total del reporte")}, true))
        << t.join(u'|').toStdString();
    textos(1, QStringLiteral("indicador_razon_cie9.pdf"));

    // Subsidised users in Abejorral: only the man of 70.
    ElegirTipoUsuario(contexto().form, contexto().filtros, 1);
    contexto().filtros.municipio = 5002;
    ASSERT_TRUE(RptIndRazonHombreMujer(contexto()));
    EXPECT_EQ(control->reporte(1).formulaSeleccion(),
              QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 2 AND  {Municipio.Cod_Municipio} = '05002' AND ") + periodo);
    EXPECT_EQ(control->reporte(2).documento().datos().numeroFilas(), 2);
    t = textos(2, QStringLiteral("indicador_razon_subsidiado.pdf"));
    EXPECT_TRUE(enOrden(t, {QStringLiteral("Sin mujeres")})) << t.join(u'|').toStdString();
}

TEST_P(ReportesIndicadores, SinRegistrosYErroresDeBase)
{
    contexto().form.FechaInicioReporte = QDate(1990, 1, 1);
    contexto().form.FechaFinReporte = QDate(1990, 12, 31);
    for (auto *reporte : {&RptIndIncidencia, &RptIndPrevalencia, &RptIndConcentracion, &RptIndPartos, &RptIndEgresos}) {
        mensajes.limpiar();
        EXPECT_FALSE(reporte(contexto()));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas().first().texto, kSinRegistros);
        EXPECT_EQ(mensajes.llamadas().first().icono, InterfazMensajes::Icono::Advertencia);
    }
    EXPECT_EQ(filasIndicador(kOperador, kCodigoIncidencia), 0);
    EXPECT_EQ(filasConteo(), 0);
    EXPECT_EQ(visores, 0);

    // A failing statement is an error, never "no records" nor a viewer.
    contexto().form.FechaInicioReporte = QDate(2024, 1, 1);
    contexto().form.FechaFinReporte = QDate(2024, 12, 31);
    db().ejecutar(QStringLiteral("DROP TABLE Tipo_DxRips"));
    db().ejecutar(QStringLiteral("DROP TABLE PoblacionDANE"));
    for (auto *reporte : {&RptIndIncidencia, &RptIndPartos}) {
        mensajes.limpiar();
        EXPECT_FALSE(reporte(contexto()));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas().first().icono, InterfazMensajes::Icono::Critico);
    }
    EXPECT_EQ(visores, 0);
}

TEST_P(ReportesIndicadores, TablasDeTrabajoDeCadaConexion)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    reporte::ControlReportes control2(*otra.db, base().carpeta());
    MensajesDePrueba mensajes2;
    ContextoReporteSalud ctx2{*otra.db, QStringLiteral("OPC"), control2, mensajes2, rangos};
    ctx2.form = contexto().form;

    // Both build at once: each connection reads its own rows.
    ASSERT_TRUE(RptIndConcentracion(contexto()));
    ASSERT_TRUE(RptIndPartos(ctx2));
    EXPECT_EQ(valor(1, {{"Rips_Concentracion.Cod_IPS", kIps2}}, "Numerador").toInt(), 6);
    EXPECT_EQ(control2.reporte(1).documento().datos().numeroFilas(), 2);

    ConsultaConsultas(contexto(), QStringLiteral("C"));
    ConsultaProcedimientos(contexto(), QStringLiteral("P"));
    ConsultaUrgencias(contexto(), QStringLiteral("U"));
    ConsultaHospitalizacion(contexto(), QStringLiteral("H"));
    ConsultaConsultas(ctx2, QStringLiteral("0"));
    const auto cuenta = [](const Database &b, const char *donde) {
        return b.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Tablas WHERE ") + QString::fromLatin1(donde)).toInt();
    };
    // The period's 11 consultations, 11 procedures, 3 emergencies and 3
    // hospitalisations, each with the user of its own remission; procedures
    // carry no external cause.
    EXPECT_EQ(cuenta(db(), "Tipo_RIPS = 'C'"), 11);
    EXPECT_EQ(cuenta(db(), "Tipo_RIPS = 'P' AND Causa_Externa = 0"), 11);
    EXPECT_EQ(cuenta(db(), "Tipo_RIPS = 'U'"), 3);
    EXPECT_EQ(cuenta(db(), "Tipo_RIPS = 'H'"), 3);
    EXPECT_EQ(cuenta(*otra.db, "Tipo_RIPS = '0'"), 11);
    EXPECT_EQ(cuenta(*otra.db, "Tipo_RIPS <> '0'"), 0);
}

TEST_P(ReportesIndicadores, LaConsolaLosCorreDesdeSusPosiciones)
{
    const QString plantillas[7] = {{}, QStringLiteral("prop_Incidencia"), QStringLiteral("prop_Prevalencia"), QStringLiteral("RazonHm"),
                                   QStringLiteral("prop_Concentracion"), QStringLiteral("prop_Egreso"), QStringLiteral("prop_Partos")};
    for (int posicion = 1; posicion <= 6; ++posicion) {
        SCOPED_TRACE(posicion);
        DespacharReporte(contexto(), posicion, QDate(2024, 1, 1), QDate(2024, 12, 31));
        EXPECT_EQ(visores, posicion);
        EXPECT_EQ(control->reporte(1).plantilla()->nombre, plantillas[posicion]);
    }
    sinFallas();
}

NORVANE_EN_AMBOS_MOTORES(ReportesIndicadores);

} // namespace
