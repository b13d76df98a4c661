#include "ComunReporte.h"
#include "FixtureSalud.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/RegistroReportesSalud.h"
#include "reports/health/ReportesEspeciales.h"
#include "reports/health/ReportesFrecuencia.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

const QString kNorte = QStringLiteral("050010000101"); // in 05001
const QString kSur = QStringLiteral("050020000201");   // in 05002

// The shared public-health fixture with what these reports count: listed
// consultation codes, consultations and emergencies of 2023 that share an
// invoice, deaths of 2022 at emergency and discharge, new-born deaths
// before, on and after the birth date, procedures of each catalogue and
// displaced users. Persons CC 1 and CC 2 stand in two remissions.
class ReportesEspeciales : public PruebaSalud
{
protected:
    void SetUp() override
    {
        PruebaSalud::SetUp();
        insertar("Diagnostico (Cod_Dx, Nombre_Dx, Nombre125_Dx, Grupo17, Grupo183)",
                 {s("O800"), s("PARTO UNICO ESPONTANEO"), s("PARTO UNICO ESPONTANEO"), 15, 200});
        insertar("Diagnostico (Cod_Dx, Nombre_Dx, Nombre125_Dx, Grupo17, Grupo183)",
                 {s("P219"), s("ASFIXIA DEL NACIMIENTO"), s("ASFIXIA DEL NACIMIENTO"), 16, 210});
        for (const char *c : {"890201", "890301"})
            insertar("Tipo_CupsRips (Cod_Cups, Tipo_Parametro)", {s(c), s("C")});
        for (const char *c : {"39145", "232101"})
            insertar("Soat (Cod_Soat, Nombre_Coat)", {s(c), QStringLiteral("SOAT %1").arg(s(c))});
        for (const char *c : {"890201", "232101"})
            insertar("Cups (Cod_Cups, Nombre_Cups)", {s(c), QStringLiteral("CUPS %1").arg(s(c))});

        const char *usuario = "Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Edad, "
                              "Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona)";
        // 18 years are 6574.5 days, inside the infant bound; 19 are not.
        insertar(usuario, {s("R3"), s("I"), s("CC"), s("7"), s("7"), 18, 1, s("M"), s("05"), s("001"), s("U")});
        insertar(usuario, {s("R3"), s("I"), s("CC"), s("8"), s("1"), 19, 1, s("F"), s("05"), s("002"), s("R")});
        insertar(usuario, {s("R3"), s("I"), s("CC"), s("9"), s("8"), 25, 1, s("F"), s("05"), s("088"), s("R")});
        // The displaced person of the shared fixture, loaded again.
        insertar(usuario, {s("R4"), s("I"), s("CC"), s("2"), s("6"), 12, 2, s("M"), s("05"), s("001"), s("R")});

        // An institution whose former code is the north institution's current one.
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado, Cod_Institucion_Ant)",
                 {s("050880000301"), s("IPS BELLO"), s("05088"), s("AC"), kNorte});

        // 2023: demand and displaced population.
        consulta(s("R1"), s("1"), kNorte, QDate(2023, 2, 1), s("890201"), s("F1"));
        consulta(s("R2"), s("1"), kNorte, QDate(2023, 3, 1), s("890201"), s("F2"));
        consulta(s("R1"), s("3"), kSur, QDate(2023, 4, 1), s("999999"), s("F3"));
        consulta(s("R1"), s("2"), kNorte, QDate(2023, 12, 31), s("890201"), s("F4"));
        consulta(s("R3"), s("99"), kNorte, QDate(2023, 5, 1), s("890201"), s("F5")); // nobody's
        consulta(s("R2"), s("6"), kSur, QDate(2023, 7, 1), s("890201"), s("F6"));
        consulta(s("R3"), s("7"), kNorte, QDate(2023, 8, 1), s("999999"), s("F7"));
        // Outside the period, yet it turns the first consultation into one of emergency.
        urgencia(s("R1"), s("1"), kNorte, QDate(2022, 12, 30), s("F1"));
        urgencia(s("R1"), s("2"), kSur, QDate(2023, 5, 5), s("F4")); // same invoice, another institution
        urgencia(s("R2"), s("1"), kNorte, QDate(2023, 1, 1), s("F9"));
        hospitalizacion(s("R3"), s("9"), kSur, QDate(2023, 6, 1));

        // 2022: deaths.
        urgencia(s("R1"), s("1"), kNorte, QDate(2022, 3, 1), s("F20"), s("O800"));
        hospitalizacion(s("R2"), s("1"), kSur, QDate(2022, 4, 1), s("O800"));
        urgencia(s("R1"), s("3"), kNorte, QDate(2022, 5, 1), s("F21"), s("J189"));
        urgencia(s("R3"), s("7"), kNorte, QDate(2022, 6, 1), s("F22"), s("J189"));
        hospitalizacion(s("R3"), s("8"), kSur, QDate(2022, 7, 1), s("J189"));
        urgencia(s("R1"), s("2"), kNorte, QDate(2022, 8, 1), s("F23"), s("J189"));
        recienNacido(QDate(2022, 9, 10), QDate(2022, 9, 10), s("M")); // on the birth date: no range
        recienNacido(QDate(2022, 9, 10), QDate(2022, 9, 9), s("F"));  // before the birth
        recienNacido(QDate(2022, 9, 10), QDate(2022, 9, 13), s("M")); // three days
        recienNacido(QDate(2022, 10, 1), QDate(), s("F"));
        recienNacido(QDate(2021, 12, 20), QDate(2021, 12, 25), s("M"));

        // 2023: procedures of SOAT only, CUPS only, both and neither.
        procedimiento(s("R1"), s("1"), QDate(2023, 2, 2), s("39145"));
        procedimiento(s("R1"), s("3"), QDate(2023, 3, 3), s("890201"));
        procedimiento(s("R2"), s("1"), QDate(2023, 4, 4), s("232101"));
        procedimiento(s("R1"), s("2"), QDate(2023, 5, 5), s("000000"));
        procedimiento(s("R1"), s("1"), QDate(2023, 12, 31), s("39145"));

        // 2021: a consultation under the north institution's former code.
        consulta(s("R1"), s("3"), s("0500100001"), QDate(2021, 12, 31), s("999999"), s("F30"));

        periodo(2023);
    }

    void periodo(int anio)
    {
        contexto().form.FechaInicioReporte = QDate(anio, 1, 1);
        contexto().form.FechaFinReporte = QDate(anio, 12, 31);
    }

    QVariant fecha(const QDate &d) { return db().dialecto().valorFecha(d); }

    void consulta(const QString &rem, const QString &doc, const QString &ips, const QDate &f, const QString &codigo,
                  const QString &factura)
    {
        insertar("Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, "
                 "Cod_Consulta, Num_Factura, Cod_Dx_Principal)",
                 {rem, s("I"), s("CC"), doc, ips, fecha(f), codigo, factura, s("A000")});
    }
    void urgencia(const QString &rem, const QString &doc, const QString &ips, const QDate &f, const QString &factura,
                  const QString &muerte = {})
    {
        insertar("Rips_Urgencia (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
                 "Num_Factura, Cod_Dx_Salida, Estado_Salida, Causa_Muerte_U)",
                 {rem, s("I"), s("CC"), doc, ips, fecha(f), factura, s("A000"), muerte.isEmpty() ? 1 : 2,
                  muerte.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(muerte)});
    }
    void hospitalizacion(const QString &rem, const QString &doc, const QString &ips, const QDate &f,
                         const QString &muerte = {})
    {
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
                 "Cod_Dx_Ppal_In, Estado_Salida, Cod_Dx_Causa_Muerte_U)",
                 {rem, s("I"), s("CC"), doc, ips, fecha(f), s("A000"), muerte.isEmpty() ? 1 : 2,
                  muerte.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(muerte)});
    }
    void recienNacido(const QDate &nacimiento, const QDate &muerte, const QString &sexo)
    {
        insertar("Rips_Recien_Nacido (Remision, Origen_Rips, Tipo_Documento_Madre, Num_Documento_Madre, Cod_IPS, "
                 "Fecha_Nacimiento, Sexo, Cod_Dx_Causa_Muerte, Fecha_Muerte_RN)",
                 {s("R3"), s("I"), s("CC"), s("9"), kSur, fecha(nacimiento), sexo, s("P219"), fecha(muerte)});
    }
    void procedimiento(const QString &rem, const QString &doc, const QDate &f, const QString &codigo)
    {
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Procedimiento, "
                 "Cod_Procedimiento, Ambito_Realizacion, Finalidad_Procedimiento, Personal_Atiende)",
                 {rem, s("I"), s("CC"), doc, kNorte, fecha(f), codigo, 1, 2, 3});
    }

    // The rows of a work table as "field=value" texts, sorted.
    QStringList filas(const QString &sql)
    {
        SqlQuery q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            out << campos.join(u'|');
        }
        out.sort();
        return out;
    }

    const reporte::DatosReporte &datos(int ranura) { return control->reporte(ranura).documento().datos(); }

    double suma(int ranura, const char *campo)
    {
        const reporte::DatosReporte &d = datos(ranura);
        return d.totales().at(d.agregado(d.indiceCampo(s(campo)))).suma;
    }

    // The slots in order: template, title and button; the views read the
    // whole work table.
    void revisarVistas(const QList<std::array<QString, 3>> &vistas)
    {
        for (int n = 1; n <= vistas.size(); ++n) {
            reporte::ReporteCargado &r = control->reporte(n);
            ASSERT_TRUE(r.abierto()) << n;
            EXPECT_EQ(r.plantilla()->nombre, vistas[n - 1][0]);
            EXPECT_EQ(r.titulo(), vistas[n - 1][1]);
            EXPECT_EQ(control->textoBoton(n - 1), vistas[n - 1][2]);
            EXPECT_EQ(r.formulaSeleccion(), QString());
        }
    }

    // The texts of a slot's PDF, or of its first page when pdftotext is missing.
    QStringList pdf(int ranura, const QString &nombre)
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(nombre);
        EXPECT_TRUE(control->reporte(ranura).documento().exportarPdf(ruta));
        guardarSalida(ruta, nombre);
        const QStringList lineas = lineasPdf(ruta);
        return lineas.isEmpty() ? control->reporte(ranura).documento().textosPagina(0) : lineas;
    }

    void sinFallas() { EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString(); }
};

TEST_P(ReportesEspeciales, DemandaPorInstitucionYResidencia)
{
    ASSERT_TRUE(RptDemandaServicios(contexto()));
    EXPECT_EQ(visores, 1);
    sinFallas();
    // Institution|residence|Vez_C|Total_C|Vez_U|Total_U. The person loaded in
    // two remissions counts under the residence of each service's own
    // remission; the consultation sharing institution and invoice with an
    // emergency of 2022 is an emergency one; the one whose emergency is at
    // another institution is first-time; an unlisted code counts in the total only.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Institucion, Cod_Municipio, Vez_C, Total_C, Vez_U, Total_U FROM "
                                   "Rpt_Demanda_tmp")),
              (QStringList{kNorte + s("|05001|1|3|1|0"), kNorte + s("|05002|1|1|0|1"), kSur + s("|05001|0|0|0|1"),
                           kSur + s("|05002|0|1|0|0"), kSur + s("|05088|1|1|0|0")}));

    const QList<std::array<QString, 3>> vistas{
        {s("rptDemanda"), s("Demanda de Servicios por Procedencia de Usuarios por Ips"), s("Por Ips")},
        {s("rptDemandaMpio"), s("Demanda de Servicios por Procedencia de Usuarios por Municipio"), s("Por Municipio")},
        {s("rptDemandaRgnal"), s("Demanda de Servicios por Procedencia de Usuarios por Regional"), s("Por Regional")}};
    revisarVistas(vistas);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(datos(n).numeroFilas(), 5);
        EXPECT_EQ(suma(n, "Total_C"), 6.0);
        EXPECT_EQ(suma(n, "Total_U"), 2.0);
        EXPECT_TRUE(enOrden(pdf(n, vistas[n - 1][0] + s(".pdf")), {s(".*Demanda de Servicios.*"), s(".*Total del reporte.*")},
                            true));
    }
    const QStringList regional = control->reporte(3).documento().textosPagina(0);
    EXPECT_TRUE(enOrden(regional, {s("Regional: NORTE"), s("Regional: SUR")})) << regional.join(u'|').toStdString();

    // The institution's municipality, its regional and the institution select the rows.
    struct Caso
    {
        std::optional<int> municipio, regional;
        QString institucion;
        QString formula;
        int filas;
    } casos[] = {
        {5001, {}, {}, s("{Institucion.Cod_Municipio} = '05001'"), 2},
        {{}, 1, {}, s("{Municipio_1.Num_Regional} = 1"), 5},
        {{}, 2, {}, s("{Municipio_1.Num_Regional} = 2"), 0},
        {{}, {}, kSur, s("{Rpt_Demanda_tmp.Cod_Institucion} = '050020000201'"), 3},
        {5002, {}, s("05' OR '1'='1"), s("{Institucion.Cod_Municipio} = '05002' And {Rpt_Demanda_tmp.Cod_Institucion} = "
                                          "'05'' OR ''1''=''1'"), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formula.toStdString());
        contexto().filtros.municipio = c.municipio;
        contexto().filtros.regional = c.regional;
        contexto().filtros.institucion = c.institucion;
        ASSERT_TRUE(RptDemandaServicios(contexto()));
        EXPECT_EQ(control->reporte(1).formulaSeleccion(), c.formula);
        EXPECT_EQ(datos(1).numeroFilas(), c.filas);
        sinFallas();
    }
}

TEST_P(ReportesEspeciales, MortalidadMaternaEInfantil)
{
    periodo(2022);
    rangos.setFilas({{s("0"), s("0"), s("Años")}, {s("1"), kYMas, s("Años")}});
    ASSERT_TRUE(RptMortalidadMaterna(contexto()));
    sinFallas();
    // Group 15 alone, under the attending institution's municipality; the
    // person in two remissions once.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Cod_Dx, Rango, Zona, Numero FROM Rpt_Mortalidad_Materna")),
              (QStringList{s("05001|O800|2|U|1"), s("05002|O800|2|U|1")}));
    reporte::ReporteCargado &m = control->reporte(1);
    EXPECT_EQ(m.plantilla()->nombre, s("MortalidadMaterna"));
    EXPECT_EQ(m.titulo(), s("Mortalidad Materna por Departamento, Municipios, Causas y Rango de Edad "));
    EXPECT_TRUE(enOrden(pdf(1, s("MortalidadMaterna.pdf")),
                        {s(".*Departamento: 05 ANTIOQUIA.*"), s(".*Causa: O800 PARTO UNICO ESPONTANEO.*"),
                         s(".*De 1 Años y Más.*"), s(".*Total del reporte.*")},
                        true));

    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    sinFallas();
    // 360 days and 18 years under the person's residence, 19 years never; the
    // new-born of three days and the one dead before the birth under the
    // mother's; the one dead on the birth date nowhere.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Cod_Dx, Rango, Zona, Numero FROM Rpt_Mortalidad_Infantil")),
              (QStringList{s("05001|J189|1|R|1"), s("05001|J189|2|U|1"), s("05088|P219|-1|R|1"),
                           s("05088|P219|1|R|1")}));
    reporte::ReporteCargado &i = control->reporte(1);
    EXPECT_EQ(i.plantilla()->nombre, s("MortalidadInfantil"));
    EXPECT_TRUE(i.campoFormula(s("TituloRango"))
                    .startsWith(s("if {Rpt_Mortalidad_Materna.Rango} = -1 then  'Antes de Nacer' Else if "
                                  "{Rpt_Mortalidad_Materna.Rango} = 1 then")));
    EXPECT_EQ(datos(1).numeroFilas(), 4);
    EXPECT_TRUE(enOrden(pdf(1, s("MortalidadInfantil.pdf")),
                        {s(".*Municipio: 05001 MEDELL.*"), s(".*Menores de un Año.*"), s(".*Municipio: 05088 BELLO.*"),
                         s(".*Antes de Nacer.*"), s(".*Total del reporte.*")},
                        true));

    // Filters reach the statements' own tables: the sex of a new-born is its
    // own, the institution is the death record's.
    contexto().filtros.sexo = SexoFiltro::Femenino;
    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Rango, Numero FROM Rpt_Mortalidad_Infantil")),
              (QStringList{s("05088|-1|1")}));
    contexto().filtros.sexo = SexoFiltro::Ninguno;
    contexto().filtros.institucion = kNorte;
    contexto().filtros.tipoUsuario = 5;
    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Rango, Numero FROM Rpt_Mortalidad_Infantil")),
              (QStringList{s("05001|1|1"), s("05001|2|1")}));
    sinFallas();

    // Overlapping ranges count a death in each; the 6575-day bound holds
    // whatever the grid says.
    contexto().filtros = {};
    rangos.setFilas({{s("0"), s("20"), s("Años")}, {s("18"), kYMas, s("Años")}});
    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(Numero) FROM Rpt_Mortalidad_Infantil WHERE Rango = 2")).toInt(), 1);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(Numero) FROM Rpt_Mortalidad_Infantil WHERE Rango = 1")).toInt(), 3);
}

TEST_P(ReportesEspeciales, MortalidadSinRegistrosYRangosMalos)
{
    periodo(2022);
    rangos.setFilas({{s("0"), kYMas, s("Años")}});
    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    const int vistos = visores;

    // A bad grid leaves the last run's table as it was.
    rangos.setFilas({{s("5"), s("1"), s("Años")}});
    EXPECT_FALSE(RptMortalidadInfantil(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kMsgRangosInvalidos);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(Numero) FROM Rpt_Mortalidad_Infantil")).toInt(), 4);

    // Nothing in the period: the warning, no viewer.
    rangos.setFilas({{s("0"), kYMas, s("Años")}});
    periodo(1990);
    EXPECT_FALSE(RptMortalidadMaterna(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
    EXPECT_EQ(mensajes.llamadas().last().icono, InterfazMensajes::Icono::Advertencia);
    EXPECT_EQ(visores, vistos);

    // A database failure is shown as such, never as "no records".
    db().ejecutar(QStringLiteral("DROP TABLE Rips_Recien_Nacido"));
    periodo(2022);
    EXPECT_FALSE(RptMortalidadInfantil(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().icono, InterfazMensajes::Icono::Critico);
    EXPECT_NE(mensajes.llamadas().last().texto, kSinRegistros);
    EXPECT_EQ(visores, vistos);
}

TEST_P(ReportesEspeciales, ProcedimientosPorSoatYCups)
{
    ASSERT_TRUE(RptProcedimientos(contexto()));
    sinFallas();
    // A code of both catalogues counts in both, one of neither nowhere.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Cod_Procedimiento, Ambito_Realizacion, Finalidad_Procedimiento, "
                                   "Personal_Atiende, Total FROM Rips_Procedimiento_Clasificados")),
              (QStringList{s("05001|39145|1|2|3|2"), s("05002|232101|1|2|3|1")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Cod_Procedimiento, Total FROM "
                                   "Rips_Procedimiento_Clasificados_Cups")),
              (QStringList{s("05002|232101|1"), s("05002|890201|1")}));
    EXPECT_EQ(control->textoBoton(0), s("Soat"));
    EXPECT_EQ(control->textoBoton(1), s("Cups"));
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, s("ClasificacionProcedimientoSoat"));
    EXPECT_EQ(control->reporte(2).titulo(),
              s("Calsifiacion de Procedimientos ségun Ambito, Finalidad y Personal que Atiende por Cups"));
    EXPECT_TRUE(enOrden(pdf(1, s("ClasificacionProcedimientoSoat.pdf")),
                        {s(".*Municipio de residencia: 05001.*"), s(".*SOAT 39145.*"), s(".*Total del reporte.*")}, true));
    EXPECT_TRUE(enOrden(pdf(2, s("ClasificacionProcedimientoCups.pdf")),
                        {s(".*CUPS 232101.*"), s(".*CUPS 890201.*"), s(".*Total del reporte.*")}, true));

    // A period with SOAT codes only opens both views; the CUPS one has no rows.
    contexto().form.FechaFinReporte = QDate(2023, 2, 28);
    const int vistos = visores;
    ASSERT_TRUE(RptProcedimientos(contexto()));
    EXPECT_EQ(visores, vistos + 1);
    EXPECT_EQ(datos(1).numeroFilas(), 1);
    EXPECT_EQ(datos(2).numeroFilas(), 0);
    EXPECT_TRUE(enOrden(pdf(2, s("ClasificacionProcedimientoCups_vacio.pdf")),
                        {s(".*No existen registros con los criterios seleccionados.*")}, true));

    periodo(1990);
    EXPECT_FALSE(RptProcedimientos(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
}

TEST_P(ReportesEspeciales, DesplazadosYDosConexiones)
{
    // Other filters and the user-type option change nothing.
    contexto().filtros.tipoUsuario = 0;
    contexto().filtros.municipio = 5088;
    ASSERT_TRUE(RptAtencionDesplazados(contexto()));
    sinFallas();
    // Types 6 to 9 count, type 5 not; the person loaded twice once; one row
    // per kind and municipality.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_Municipio, Consulta, Hospitalizacion, Urgencia FROM "
                                   "Rpt_Atencion_Desplazados")),
              (QStringList{s("05001|0|0|1"), s("05001|2|0|0"), s("05088|0|1|0")}));
    reporte::ReporteCargado &r = control->reporte(1);
    EXPECT_EQ(r.plantilla()->nombre, s("AtencionDesplazados"));
    EXPECT_EQ(r.titulo(), s("Reporte Población en Condición de desplazamineto, Municipios, Causas y Rango de Edad "));
    EXPECT_EQ(datos(1).numeroFilas(), 2);
    EXPECT_TRUE(enOrden(pdf(1, s("AtencionDesplazados.pdf")),
                        {s(".*05001.*MEDELL.*2.*1.*3.*"), s(".*05088.*BELLO.*1.*1.*"), s(".*Total del reporte.*")}, true));

    // A second workstation builds its own tables and leaves these alone.
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    reporte::ControlReportes control2(*otra.db, base().carpeta());
    ModeloRangos rangos2;
    ContextoReporteSalud c2{*otra.db, s("OPB"), control2, mensajes, rangos2};
    c2.form.FechaInicioReporte = QDate(2022, 1, 1);
    c2.form.FechaFinReporte = QDate(2022, 12, 31);
    ASSERT_TRUE(RptAtencionDesplazados(c2));
    EXPECT_EQ(otra.db->escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Atencion_Desplazados")).toInt(), 1);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Atencion_Desplazados")).toInt(), 3);

    periodo(1990);
    EXPECT_FALSE(RptAtencionDesplazados(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
}

TEST_P(ReportesEspeciales, FrecuenciaDeConsultaPorRangoDeEdad)
{
    contexto().form.FechaInicioReporte = QDate(2021, 1, 1);
    rangos.setFilas({{s("0"), s("0"), s("Años")}, {s("1"), kYMas, s("Años")}});
    ASSERT_TRUE(RptFrecMorbilidadProc_Edad(contexto()));
    sinFallas();
    // Under the institution's municipality; the person in two remissions once;
    // the institution known by its former code counted once, and a current
    // code that is another institution's former one only for its own.
    EXPECT_EQ(filas(QStringLiteral("SELECT COD_MUNICIPIO, COD_REGIONAL, Rango, COUNT(*) FROM Rips_frecmorbcon_y_Reg "
                                   "GROUP BY COD_MUNICIPIO, COD_REGIONAL, Rango")),
              (QStringList{s("05001|1|1|1"), s("05001|1|2|4"), s("05002|1|2|2")}));
    const QList<std::array<QString, 3>> vistas{
        {s("frecmorbcondepEdad"), s("Frecuencia de la Morbilidad General por Consulta Por Departamento, Sexo, Zona y Rango de Edad"),
         s("Por Departamento")},
        {s("frecmorbconregEdad"), s("Frecuencia de la Morbilidad General por Consulta Por Regional, Sexo, Zona y Rango de Edad"),
         s("Por Regional")},
        {s("frecmorbconEdad"), s("Frecuencia de la Morbilidad General por Consulta Por Municipios, Sexo, Zona y Rango de Edad"),
         s("Por Municipio")}};
    const QStringList niveles[3] = {{s(".*Departamento: 05 ANTIOQUIA.*")}, {s(".*Regional: 1 NORTE.*")},
                                    {s(".*Municipio: 05001 MEDELL.*"), s(".*Municipio: 05002 ABEJORRAL.*")}};
    revisarVistas(vistas);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(control->reporte(n).campoFormula(s("TituloRango"))
                        .startsWith(s("if {Rips_frecmorbcon_y_reg.Rango} = 1 then 'Menores de un Año'")));
        EXPECT_EQ(suma(n, "Total"), 7.0);
        EXPECT_EQ(suma(n, "Mujeres"), 3.0);
        EXPECT_TRUE(enOrden(pdf(n, vistas[n - 1][0] + s(".pdf")),
                            niveles[n - 1] + QStringList{s(".*Total del reporte.*")}, true));
    }
    EXPECT_TRUE(enOrden(control->reporte(3).documento().textosPagina(0),
                        {s("Rango de edad: Menores de un Año"), s("Rango de edad: De 1 Años y Más")}));

    // A diagnosis chosen keeps only its consultations; none gives the warning.
    contexto().filtros.diagnosticoElegido = true;
    contexto().form.ListaDiagnosticos = {s("J189")};
    EXPECT_FALSE(RptFrecMorbilidadProc_Edad(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
    contexto().form.ListaDiagnosticos = {s("A000")};
    contexto().filtros.sexo = SexoFiltro::Masculino;
    ASSERT_TRUE(RptFrecMorbilidadProc_Edad(contexto()));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_frecmorbcon_y_Reg WHERE COD_DX = 'A000' AND Sexo = 'M'"))
                  .toInt(),
              4);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_frecmorbcon_y_Reg")).toInt(), 4);

    // A bad grid leaves the table of the last run.
    rangos.setFilas({{s("5"), s("1"), s("Años")}});
    EXPECT_FALSE(RptFrecMorbilidadProc_Edad(contexto()));
    EXPECT_EQ(mensajes.llamadas().last().texto, kMsgRangosInvalidos);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_frecmorbcon_y_Reg")).toInt(), 4);
}

TEST_P(ReportesEspeciales, VisorDeMortalidadInfantil)
{
    periodo(2022);
    contexto().form.FechaInicioTexto = s("01 de enero de 2022");
    contexto().form.FechaFinTexto = s("31 de diciembre de 2022");
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    bool visto = false;
    contexto().mostrarVisor = [&](reporte::ControlReportes &c) {
        ui::FrmControlReportes visor(c);
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1100, 800);
        visor.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(visor.windowTitle(), s("Mortalidad Infantil por Departamento, Municipios, Causas y Rango de Edad "));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(s("visor.png"));
        ASSERT_TRUE(visor.grab().save(ruta));
        guardarSalida(ruta, s("salud_visor_mortalidad_infantil.png"));
        visto = true;
    };
    ASSERT_TRUE(RptMortalidadInfantil(contexto()));
    EXPECT_TRUE(visto);
}

NORVANE_EN_AMBOS_MOTORES(ReportesEspeciales);

// The console reaches the five reports of its catalogue; the frequency into a
// table of rows has no position.
TEST(RegistroEspeciales, PosicionesDeLaConsola)
{
    for (int posicion : {117, 118, 119, 120, 122})
        EXPECT_NE(registroSalud().buscar(entradaDespacho(posicion)->procedimiento), nullptr) << posicion;
    EXPECT_EQ(registroSalud().buscar(QStringLiteral("RptFrecMorbilidadProc_Edad")), nullptr);
}

} // namespace
