#include "ComunReporte.h"
#include "FixtureControl.h"
#include "reporting/DocumentoReporte.h"
#include "reports/control/ReportesControl.h"
#include "reports/control/TablasTrabajoControl.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::control;
using namespace norvane::prueba;

namespace {

class ReportesControl : public PruebaControl
{
protected:
    void SetUp() override
    {
        PruebaControl::SetUp();
        identificar();
    }
    // One row of a work table by its key columns, as text.
    QStringList filas(const QString &sql, const QVariantList &valores = {})
    {
        QStringList r;
        SqlQuery q(db(), sql);
        q.bindTodos(valores).exec();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                campos << v.toString();
            }
            r << campos.join(u'|');
        }
        return r;
    }
    QString plantilla(int ranura) { return control->reporte(ranura).plantilla()->nombre; }

    static inline const QString kIps3 = QStringLiteral("050020000301");
    static constexpr double kValorFG = 1234567890123.0;

    // Invoice FG of a provider of Abejorral, of a name another provider
    // has, whose three linked users (none in the survey) are stored out of
    // order; then the identification again.
    void facturaDeVariosVinculados()
    {
        const QVariant julio = db().dialecto().valorFecha(QDate(2024, 7, 1));
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
                 {kIps3, QStringLiteral("IPS NORTE"), QStringLiteral("05002"), QStringLiteral("AC")});
        insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
                 "Neto_Pagar_Contratante, Tipo_RIPS)",
                 {QStringLiteral("R3"), QStringLiteral("I"), kIps3, QStringLiteral("FG"), julio, QStringLiteral("EPS UNO"),
                  kValorFG, QStringLiteral("G")});
        for (const char *numero : {"903", "901", "902"}) {
            insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Apellido, "
                     "Primer_Nombre, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS)",
                     {QStringLiteral("R3"), QStringLiteral("I"), QStringLiteral("CC"), QString::fromLatin1(numero),
                      QStringLiteral("3"), QStringLiteral("ZULU"), QStringLiteral("ANA"), 30, 1, QStringLiteral("F"),
                      QStringLiteral("05"), QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("G")});
            consulta(QStringLiteral("R3"), kIps3, QStringLiteral("FG"), QStringLiteral("CC"), QString::fromLatin1(numero), julio);
        }
        identificar();
    }
    // An emergency visit of person `numero` at provider 1, out of
    // observation at 23:00 of `salida`.
    void visita(const QString &numero, const QDate &ingreso, const QString &hora, const QDate &salida)
    {
        const Dialect &d = db().dialecto();
        insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Ingreso, Hora_Ingreso, Cod_Dx_Salida, Destino_Salida, Estado_Salida, Fecha_Salida_Obs, "
                 "Hora_Salida_Obs, Tipo_RIPS)",
                 {QStringLiteral("R9"), QStringLiteral("I"), kIps1, QString(QStringLiteral("H") + numero), QStringLiteral("CC"),
                  numero, d.valorFecha(ingreso), hora, QStringLiteral("J189"), 1, 1, d.valorFecha(salida),
                  QStringLiteral("23:00"), QStringLiteral("G")});
    }
    // A CUPS procedure, and a hospital admission, of person `numero` at
    // provider 1 on `fecha`.
    void procedimiento(const QString &numero, const QDate &fecha)
    {
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {QStringLiteral("R9"), QStringLiteral("I"), kIps1, QString(QStringLiteral("P") + numero), QStringLiteral("CC"),
                  numero, db().dialecto().valorFecha(fecha), QStringLiteral("890201"), QStringLiteral("J189"), 1000,
                  QStringLiteral("G")});
    }
    void ingreso(const QString &numero, const QDate &fecha)
    {
        const QVariant dia = db().dialecto().valorFecha(fecha);
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
                 {QStringLiteral("R9"), QStringLiteral("I"), kIps1, QString(QStringLiteral("H") + numero), QStringLiteral("CC"),
                  numero, 1, dia, QStringLiteral("A09X"), QStringLiteral("A09X"), 1, dia, QStringLiteral("G")});
    }
    // What the engine reads while a work table is built, over tables
    // analysed as the load that stored them leaves them.
    template <typename Construir>
    qint64 lecturasAlConstruir(const QString &analizar, Construir construir)
    {
        if (db().producto() == Producto::PostgreSQL)
            db().ejecutar(QStringLiteral("ANALYZE ") + analizar);
        const qint64 antes = lecturasDelMotor(db());
        construir();
        return lecturasDelMotor(db()) - antes;
    }
    void consulta(const QString &remision, const QString &ips, const QString &factura, const QString &tipo,
                  const QString &numero, const QVariant &fecha)
    {
        insertar("Rips_Consulta (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Consulta, Cod_Dx_Principal, Neto_Pagar, Tipo_RIPS)",
                 {remision, QStringLiteral("I"), ips, factura, tipo, numero, fecha, QStringLiteral("J189"), 1000,
                  QStringLiteral("G")});
    }
    // A death at each service of IPS 1 (100 in August, in emergencies on
    // 1 May) and a stay of 700 at IPS 2 three days after its procedure there.
    void muertesYReingresos()
    {
        const Dialect &d = db().dialecto();
        for (auto [ips, tipo, numero, ingreso, egreso, estado] :
             {std::tuple{kIps1, "CC", "100", QDate(2024, 8, 1), QDate(2024, 8, 3), 2},
              {kIps2, "TI", "700", QDate(2024, 2, 5), QDate(2024, 2, 10), 1}})
            insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                     "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
                     {QStringLiteral("R1"), QStringLiteral("I"), ips, QStringLiteral("F3"), QString::fromLatin1(tipo),
                      QString::fromLatin1(numero), 1, d.valorFecha(ingreso), QStringLiteral("J189"), QStringLiteral("J189"),
                      estado, d.valorFecha(egreso), QStringLiteral("G")});
        insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso, "
                 "Hora_Ingreso, Cod_Dx_Salida, Destino_Salida, Estado_Salida, Fecha_Salida_Obs, Hora_Salida_Obs, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F9"), QStringLiteral("CC"), QStringLiteral("100"),
                  d.valorFecha(QDate(2024, 5, 1)), QStringLiteral("08:00"), QStringLiteral("J189"), 1, 2,
                  d.valorFecha(QDate(2024, 5, 1)), QStringLiteral("09:00"), QStringLiteral("G")});
    }
    // The texts of a slot's first page, joined with "|".
    QString pagina(int ranura) { return control->reporte(ranura).documento().textosPagina(0).join(u'|'); }
    // A field of every row of a slot, joined with "|" per row.
    QStringList columnas(int ranura, const QStringList &campos)
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        QStringList out;
        for (int f = 0; f < d.numeroFilas(); ++f) {
            QStringList fila;
            for (const QString &c : campos)
                fila << d.valor(f, d.indiceCampo(c)).toString();
            out << fila.join(u'|');
        }
        return out;
    }
};

// Each list position: its templates in slot order, titles, buttons and the
// formula of its first slot with no criterion.
TEST_P(ReportesControl, CadaPosicionAbreSusPlantillas)
{
    struct Caso
    {
        int indice;
        QStringList plantillas;
        QStringList botones;
        QString formula;
    };
    const QString periodo = QStringLiteral("%1 >= date(2024, 1, 1) And %1 <= date(2024, 12, 31) ");
    contexto().filtros.tipoRips = TipoRips::Generales;
    const QList<Caso> casos{
        {1, {"afiliado_subsidiado", "afiliado_contributivo", "afiliado_vinculados", "afiliado_sisben", "afiliado_no_iden"},
         {"R. Subsidiado", "R. Contibutivo", "Vinculados", "Sisben 4.5 y 6", "No Identificados"},
         periodo.arg("{Rips_Usuarios_Facturas.Fecha_Fac}")},
        {2, {"InfVincPagos"}, {}, periodo.arg("{Rips_Servicios_Facturados.Fecha_Factura}")},
        {3, {"mortalidad_hospitalizacion", "mortalidad_hospitalizacionCIE10", "ind_mortal_hosp"}, {"CIE 9A", "CIE 10", "Porcentaje"},
         periodo.arg("{Rips_Hospitalizacion.Fecha_Egreso}")},
        {4, {"esta_hospitalizacion"}, {}, QString()},
        {5, {"mortalidad_urgencias", "mortalidad_urgenciascie10", "ind_mortal_urge"}, {"CIE 9A", "CIE 10", "Indicador"},
         periodo.arg("{Rips_Hospitalizacion.Fecha_Salida_Obs}")},
        {6, {"esta_urgencia"}, {}, QString()},
        {7, {"urgencia_reingresos", "ind_urgencia_reingreso"}, {"Listado", "Porcentaje"},
         periodo.arg("Date (ToNumber ({RIPS_URGENCIA.FECHA_ING}[1 to 4]),ToNumber ({RIPS_URGENCIA.FECHA_ING}[6 to 7]) ,"
                     "ToNumber ({RIPS_URGENCIA.FECHA_ING}[9 to 10]))")},
        {8, {"postquicos_reingresos", "postquicos_reingresosCIE10", "ind_procedimiento_reingreso"}, {"CIE 9A", "CIE 10", "Porcentaje"},
         periodo.arg("{Rips_Procedimiento.Fecha_Procedimiento}")},
        {9, {"esta_procedimientos"}, {}, QString()},
        {10, {"hospitalizacion_remitidos"}, {},
         QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips} = 'G'  And ") + periodo.arg("{Rips_Hospitalizacion.Fecha_Egreso}")},
        {11, {"urgencias_remision"}, {},
         QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips} = 'G'  And ") + periodo.arg("{Rips_Hospitalizacion.Fecha_Salida_Obs}")},
        {12, {"totalentidad"}, {},
         QStringLiteral("{RIPS_SERVICIOS_FACTURADOS.Tipo_Rips} = 'G'  And ") + periodo.arg("{RIPS_SERVICIOS_FACTURADOS.Fecha_Factura}")},
        {13, {"tipousuario"}, {}, QStringLiteral("{Rips_Usuario.Tipo_Rips} = 'G' ")},
        {14, {"dxppal_consulta", "dxppal_consultaCIE10"}, {"CIE 9A", "CIE 10"}, QString()},
        {15, {"dxppal_procedimiento", "dxppal_procedimientoCIE10"}, {"CIE 9A", "CIE 10"}, QString()},
        {16, {"fredxppalegrehos", "fredxppalegrehoscie10"}, {"CIE 9A", "CIE 10"},
         QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips} = 'G'  And {Rips_Hospitalizacion.Fecha_Ingreso} >= date(2024, 1, 1) "
                        "And {RIPS_Hospitalizacion.Fecha_Ingreso} <= date(2024, 12, 31) ")},
        {17, {"ConsolidadoFacturacion", "ConsolidadoFacturacion2"}, {"Usuarios", "Facturas"},
         QStringLiteral("{Rpt_Servicios_Facturados.Cod_Usuario} = 'OPERADO8'")},
    };
    QTemporaryDir dir;
    QSet<QString> vistas;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        control->descargarVentana();
        const int antes = visores;
        ASSERT_TRUE(DespacharReporte(contexto(), c.indice));
        EXPECT_EQ(visores, antes + 1);
        for (int n = 1; n <= 5; ++n) {
            ASSERT_EQ(control->ocupada(n), n <= c.plantillas.size()) << n;
            if (n > c.plantillas.size())
                continue;
            EXPECT_EQ(plantilla(n), c.plantillas[n - 1]);
            EXPECT_EQ(control->reporte(n).titulo(), control->reporte(n).plantilla()->titulo);
            if (!c.botones.isEmpty())
                EXPECT_EQ(control->textoBoton(n - 1), c.botones[n - 1]);
            // Every template computes on this fixture and prints.
            const QString ruta = dir.filePath(c.plantillas[n - 1] + QStringLiteral(".pdf"));
            QString error;
            EXPECT_TRUE(control->reporte(n).documento().exportarPdf(ruta, &error)) << error.toStdString();
            guardarSalida(ruta, QStringLiteral("control_") + c.plantillas[n - 1] + QStringLiteral(".pdf"));
            // Every value and caption whole: nothing cut short with "…".
            const reporte::DocumentoReporte &doc = control->reporte(n).documento();
            for (int pagina = 0; pagina < doc.paginas(); ++pagina) {
                for (const QString &t : doc.textosPagina(pagina))
                    EXPECT_FALSE(t.endsWith(QChar(0x2026))) << c.plantillas[n - 1].toStdString() << ": " << t.toStdString();
            }
            vistas << c.plantillas[n - 1];
        }
        EXPECT_EQ(control->reporte(1).formulaSeleccion(), c.formula);
        EXPECT_EQ(control->reporte(1).campoFormula(QStringLiteral("@Titulo")), QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"));
        EXPECT_EQ(control->reporte(1).campoFormula(QStringLiteral("@FechaIni")), QStringLiteral("Enero 01 de 2024"));
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    }
    EXPECT_EQ(vistas.size(), 32);
    control->descargarVentana();
    ASSERT_TRUE(DespacharReporte(contexto(), 12));
    EXPECT_EQ(control->reporte(1).titulo(), QStringLiteral("Valor Neto a pagar por prestador"));
    EXPECT_FALSE(DespacharReporte(contexto(), 0));
    EXPECT_FALSE(DespacharReporte(contexto(), 18));
}

TEST_P(ReportesControl, CriteriosYEncabezado)
{
    contexto().filtros.municipio = 5001;
    contexto().filtros.nombreMunicipio = QStringLiteral("MEDELLÍN");
    contexto().filtros.institucion = kIps1;
    ASSERT_TRUE(RptPagosVinculados(contexto()));
    EXPECT_EQ(control->reporte(1).formulaSeleccion(),
              QStringLiteral(" {Municipio.Cod_Municipio} = '05001' And {Rips_Usuario_Afil.Cod_IPS} = '%1' And "
                             "{Rips_Servicios_Facturados.Fecha_Factura} >= date(2024, 1, 1) And "
                             "{Rips_Servicios_Facturados.Fecha_Factura} <= date(2024, 12, 31) ")
                  .arg(kIps1));
    EXPECT_EQ(control->reporte(1).campoFormula(QStringLiteral("@Seleccion")), QStringLiteral("Municipio : MEDELLÍN  "));
    // The linked users of IPS 1 in Medellín: 999 has no user record, 500 lives in Bello.
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 0);
    contexto().filtros.municipio.reset();
    contexto().form.TextoSeleccion.clear();
    ASSERT_TRUE(RptPagosVinculados(contexto()));
    // 500's F1 (stored twice, listed once) and 700's F2; 999 is no RIPS user.
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 2);

    // The consolidation names the department.
    contexto().filtros.tipoRips = TipoRips::Contratados;
    ASSERT_TRUE(RptConsolidadoFacturado(contexto()));
    EXPECT_EQ(control->reporte(1).campoFormula(QStringLiteral("@Seleccion")), QStringLiteral("05"));
}

TEST_P(ReportesControl, SinDatosOSinCriterio)
{
    struct Caso
    {
        const char *vaciar;
        int indice;
        QString mensaje;
    };
    const QList<Caso> casos{
        {"Rips_Hospitalizacion", 3, QStringLiteral("No se han cargado Rips de Hospitalizacion")},
        {"Rips_Hospitalizacion", 4, QStringLiteral("No se han cargado Rips de Hospitalizacion")},
        {"Rips_Hospitalizacion", 10, QStringLiteral("No se han cargado Rips de Hospitalizacion")},
        {"Rips_Urgencia", 5, QStringLiteral("No se han cargado Rips de Urgencias")},
        {"Rips_Urgencia", 7, QStringLiteral("No se han cargado Rips de Urgencias")},
        // The emergency referrals need emergencies, not hospitalisations.
        {"Rips_Urgencia", 11, QStringLiteral("No se han cargado Rips de Urgencias")},
        {"Rips_Procedimiento", 8, QStringLiteral("No se han cargado Rips de Procedimiento")},
        {"Rips_Procedimiento", 9, QStringLiteral("No se han cargado Rips de Procedimientos")},
        {"Cups", 8, QStringLiteral("No se han encontrado informacion")},
        {"RIPS_USUARIOS_VINCULADOS", 6, kSinRegistros},
        {nullptr, 17, QStringLiteral("Seleccione si el Consolidado de Facturación debe Generarse para todos los RIPS Cargados "
                                     "o solo los Contratados")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        Transaccion tx(db());
        if (c.vaciar)
            db().ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.vaciar));
        mensajes.limpiar();
        EXPECT_FALSE(DespacharReporte(contexto(), c.indice));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas()[0].texto, c.mensaje);
        tx.deshacer();
    }
    EXPECT_EQ(visores, 0);
    // Bad ranges stop the statistics before anything is built.
    rangos.setFilas({{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("Años")}});
    mensajes.limpiar();
    EXPECT_FALSE(RptEstadisticaUrgencias(contexto()));
    EXPECT_EQ(mensajes.llamadas().at(0).texto, QStringLiteral("Hay errores en los Rangos de Edades. Establézcalos de nuevo"));
}

TEST_P(ReportesControl, EstadisticasPorRango)
{
    const QString consulta = QStringLiteral("SELECT MUNI, IPS, EDAD, REDAD, N1, N2, N3, SM, SF, ZU, ZR%1 FROM %2 ORDER BY MUNI, IPS");
    // Levels 1 to 3 only (600 and 800 are level 9); each service once
    // although 600 stands twice; the stay in calendar days.
    ASSERT_TRUE(RptEstadisticaHospitalizacion(contexto()));
    EXPECT_EQ(filas(consulta.arg(QStringLiteral(", P1, P2"), QStringLiteral("RIPS_HOSPITALIZACION_ESTADISTICA"))),
              (QStringList{QStringLiteral("05002|%1|3|De 15 A 44 Años |1|0|0|0|1|1|0|0|1").arg(kIps1),
                           QStringLiteral("05088|%1|3|De 15 A 44 Años |0|2|0|0|2|0|2|1|1").arg(kIps1)}));
    ASSERT_TRUE(RptEstadisticaUrgencias(contexto()));
    EXPECT_EQ(filas(consulta.arg(QStringLiteral(", P1, P2"), QStringLiteral("RIPS_URGENCIA_ESTADISTICA"))),
              (QStringList{QStringLiteral("05002|%1|3|De 15 A 44 Años |2|0|0|0|2|2|0|2|0").arg(kIps1),
                           QStringLiteral("05088|%1|3|De 15 A 44 Años |0|3|0|0|3|0|3|3|0").arg(kIps1),
                           QStringLiteral("05088|%1|3|De 15 A 44 Años |0|1|0|0|1|0|1|1|0").arg(kIps2)}));
    // One range per single age: each count lands on its own age only.
    rangos.setFilas({{QStringLiteral("0"), QStringLiteral("29"), QStringLiteral("Años")},
                     {QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("Años")}});
    ASSERT_TRUE(RptEstadisticaProcedimiento(contexto()));
    EXPECT_EQ(filas(consulta.arg(QString(), QStringLiteral("RIPS_PROCEDIMIENTO_ESTADISTICA"))),
              (QStringList{QStringLiteral("05002|%1|1|De 30 Años|1|0|0|0|1|1|0").arg(kIps2),
                           QStringLiteral("05088|%1|0|Menores de 29 Años|0|4|0|0|4|0|4").arg(kIps1)}));
    // A caption with a quote is a value, not SQL.
    rangos.setFilas({{QStringLiteral("0'"), QStringLiteral("y Mas"), QStringLiteral("Años")}});
    ASSERT_TRUE(RptEstadisticaProcedimiento(contexto()));
    EXPECT_EQ(escalar(QStringLiteral("SELECT MAX(REDAD) FROM RIPS_PROCEDIMIENTO_ESTADISTICA")).toString(),
              QStringLiteral("De 0' Años y Más "));
}

TEST_P(ReportesControl, Reingresos)
{
    ASSERT_TRUE(RptReingresosUrgencias(contexto()));
    // 5 March 09:00 three days after the exit of 2 March; 14:00 the same
    // day as the 12:00 exit. Another provider, one admission stored twice
    // and a return before the earlier exit are none.
    EXPECT_EQ(filas(QStringLiteral("SELECT NUM_FAC, NUM_DOC, FECHA_ING, HORA_ING, IPS, PERMANENCIA FROM "
                                   "RIPS_URGENCIA_REINGRESO ORDER BY HORA_ING")),
              (QStringList{QStringLiteral("F6|500|2024-03-05|09:00|%1|3").arg(kIps1),
                           QStringLiteral("F7|500|2024-03-05|14:00|%1|0").arg(kIps1)}));
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 2);
    // The indicator: 2 of the 7 emergencies that left observation in 2024.
    const reporte::DatosReporte &ind = control->reporte(2).documento().datos();
    EXPECT_EQ(ind.numeroFilas(), 6);
    EXPECT_EQ(ind.totales().at(ind.agregado(ind.indiceCampo(QStringLiteral("Reingreso")))).suma, 2.0);
    // It prints each provider's figures and the report's, no line per emergency
    // (a total line draws its figures before its label).
    const QStringList pagina = control->reporte(2).documento().textosPagina(0);
    const auto cifras = [&](const QString &rotulo) {
        const qsizetype i = pagina.indexOf(rotulo);
        return i < 3 ? QStringList() : pagina.mid(i - 3, 3);
    };
    EXPECT_EQ(cifras(QStringLiteral("IPS NORTE (%1)").arg(kIps1)), (QStringList{QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("40,00 %")}));
    EXPECT_EQ(cifras(QStringLiteral("Total del reporte")),
              (QStringList{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("33,33 %")}));
    EXPECT_FALSE(pagina.contains(QStringLiteral("500")));

    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    // After the procedures of 4 and 1 June; not the one of its own day, nor
    // the code outside CUPS.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_PROCEDIMIENTO_TEMP")).toInt(), 4);
    EXPECT_EQ(filas(QStringLiteral("SELECT COD_IPS, NUM_DOC, PROCEDIMIENTO, TIEMPO FROM RIPS_PROCEDIMIENTO_REINGRESO ORDER BY TIEMPO")),
              (QStringList{QStringLiteral("%1|500|J189|1").arg(kIps1), QStringLiteral("%1|500|J189|4").arg(kIps1)}));
    const reporte::DatosReporte &pq = control->reporte(3).documento().datos();
    EXPECT_EQ(pq.totales().at(pq.agregado(pq.indiceCampo(QStringLiteral("Reingreso")))).suma, 2.0);
    EXPECT_EQ(pq.numeroFilas(), 5);
}

// Only the period's returns are built, however many years of visits are
// stored: a return admitted in the period finds its earlier visit of the
// year before; one that left observation in the period counts too; returns
// wholly outside the period are none, and on the server the rows read stay
// those of the period's persons.
TEST_P(ReportesControl, ReingresosSoloDelPeriodo)
{
    visita(QStringLiteral("801"), QDate(2023, 12, 20), QStringLiteral("07:00"), QDate(2023, 12, 21));
    visita(QStringLiteral("801"), QDate(2024, 1, 2), QStringLiteral("07:00"), QDate(2024, 1, 2));
    // Admitted the last night of 2023, out of observation in the period.
    visita(QStringLiteral("802"), QDate(2023, 11, 1), QStringLiteral("07:00"), QDate(2023, 11, 1));
    visita(QStringLiteral("802"), QDate(2023, 12, 31), QStringLiteral("06:00"), QDate(2024, 1, 1));
    // Earlier years' persons: many visits, none of them the period's.
    const int antiguas = 200;
    for (int i = 0; i < antiguas; ++i) {
        const QDate dia = QDate(2021, 1, 1).addDays(i * 3);
        visita(QStringLiteral("9%1").arg(i % 20, 2, 10, QChar(u'0')), dia, QStringLiteral("07:00"), dia);
    }
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const auto leidas = [&] { return filasDevueltas(db(), {QStringLiteral("rips_urgencia")}); };
    const qint64 antes = postgres ? leidas() : 0;
    ConstruirReingresosUrgencias(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    const qint64 leidasAlConstruir = postgres ? leidas() - antes : 0;
    QStringList periodo;
    for (const QString &f : filas(QStringLiteral("SELECT NUM_DOC, FECHA_ING, PERMANENCIA FROM RIPS_URGENCIA_REINGRESO")))
        if (f.startsWith(QStringLiteral("80")))
            periodo << f;
    periodo.sort();
    EXPECT_EQ(periodo, (QStringList{QStringLiteral("801|2024-01-02|12"), QStringLiteral("802|2023-12-31|60")}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_URGENCIA_REINGRESO WHERE SUBSTR(NUM_DOC, 1, 1) = '9'")).toInt(), 0);
    // The fixture's own emergencies and the period's four visits, each read a
    // few times; never the earlier years' visits.
    if (postgres)
        EXPECT_LT(leidasAlConstruir, antiguas);
}

// The period's persons come back month after month, and so do many others
// with no visit in the period: each return reads its own person's visits,
// never the other persons'.
TEST_P(ReportesControl, ReingresosUrgenciasSinLasVisitasDeOtrasPersonas)
{
    const int personas = 20;
    const int meses = 24;
    const auto mensuales = [&](const QString &prefijo, int cuantas, const QDate &desde, int veces) {
        Transaccion tx(db());
        for (int p = 0; p < cuantas; ++p)
            for (int m = 0; m < veces; ++m) {
                const QDate dia = desde.addMonths(m);
                visita(prefijo + QStringLiteral("%1").arg(p, 3, 10, QChar(u'0')), dia, QStringLiteral("07:00"), dia);
            }
        tx.confirmar();
    };
    // The period's persons: every month of 2022 and 2023, then January 2024.
    mensuales(QStringLiteral("7"), personas, QDate(2022, 1, 5), meses + 1);
    const auto construir = [&] {
        return lecturasAlConstruir(QStringLiteral("Rips_Urgencia"), [&] {
            ConstruirReingresosUrgencias(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        });
    };
    const auto reingresos = [&] {
        QStringList r;
        for (const QString &f : filas(QStringLiteral("SELECT NUM_DOC, FECHA_ING, PERMANENCIA FROM RIPS_URGENCIA_REINGRESO")))
            if (f.startsWith(u'7'))
                r << f;
        r.sort();
        return r;
    };
    construir();
    const qint64 solo = construir();
    ASSERT_GE(solo, 0);
    const QStringList delPeriodo = reingresos();
    ASSERT_EQ(delPeriodo.size(), personas);
    EXPECT_EQ(delPeriodo.first(), QStringLiteral("7000|2024-01-05|31"));

    // Other persons, every month of the same two years.
    mensuales(QStringLiteral("6"), 150, QDate(2022, 1, 10), meses);
    const qint64 conOtras = construir();
    EXPECT_EQ(reingresos(), delPeriodo);
    EXPECT_LT(conOtras - solo, 100) << solo << " -> " << conOtras;
}

// The reports of the period's invoices and services print the same pages
// however many earlier years are stored, and on the server read the
// period's rows only: each service finds its user, and each invoice its
// current copy and its records, by key.
TEST_P(ReportesControl, FacturasDelPeriodoSinLeerLasDeOtrosAnios)
{
    const Dialect &d = db().dialecto();
    const bool postgres = db().producto() == Producto::PostgreSQL;
    contexto().filtros.tipoRips = TipoRips::Generales;
    struct Caso
    {
        int indice;
        const char *tabla; // the stored table the report must read by key
    };
    const QList<Caso> casos{{2, "rips_servicios_facturados"}, {12, "rips_servicios_facturados"},
                            {14, "rips_usuario"},             {17, "rips_servicios_facturados"},
                            {17, "rips_consulta"}};
    // The report's pages but for the print time, and the rows it read of
    // the table and its indexes (on the server).
    const auto correr = [&](const Caso &c) {
        const auto leidas = [&] { return filasDevueltas(db(), {QString::fromLatin1(c.tabla).toLower()}); };
        control->descargarVentana();
        contexto().form.TextoSeleccion.clear(); // the consolidation leaves its department there
        const qint64 antes = leidas();
        EXPECT_TRUE(DespacharReporte(contexto(), c.indice));
        const qint64 leidasReporte = leidas() - antes;
        QStringList paginas;
        for (int ranura = 1; ranura <= 5; ++ranura)
            if (control->ocupada(ranura))
                for (int i = 0; i < control->reporte(ranura).documento().paginas(); ++i)
                    for (const QString &t : control->reporte(ranura).documento().textosPagina(i))
                        if (!t.contains(QStringLiteral("Impreso el")))
                            paginas << t;
        return std::pair{paginas, leidasReporte};
    };
    // An invoice of provider 1 stored once or twice (a re-send), with its
    // user and a consultation in each copy.
    const auto factura = [&](int i, const QDate &dia, int copias) {
        const QString numero = QStringLiteral("H%1").arg(i);
        const QString documento = QStringLiteral("9%1").arg(i, 5, 10, QChar(u'0'));
        for (int copia = 0; copia < copias; ++copia) {
            const QString remision = QStringLiteral("H%1").arg(i / 50 * 2 + copia);
            insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
                     "Neto_Pagar_Contratante, Tipo_RIPS, Fecha_Sistema)",
                     {remision, QStringLiteral("I"), kIps1, numero, d.valorFecha(dia), QStringLiteral("EPS UNO"),
                      1000.0 + copia, QStringLiteral("G"), d.valorFechaHora(QDateTime(dia, QTime(8, copia)))});
            insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Apellido, "
                     "Primer_Nombre, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS)",
                     {remision, QStringLiteral("I"), QStringLiteral("CC"), documento, QStringLiteral("3"),
                      QStringLiteral("ROJAS"), QStringLiteral("LUZ"), 30, 1, QStringLiteral("F"), QStringLiteral("05"),
                      QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("G")});
            consulta(remision, kIps1, numero, QStringLiteral("CC"), documento, d.valorFecha(dia));
        }
    };
    const auto analizar = [&] {
        for (const char *t : {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta"})
            d.analizarTabla(db(), QString::fromLatin1(t));
    };
    // A month of many invoices in the period.
    const int delPeriodo = 150;
    for (int i = 0; i < delPeriodo; ++i)
        factura(i, QDate(2024, 6, 1).addDays(i % 30), i % 10 == 0 ? 2 : 1);
    analizar();
    QList<QStringList> solas;
    for (const Caso &c : casos)
        solas << correr(c).first;

    // Earlier years: each of these tables holds twice as many rows of them.
    const int antiguas = 400;
    for (int i = 0; i < antiguas; ++i)
        factura(delPeriodo + i, QDate(2019, 1, 1).addDays(i * 3), 2);
    analizar();

    for (qsizetype k = 0; k < casos.size(); ++k) {
        const Caso &c = casos[k];
        SCOPED_TRACE(c.indice);
        SCOPED_TRACE(c.tabla);
        const auto [paginas, leidas] = correr(c);
        EXPECT_EQ(paginas, solas[k]);
        // The period's rows, each read a few times; never the earlier
        // years' rows.
        if (postgres)
            EXPECT_LT(leidas, 2 * antiguas);
    }
}

// 0201008 builds its readmissions for the period's procedures only, however
// many years are stored: a procedure of the period's last day finds its
// admission of the next year, one of the day before the period is no row
// although its admission is in it, and the earlier years' readmissions are
// neither built nor, on the server, read. They still open the viewer for a
// period without any.
TEST_P(ReportesControl, ReingresosPostquirurgicosSoloDelPeriodo)
{
    procedimiento(QStringLiteral("811"), QDate(2023, 12, 31));
    ingreso(QStringLiteral("811"), QDate(2024, 1, 3));
    procedimiento(QStringLiteral("812"), QDate(2024, 12, 31));
    ingreso(QStringLiteral("812"), QDate(2025, 1, 2));
    // Earlier years' persons, each procedure followed by an admission.
    const int antiguas = 300;
    for (int i = 0; i < antiguas; ++i) {
        const QDate dia = QDate(2020, 1, 1).addDays(i * 3);
        const QString numero = QStringLiteral("9%1").arg(i % 30, 2, 10, QChar(u'0'));
        procedimiento(numero, dia);
        ingreso(numero, dia.addDays(1));
    }
    const bool postgres = db().producto() == Producto::PostgreSQL;
    // Analysed, as the load that stored them leaves them.
    if (postgres)
        db().ejecutar(QStringLiteral("ANALYZE Rips_Procedimiento, Rips_Hospitalizacion"));
    const auto leidas = [&] {
        return filasDevueltas(db(), {QStringLiteral("rips_procedimiento"), QStringLiteral("rips_hospitalizacion")});
    };
    const qint64 antes = postgres ? leidas() : 0;
    ConstruirReingresosProcedimiento(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    const qint64 leidasAlConstruir = postgres ? leidas() - antes : 0;
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_PROCEDIMIENTO_PERIODO")).toInt(), 6);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_PROCEDIMIENTO_TEMP")).toInt(), 5);
    QStringList construidas = filas(QStringLiteral("SELECT NUM_DOC, TIEMPO FROM RIPS_PROCEDIMIENTO_REINGRESO"));
    construidas.sort();
    EXPECT_EQ(construidas, (QStringList{QStringLiteral("500|1"), QStringLiteral("500|4"), QStringLiteral("812|2")}));
    // The fixture's own rows and the period's persons, each read a few
    // times; never the earlier years'.
    if (postgres)
        EXPECT_LT(leidasAlConstruir, antiguas);

    // A period holding every stored date builds every readmission.
    ConstruirReingresosProcedimiento(db(), QDate(2020, 1, 1), QDate(2025, 1, 1));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_PROCEDIMIENTO_TEMP")).toInt(), 5 + 1 + antiguas);
    EXPECT_EQ(filas(QStringLiteral("SELECT TIEMPO FROM RIPS_PROCEDIMIENTO_REINGRESO WHERE NUM_DOC = '811'")),
              QStringList{QStringLiteral("3")});

    // The pages: the listing and the percentage of the period's procedures.
    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    EXPECT_EQ(columnas(1, {QStringLiteral("NUM_DOC"), QStringLiteral("TIEMPO")}),
              (QStringList{QStringLiteral("500|4"), QStringLiteral("500|1"), QStringLiteral("812|2")}));
    const reporte::DatosReporte &pq = control->reporte(3).documento().datos();
    EXPECT_EQ(pq.totales().at(pq.agregado(pq.indiceCampo(QStringLiteral("Reingreso")))).suma, 3.0);

    // A period without readmissions opens the viewer while any is stored;
    // with none stored, the message.
    contexto().filtros.inicio = QDate(2026, 1, 1);
    contexto().filtros.fin = QDate(2026, 12, 31);
    mensajes.limpiar();
    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 0);
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Hospitalizacion WHERE Num_Documento <> '500'"));
    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Hospitalizacion"));
    EXPECT_FALSE(RptReingresosProcedimiento(contexto()));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, QStringLiteral("No se han encontrado informacion"));
}

// The period's persons come back year after year: their admissions before
// the period are not read to find those after its procedures.
TEST_P(ReportesControl, ReingresosPostquirurgicosSinLosIngresosAnterioresDelPaciente)
{
    procedimiento(QStringLiteral("812"), QDate(2024, 12, 31));
    ingreso(QStringLiteral("812"), QDate(2025, 1, 2));
    procedimiento(QStringLiteral("812"), QDate(2017, 12, 31));
    const auto construir = [&] {
        return lecturasAlConstruir(QStringLiteral("Rips_Procedimiento, Rips_Hospitalizacion"), [&] {
            ConstruirReingresosProcedimiento(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        });
    };
    const auto reingresos = [&] {
        QStringList r = filas(QStringLiteral("SELECT NUM_DOC, FECHA_PROCEDIMIENTO, TIEMPO FROM RIPS_PROCEDIMIENTO_REINGRESO"));
        r.sort();
        return r;
    };
    construir();
    const qint64 solo = construir();
    ASSERT_GE(solo, 0);
    const QStringList delPeriodo = reingresos();
    ASSERT_EQ(delPeriodo.size(), 3);

    const int anteriores = 1000;
    {
        Transaccion tx(db());
        for (int i = 0; i < anteriores; ++i)
            ingreso(i % 2 ? QStringLiteral("812") : QStringLiteral("500"), QDate(2018, 1, 1).addDays(i * 2));
        tx.confirmar();
    }
    const qint64 conAnteriores = construir();
    EXPECT_EQ(reingresos(), delPeriodo);
    EXPECT_LT(conAnteriores - solo, 100) << solo << " -> " << conAnteriores;
}

TEST_P(ReportesControl, DiezDiagnosticosConCentavos)
{
    ASSERT_TRUE(RptDiezDxppalConsulta(contexto()));
    // Equal values of one diagnosis add up; the cents stay; no user record, no row.
    EXPECT_EQ(filas(QStringLiteral("SELECT COD_MUN, COD_DX, CAST(ROUND(VALOR * 100) AS INTEGER) FROM RIPS_CONSULTA_NETO ORDER BY COD_MUN")),
              (QStringList{QStringLiteral("05001|A09X|500000"), QStringLiteral("05002|J189|2500075"),
                           QStringLiteral("05088|J189|2000100")}));
    contexto().filtros.tipoRips = TipoRips::Contratados;
    ASSERT_TRUE(RptDiezDxppalProcedimiento(contexto()));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_PROCEDIMIENTO_NETO")).toInt(), 0);
    contexto().filtros.tipoRips = TipoRips::Generales;
    ASSERT_TRUE(RptDiezDxppalProcedimiento(contexto()));
    EXPECT_EQ(filas(QStringLiteral("SELECT COD_MUN, CAST(ROUND(VALOR * 100) AS INTEGER) FROM RIPS_PROCEDIMIENTO_NETO ORDER BY VALOR")),
              (QStringList{QStringLiteral("05002|4500025"), QStringLiteral("05088|22100000")}));
}

// The ten diagnoses that cost most: many small consultations outrank one
// large one, a diagnosis stands once, and the total adds the ten totals.
TEST_P(ReportesControl, DiezDiagnosticosPorValorSumado)
{
    const QVariant dia = db().dialecto().valorFecha(QDate(2023, 5, 2));
    QList<std::pair<QString, double>> consultas;
    for (int i = 0; i < 10; ++i)
        consultas << std::pair{QStringLiteral("B%1").arg(i, 2, 10, QChar(u'0')), 20.0};
    for (int i = 0; i < 10; ++i)
        consultas << std::pair{QStringLiteral("B00"), 20.0};
    for (double v : {90.0, 80.0, 70.0})
        consultas << std::pair{QStringLiteral("A00"), v};
    for (int i = 1; i <= 9; ++i)
        consultas << std::pair{QStringLiteral("C%1").arg(i), 100.0};
    for (const auto &[dx, valor] : consultas)
        insertar("Rips_Consulta (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Consulta, Cod_Dx_Principal, Neto_Pagar, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F1"), QStringLiteral("CC"),
                  QStringLiteral("500"), dia, dx, valor, QStringLiteral("G")});
    contexto().filtros.inicio = QDate(2023, 1, 1);
    contexto().filtros.fin = QDate(2023, 12, 31);
    ASSERT_TRUE(RptDiezDxppalConsulta(contexto()));
    for (int ranura : {1, 2}) {
        SCOPED_TRACE(ranura);
        const reporte::DocumentoReporte &doc = control->reporte(ranura).documento();
        // A00 240, B00 220, then eight of C1..C9 at 100.
        ASSERT_EQ(doc.datos().numeroFilas(), 10);
        const QStringList pagina = doc.textosPagina(0);
        EXPECT_EQ(pagina.count(QStringLiteral("A00")), 1);
        EXPECT_EQ(pagina.count(QStringLiteral("B00")), 1);
        EXPECT_EQ(pagina.count(QStringLiteral("B01")), 0);
        const auto total = [&](const QString &rotulo) {
            const qsizetype i = pagina.indexOf(rotulo);
            return i < 1 ? QString() : pagina.at(i - 1);
        };
        EXPECT_EQ(total(QStringLiteral("Total de los diez mayores valores de IPS NORTE (050010000101)")),
                  QStringLiteral("$ 1.260"));
        EXPECT_EQ(total(QStringLiteral("Total del reporte")), QStringLiteral("$ 1.260"));
    }
}

// Two municipalities of one name in two departments stay apart, each
// printed with its department.
TEST_P(ReportesControl, MunicipiosDelMismoNombre)
{
    insertar("Departamento (Cod_Departamento, Nombre_Departamento)", {QStringLiteral("25"), QStringLiteral("CUNDINAMARCA")});
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Nombre_Municipio = 'BELLO', Cod_Departamento = '25' "
                                 "WHERE Cod_Municipio = '05002'"));
    struct Caso
    {
        int indice, ranura;
        QList<std::pair<QString, int>> textos; // times on the first page
    };
    const QString antioquia = QStringLiteral("Municipio del usuario: BELLO (ANTIOQUIA)");
    const QString cundinamarca = QStringLiteral("Municipio del usuario: BELLO (CUNDINAMARCA)");
    const QList<Caso> casos{
        {14, 1, {{antioquia, 1}, {cundinamarca, 1}}},
        {15, 2, {{antioquia, 1}, {cundinamarca, 1}}},
        {4, 1, {{QStringLiteral("ANTIOQUIA"), 1}, {QStringLiteral("CUNDINAMARCA"), 1}}},
        {1, 3, {{QStringLiteral("Municipio: BELLO (ANTIOQUIA)"), 1}, {QStringLiteral("Municipio: BELLO (CUNDINAMARCA)"), 1}}},
        // 500 of Bello, 600 of Medellín; 700 of the other Bello twice.
        {2, 1, {{QStringLiteral("ANTIOQUIA"), 2}, {QStringLiteral("CUNDINAMARCA"), 2}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), c.indice));
        const QStringList pagina = control->reporte(c.ranura).documento().textosPagina(0);
        for (const auto &[t, veces] : c.textos)
            EXPECT_EQ(pagina.count(t), veces) << t.toStdString() << "\n" << pagina.join(u'|').toStdString();
    }
}

TEST_P(ReportesControl, ConsolidadoFacturado)
{
    const QString consulta = QStringLiteral("SELECT Cod_IPS, Ano, Mes, CAST(ROUND(Valor_Factura * 100) AS INTEGER), Num_Facturas, Num_Usuarios FROM "
                                            "Rpt_Servicios_Facturados WHERE Cod_Usuario = ? ORDER BY Cod_IPS, Ano, Mes");
    contexto().filtros.tipoRips = TipoRips::Generales;
    ASSERT_TRUE(RptConsolidadoFacturado(contexto()));
    // March: F1, stored in two remissions, and F4 (without services) are two
    // invoices, each valued once; F1's four consultations, procedure and
    // hospitalisation are six attentions.
    EXPECT_EQ(filas(consulta, {kOperador}),
              (QStringList{QStringLiteral("%1|2024|3|13000000|2|6").arg(kIps1),
                           QStringLiteral("%1|2024|12|20000050|1|3").arg(kIps1)}));
    contexto().filtros.tipoRips = TipoRips::Contratados;
    contexto().filtros.institucion = kIps2;
    ASSERT_TRUE(RptConsolidadoFacturado(contexto()));
    // A hospitalisation and a procedure of one person are two attentions.
    EXPECT_EQ(filas(consulta, {kOperador}), QStringList{QStringLiteral("%1|2024|5|5000000|1|2").arg(kIps2)});
    EXPECT_EQ(filas(consulta, {kOtroOperador}), QStringList{QStringLiteral("%1|2024|1|100|1|1").arg(kIps1)});
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 1);
}

// An invoice of three linked users: its value stands beside each of them
// and counts once in the provider's total and the report's, printed whole.
TEST_P(ReportesControl, FacturaDeVariosVinculadosCuentaUnaVez)
{
    facturaDeVariosVinculados();
    ASSERT_TRUE(RptPagosVinculados(contexto()));
    const QStringList pagina = control->reporte(1).documento().textosPagina(0);
    const auto cifra = [&](const QString &rotulo) {
        const qsizetype i = pagina.indexOf(rotulo);
        return i < 1 ? QString() : pagina.at(i - 1);
    };
    const QString valor = QStringLiteral("$ 1.234.567.890.123");
    EXPECT_EQ(pagina.count(valor), 4) << pagina.join(u'|').toStdString();
    EXPECT_EQ(cifra(QStringLiteral("Total pagado a IPS NORTE (%1): 1 facturas").arg(kIps3)), valor);
    // F1 (stored twice, listed once) and F2 of IPS 1, F3 of IPS 2 (two
    // linked users), and FG.
    EXPECT_EQ(cifra(QStringLiteral("Total pagado a IPS NORTE (%1): 2 facturas").arg(kIps1)), QStringLiteral("$ 300.001"));
    EXPECT_EQ(cifra(QStringLiteral("Total pagado a IPS BELLO (%1): 1 facturas").arg(kIps2)), QStringLiteral("$ 50.000"));
    EXPECT_EQ(cifra(QStringLiteral("Total pagado por servicios a la población vinculada (7 facturas de usuarios, 4 facturas)")),
              QStringLiteral("$ 1.234.568.240.124"));
}

// Two providers of one name stay apart in every report that groups by
// provider, each printed with its code and municipality.
TEST_P(ReportesControl, PrestadoresDelMismoNombre)
{
    const Dialect &d = db().dialecto();
    db().ejecutar(QStringLiteral("UPDATE Institucion SET Nombre_Institucion = 'IPS NORTE' WHERE Cod_Institucion = ?"), {kIps2});
    // Deaths of 2024 at both: a referred admission of 700 at IPS 2 after
    // its procedure, and one of 500 at IPS 1; in emergencies, 100's at
    // IPS 1 and 800's at IPS 2 (referred), then 800's return.
    for (auto [ips, tipo, numero, ingreso, egreso] :
         {std::tuple{kIps2, "TI", "700", QDate(2024, 2, 5), QDate(2024, 2, 10)},
          {kIps1, "CC", "500", QDate(2024, 8, 1), QDate(2024, 8, 3)}})
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Estado_Salida, Cod_Dx_Causa_Muerte_U, "
                 "Fecha_Egreso, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), ips, QStringLiteral("F3"), QString::fromLatin1(tipo),
                  QString::fromLatin1(numero), 3, d.valorFecha(ingreso), QStringLiteral("J189"), QStringLiteral("J189"), 2,
                  QStringLiteral("O800"), d.valorFecha(egreso), QStringLiteral("G")});
    for (auto [ips, numero, dia, hora, salida, destino, estado] :
         {std::tuple{kIps1, "100", 1, "08:00", "09:00", 1, 2}, {kIps2, "800", 2, "10:00", "12:00", 2, 2},
          {kIps2, "800", 2, "14:00", "18:00", 1, 1}})
        insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso, "
                 "Hora_Ingreso, Cod_Dx_Salida, Destino_Salida, Estado_Salida, Causa_Muerte_U, Fecha_Salida_Obs, "
                 "Hora_Salida_Obs, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), ips, QStringLiteral("F9"), QStringLiteral("CC"),
                  QString::fromLatin1(numero), d.valorFecha(QDate(2024, 5, dia)), QString::fromLatin1(hora),
                  QStringLiteral("J189"), destino, estado, QStringLiteral("O800"), d.valorFecha(QDate(2024, 5, dia)),
                  QString::fromLatin1(salida), QStringLiteral("G")});
    const QString norte = QStringLiteral("IPS NORTE (%1)").arg(kIps1);
    const QString bello = QStringLiteral("IPS NORTE (%1)").arg(kIps2);
    const QStringList encabezados{QStringLiteral("Prestador: %1 · Municipio: MEDELLÍN").arg(norte),
                                  QStringLiteral("Prestador: %1 · Municipio: BELLO").arg(bello)};
    struct Caso
    {
        int indice, ranura;
        QStringList textos; // once each on the first page
    };
    const QList<Caso> casos{{3, 1, encabezados},  {3, 2, encabezados}, {3, 3, encabezados},  {5, 1, encabezados},
                            {5, 2, encabezados},  {5, 3, encabezados}, {7, 1, encabezados},  {7, 2, {norte, bello}},
                            {8, 1, encabezados},  {8, 2, encabezados}, {8, 3, encabezados},  {10, 1, encabezados},
                            {11, 1, encabezados}, {12, 1, encabezados}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.indice << "/" << c.ranura);
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), c.indice));
        const QStringList pagina = control->reporte(c.ranura).documento().textosPagina(0);
        for (const QString &t : c.textos)
            EXPECT_EQ(pagina.count(t), 1) << t.toStdString() << "\n" << pagina.join(u'|').toStdString();
    }
}

// Every ratio and average prints on the provider's line and the report's
// the figure of that line's sums, not of its rows.
TEST_P(ReportesControl, IndicadoresEnCadaLineaDeTotales)
{
    muertesYReingresos();
    contexto().filtros.tipoRips = TipoRips::Generales;
    const QString norte = QStringLiteral("IPS NORTE (%1)").arg(kIps1);
    const QString bello = QStringLiteral("IPS BELLO (%1)").arg(kIps2);
    struct Caso
    {
        int indice, ranura;
        QStringList lineas; // totals then label, each line as the page gives it
    };
    const QList<Caso> casos{
        // Deaths over stays ended in 2024: 1 of 3 at IPS 1, none of 1 at IPS 2.
        {3, 3, {"3|1|33,33 %|Indicador de " + norte, "1|0|0,00 %|Indicador de " + bello, "4|1|25,00 %|Indicador del reporte"}},
        {5, 3, {"6|1|16,67 %|Indicador de " + norte, "1|0|0,00 %|Indicador de " + bello, "7|1|14,29 %|Indicador del reporte"}},
        // Procedures followed by a stay at the same provider.
        {8, 3, {"4|2|50,00 %|Indicador de " + norte, "1|1|100,00 %|Indicador de " + bello, "5|3|60,00 %|Indicador del reporte"}},
        // 330.000,50 of 9 attentions and of 3 invoices, not the mean of the
        // months' figures.
        {17, 1, {"9|$ 330.001|$ 36.667|Total IPS NORTE", "9|$ 330.001|$ 36.667|Total a cargo del ente territorial"}},
        {17, 2, {"3|$ 330.001|$ 110.000|Total IPS NORTE", "3|$ 330.001|$ 110.000|Total a cargo del ente territorial"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.indice << "/" << c.ranura);
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), c.indice));
        const QString t = pagina(c.ranura);
        for (const QString &l : c.lineas)
            EXPECT_TRUE(t.contains(l)) << l.toStdString() << "\n" << t.toStdString();
    }
}

// 0201008 lists each procedure date with the stay that follows it, and its
// totals count the stays; the percentage says what it counts.
TEST_P(ReportesControl, ReingresosPostquirurgicosCuentanEstancias)
{
    muertesYReingresos();
    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    for (int ranura : {1, 2}) {
        SCOPED_TRACE(ranura);
        // 500's stay of 5 June after procedures of 1 and 4 June; 700's.
        EXPECT_EQ(control->reporte(ranura).documento().datos().numeroFilas(), 3);
        const QString t = pagina(ranura);
        EXPECT_TRUE(t.contains(QStringLiteral("|Total de reingresos: 2;"))) << t.toStdString();
    }
    EXPECT_TRUE(pagina(3).contains(QStringLiteral("Con reingreso cuenta procedimientos, no hospitalizaciones")));
}

// An invoice stored in two remissions and a person with a user row in each
// count once in every total.
TEST_P(ReportesControl, CadaFacturaYCadaPersonaUnaVez)
{
    ASSERT_TRUE(RptValorIPS(contexto()));
    QString t = pagina(1);
    // F1 (R1 and R2), F2 and F4 at IPS 1; F3 at IPS 2.
    EXPECT_TRUE(t.contains(QStringLiteral("$ 330.001|Total IPS NORTE (%1): 3 facturas").arg(kIps1))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("$ 380.001|Total del reporte (4 facturas)"))) << t.toStdString();

    // 500 referred again to IPS 1 in September, in both services.
    const Dialect &d = db().dialecto();
    insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Via_Ingreso, "
             "Fecha_Ingreso, Cod_Dx_Ppal_In, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
             {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F1"), QStringLiteral("CC"), QStringLiteral("500"), 3,
              d.valorFecha(QDate(2024, 9, 1)), QStringLiteral("J189"), 1, d.valorFecha(QDate(2024, 9, 2)), QStringLiteral("G")});
    insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso, "
             "Hora_Ingreso, Cod_Dx_Salida, Destino_Salida, Estado_Salida, Fecha_Salida_Obs, Hora_Salida_Obs, Tipo_RIPS)",
             {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F1"), QStringLiteral("CC"), QStringLiteral("500"),
              d.valorFecha(QDate(2024, 9, 1)), QStringLiteral("08:00"), QStringLiteral("J189"), 2, 1,
              d.valorFecha(QDate(2024, 9, 1)), QStringLiteral("10:00"), QStringLiteral("G")});
    for (const auto &[indice, texto] :
         {std::pair{10, QStringLiteral("Pacientes remitidos a IPS NORTE (%1): 1 (2 ingresos)|Total de pacientes remitidos: 1 (2 ingresos)")},
          {11, QStringLiteral("Pacientes remitidos desde IPS NORTE (%1): 1 (2 egresos)|Total de pacientes remitidos: 1 (2 egresos)")}}) {
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), indice));
        t = pagina(1);
        EXPECT_TRUE(t.contains(texto.arg(kIps1))) << t.toStdString();
    }

    ASSERT_TRUE(RptTipoUsuario(contexto()));
    t = pagina(1);
    // 600 stands in R1 and R2: eight persons in nine user rows, each listed
    // once although R1 bills at two providers.
    EXPECT_TRUE(t.contains(QStringLiteral("Usuarios de tipo 3: 4 (50,0 % del reporte)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total de usuarios: 8 (9 registros, uno por remisión; cada persona cuenta una vez)")))
        << t.toStdString();
}

// Invoice FX of a provider stored in two remissions with other values (a
// corrected re-send the load without duplicate control keeps), billed to
// two linked persons in each: every report that counts it once takes the
// values of the copy loaded last, as SQL of its own picks it, and lists each
// person on it once.
TEST_P(ReportesControl, FacturaEnDosRemisionesValeSuUltimaCarga)
{
    const Dialect &d = db().dialecto();
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {kIps3, QStringLiteral("IPS ABEJORRAL"), QStringLiteral("05002"), QStringLiteral("AC")});
    const auto carga = [](int dia) { return QDateTime(QDate(2024, 9, dia), QTime(10, 0)); };
    const auto pesos = [](double v) -> QString {
        QString n = QString::number(qRound64(v));
        for (qsizetype i = n.size() - 3; i > 0; i -= 3)
            n.insert(i, u'.');
        return QStringLiteral("$ ") + n;
    };
    struct Caso
    {
        const char *nombre;
        QDateTime cargaR5, cargaR6; // R5: $ 700.000 without copay; R6: $ 900.000, copay $ 5.000
        QDate fechaR6;              // R5's invoice date is 1 August
    };
    const QList<Caso> casos{
        {"la corrección cargada después", carga(1), carga(2), QDate(2024, 8, 1)},
        {"la primera remisión cargada otra vez después", carga(3), carga(2), QDate(2024, 8, 1)},
        {"en el mismo segundo, la de número mayor", carga(2), carga(2), QDate(2024, 8, 1)},
        {"la corrección cambia la fecha de la factura", carga(1), carga(2), QDate(2024, 9, 15)},
    };
    contexto().filtros.institucion = kIps3;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char *t : {"Rips_Servicios_Facturados", "Rips_Consulta"})
            db().ejecutar(QStringLiteral("DELETE FROM %1 WHERE Cod_IPS = ?").arg(QLatin1String(t)), {kIps3});
        for (auto [remision, cargada, fecha, copago, neto] :
             {std::tuple{"R5", c.cargaR5, QDate(2024, 8, 1), 0.0, 700000.0}, {"R6", c.cargaR6, c.fechaR6, 5000.0, 900000.0}}) {
            insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
                     "Copago, Neto_Pagar_Contratante, Tipo_RIPS, Fecha_Sistema)",
                     {QString::fromLatin1(remision), QStringLiteral("I"), kIps3, QStringLiteral("FX"), d.valorFecha(fecha),
                      QStringLiteral("EPS UNO"), copago, neto, QStringLiteral("G"), d.valorFechaHora(cargada)});
            for (auto [tipo, numero] : {std::pair{"CC", "500"}, {"TI", "700"}})
                consulta(QString::fromLatin1(remision), kIps3, QStringLiteral("FX"), QString::fromLatin1(tipo),
                         QString::fromLatin1(numero), d.valorFecha(fecha));
        }
        identificar();
        const QStringList ultima = filas(QStringLiteral("SELECT Copago, Neto_Pagar_Contratante, Fecha_Factura FROM (SELECT "
                                                        "Copago, Neto_Pagar_Contratante, Fecha_Factura, ROW_NUMBER() OVER "
                                                        "(PARTITION BY Cod_IPS, Num_Factura ORDER BY Fecha_Sistema DESC, "
                                                        "Remision DESC) AS Orden FROM Rips_Servicios_Facturados WHERE "
                                                        "Cod_IPS = ?) X WHERE Orden = 1"),
                                         {kIps3});
        ASSERT_EQ(ultima.size(), 1);
        const QStringList campos = ultima.first().split(u'|');
        const double copago = campos.at(0).toDouble(), neto = campos.at(1).toDouble();
        const int mes = QDate::fromString(campos.at(2).left(10), Qt::ISODate).month();

        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), 12));
        QString t = pagina(1);
        EXPECT_TRUE(t.contains(pesos(copago) + u'|' + pesos(neto) + QStringLiteral("|Total del reporte (1 facturas)")))
            << t.toStdString();

        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), 2));
        EXPECT_EQ(columnas(1, {QStringLiteral("Rips_Usuario_Afil.NUM_DOC"), QStringLiteral("Rips_Usuario_Afil.NUM_FAC")}),
                  (QStringList{QStringLiteral("500|FX"), QStringLiteral("700|FX")}));
        t = pagina(1);
        EXPECT_TRUE(t.contains(pesos(neto) + QStringLiteral("|Total pagado por servicios a la población vinculada (2 "
                                                             "facturas de usuarios, 1 facturas)")))
            << t.toStdString();

        contexto().filtros.tipoRips = TipoRips::Generales;
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), 17));
        EXPECT_EQ(filas(QStringLiteral("SELECT Mes, CAST(ROUND(Valor_Factura) AS INTEGER), Num_Facturas FROM "
                                       "Rpt_Servicios_Facturados WHERE Cod_Usuario = ?"),
                        {kOperador}),
                  QStringList{QStringLiteral("%1|%2|1").arg(mes).arg(qRound64(neto))});
    }
}

// Rows whose printed keys tie come in the same order on every engine: the
// rest of the row's key, byte by byte; surnames in Spanish order (ÁLVAREZ
// before ETA).
TEST_P(ReportesControl, ListadosEnElMismoOrdenEnCadaMotor)
{
    const Dialect &d = db().dialecto();
    facturaDeVariosVinculados();
    const QVariant fin = d.valorFecha(QDate(2024, 12, 31));
    // 901's second invoice of the same day; F0 of 700 and of 704 (surname
    // with an accent), both linked of level 1 in Abejorral.
    insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
             "Neto_Pagar_Contratante, Tipo_RIPS)",
             {QStringLiteral("R3"), QStringLiteral("I"), kIps3, QStringLiteral("FF"), d.valorFecha(QDate(2024, 7, 1)),
              QStringLiteral("EPS UNO"), 10, QStringLiteral("G")});
    consulta(QStringLiteral("R3"), kIps3, QStringLiteral("FF"), QStringLiteral("CC"), QStringLiteral("901"),
             d.valorFecha(QDate(2024, 7, 1)));
    insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
             "Neto_Pagar_Contratante, Tipo_RIPS)",
             {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F0"), fin, QStringLiteral("EPS UNO"), 10,
              QStringLiteral("G")});
    insertar("SISBEN (Tipo_Doc, Num_Doc, Codigo_Municipio, Fecha_Nac, Nivel_Sisben)",
             {QStringLiteral("TI"), QStringLiteral("704"), QVariant(QMetaType(QMetaType::QString)), d.valorFecha(QDate()), 1});
    insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Apellido, "
             "Primer_Nombre, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS)",
             {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("TI"), QStringLiteral("704"), QStringLiteral("3"),
              QStringLiteral("ÁLVAREZ"), QStringLiteral("ANA"), 12, 1, QStringLiteral("F"), QStringLiteral("05"),
              QStringLiteral("002"), QStringLiteral("U"), QStringLiteral("G")});
    for (const char *numero : {"704", "700"})
        consulta(QStringLiteral("R1"), kIps1, QStringLiteral("F0"), QStringLiteral("TI"), QString::fromLatin1(numero), fin);
    identificar();
    // Two more stays of IPS 1 that end on 11 March, stored after 500's.
    for (auto [numero, dia] : {std::pair{"800", 1}, {"100", 5}})
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F1"), QStringLiteral("CC"),
                  QString::fromLatin1(numero), 1, d.valorFecha(QDate(2024, 3, dia)), QStringLiteral("J189"), 1,
                  d.valorFecha(QDate(2024, 3, 11)), QStringLiteral("G")});

    const QStringList afiliado{QStringLiteral("Rips_Usuarios_Facturas.NUM_DOC"), QStringLiteral("NUM_FAC")};
    struct Caso
    {
        int indice, ranura;
        QStringList campos;
        QStringList filas;
    };
    const QList<Caso> casos{
        {1, 3, afiliado, {"704|F0", "700|F3", "700|F0", "700|F2", "500|F1"}},
        {1, 5, afiliado, {"600|F3", "901|FF", "901|FG", "902|FG", "903|FG"}},
        {2, 1, {QStringLiteral("Rips_Usuario_Afil.NUM_DOC"), QStringLiteral("Rips_Usuario_Afil.NUM_FAC")},
         {"500|F1", "700|F0", "704|F0", "700|F2", "901|FF", "901|FG", "902|FG", "903|FG", "600|F3", "700|F3"}},
        {3, 3, {QStringLiteral("Rips_Hospitalizacion.Num_Documento")}, {"100", "500", "800", "500"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.indice << "/" << c.ranura);
        control->descargarVentana();
        ASSERT_TRUE(DespacharReporte(contexto(), c.indice));
        EXPECT_EQ(columnas(c.ranura, c.campos), c.filas);
    }
}

// Listings print the same page on every engine: surnames in Spanish order
// whatever the database's comparison (0201013), and rows whose date and
// document tie in the order of the rest of what they show (0201008, 0201016),
// none of them the order they were stored in.
TEST_P(ReportesControl, NombresYEmpatesEnElMismoOrdenEnCadaMotor)
{
    const Dialect &d = db().dialecto();
    int numero = 400;
    for (const char *apellido : {"Z", "ÑUÑEZ", "NUÑEZ", "Ñ", "ÁLVAREZ", "NUNEZ", "ALVAREZ"})
        insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Apellido, "
                 "Primer_Nombre, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("CC"), QString::number(numero++),
                  QStringLiteral("5"), QString::fromUtf8(apellido), QStringLiteral("ANA"), 30, 1, QStringLiteral("F"),
                  QStringLiteral("05"), QStringLiteral("001"), QStringLiteral("U"), QStringLiteral("G")});
    // 900 twice, as CC and as TI, admitted on 10 June after a procedure:
    // CC's of 3 June stored first, TI's of 2 June.
    for (auto [tipo, dia] : {std::pair{"CC", 3}, {"TI", 2}}) {
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F9"), QString::fromLatin1(tipo),
                  QStringLiteral("900"), d.valorFecha(QDate(2024, 6, dia)), QStringLiteral("890201"), QStringLiteral("J189"),
                  1000, QStringLiteral("G")});
    }
    // Three stays of K359 admitted on 10 April, stored against the order of
    // their exits and documents; the two 900 of 10 June.
    struct Estancia
    {
        const char *tipo, *numero;
        QDate ingreso, egreso;
        const char *dx;
    };
    for (const Estancia &e : {Estancia{"CC", "300", QDate(2024, 4, 10), QDate(2024, 4, 12), "K359"},
                              Estancia{"TI", "200", QDate(2024, 4, 10), QDate(2024, 4, 11), "K359"},
                              Estancia{"CC", "200", QDate(2024, 4, 10), QDate(2024, 4, 11), "K359"},
                              Estancia{"CC", "900", QDate(2024, 6, 10), QDate(2024, 6, 12), "K359"},
                              Estancia{"TI", "900", QDate(2024, 6, 10), QDate(2024, 6, 12), "K359"}})
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F9"), QString::fromLatin1(e.tipo),
                  QString::fromLatin1(e.numero), 1, d.valorFecha(e.ingreso), QString::fromLatin1(e.dx),
                  QString::fromLatin1(e.dx), 1, d.valorFecha(e.egreso), QStringLiteral("G")});

    const auto solo = [](const QStringList &filas, const QString &marca) {
        QStringList out;
        for (const QString &f : filas) {
            if (f.startsWith(marca))
                out << f.mid(marca.size());
        }
        return out;
    };
    contexto().filtros.tipoRips = TipoRips::Generales;
    ASSERT_TRUE(DespacharReporte(contexto(), 13));
    // (a user shows beside each provider of the remission: once is enough here)
    QStringList apellidos = solo(columnas(1, {QStringLiteral("Tipo_Usuario"), QStringLiteral("Primer_Apellido")}), QStringLiteral("5|"));
    apellidos.removeDuplicates();
    EXPECT_EQ(apellidos,
              (QStringList{QStringLiteral("ALVAREZ"), QStringLiteral("ÁLVAREZ"), QStringLiteral("NUNEZ"),
                           QStringLiteral("NUÑEZ"), QStringLiteral("Ñ"), QStringLiteral("ÑUÑEZ"), QStringLiteral("Z")}));
    control->descargarVentana();
    ASSERT_TRUE(DespacharReporte(contexto(), 8));
    EXPECT_EQ(solo(columnas(1, {QStringLiteral("NUM_DOC"), QStringLiteral("TIPO_DOC"), QStringLiteral("TIEMPO")}),
                   QStringLiteral("900|")),
              (QStringList{QStringLiteral("TI|8"), QStringLiteral("CC|7")}));
    control->descargarVentana();
    ASSERT_TRUE(DespacharReporte(contexto(), 16));
    for (int ranura : {1, 2})
        EXPECT_EQ(solo(columnas(ranura, {QStringLiteral("Cod_Dx_Ppal_Egreso"), QStringLiteral("Rips_Hospitalizacion.Tipo_Documento"),
                                         QStringLiteral("Rips_Hospitalizacion.Num_Documento")}),
                       QStringLiteral("K359|")),
                  (QStringList{QStringLiteral("CC|200"), QStringLiteral("TI|200"), QStringLiteral("CC|300"),
                               QStringLiteral("CC|900"), QStringLiteral("TI|900")}))
            << ranura;
}

// Readmissions of one document, admission date and procedure date stand in
// the order of the document type, then of the admission diagnosis, byte by
// byte: neither the order they were stored in nor the case-blind order they
// were grouped in.
TEST_P(ReportesControl, ReingresosPostquirurgicosEmpatadosPorTipoYDiagnostico)
{
    const Dialect &d = db().dialecto();
    for (const char *tipo : {"cc", "TI"})
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F9"), QString::fromLatin1(tipo),
                  QStringLiteral("950"), d.valorFecha(QDate(2024, 6, 3)), QStringLiteral("890201"), QStringLiteral("J189"),
                  1000, QStringLiteral("G")});
    for (const char *tipo : {"cc", "TI"})
        for (const char *dx : {"j189", "K359"})
            insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                     "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Estado_Salida, Fecha_Egreso, Tipo_RIPS)",
                     {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F9"), QString::fromLatin1(tipo),
                      QStringLiteral("950"), 1, d.valorFecha(QDate(2024, 6, 10)), QString::fromLatin1(dx), 1,
                      d.valorFecha(QDate(2024, 6, 12)), QStringLiteral("G")});

    contexto().filtros.tipoRips = TipoRips::Generales;
    ASSERT_TRUE(DespacharReporte(contexto(), 8));
    for (int ranura : {1, 2}) {
        QStringList filas;
        for (const QString &f : columnas(ranura, {QStringLiteral("NUM_DOC"), QStringLiteral("TIPO_DOC"), QStringLiteral("PROCEDIMIENTO")}))
            if (f.startsWith(QStringLiteral("950|")))
                filas << f.mid(4);
        EXPECT_EQ(filas, (QStringList{QStringLiteral("TI|K359"), QStringLiteral("TI|j189"), QStringLiteral("cc|K359"),
                                      QStringLiteral("cc|j189")}))
            << ranura;
    }
}

// The percentage marks a procedure when a readmission follows a CUPS
// procedure of its provider, document type, number and date, without regard
// to case: a procedure that differs in any one of the four is not marked.
// Two admissions after the same procedures still list each procedure once.
TEST_P(ReportesControl, PorcentajeMarcaElProcedimientoDeCadaReingreso)
{
    const Dialect &d = db().dialecto();
    struct Caso
    {
        QString ips;
        const char *tipo, *numero;
        int dia;
        const char *codigo;
        const char *marca;
    };
    const QList<Caso> casos{
        {kIps1, "CC", "7770", 1, "890201", "1"}, // followed by the admission of 10 June
        {kIps1, "cc", "7770", 1, "X1", "1"},     // the same key without case, not a CUPS code
        {kIps1, "TI", "7770", 1, "X2", "0"},
        {kIps1, "CC", "7771", 1, "X3", "0"},
        {kIps1, "CC", "7770", 2, "X4", "0"},
        {kIps2, "CC", "7770", 1, "X5", "0"},
    };
    for (const Caso &c : casos)
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {QStringLiteral("R9"), QStringLiteral("I"), c.ips, QStringLiteral("P7770"), QString::fromLatin1(c.tipo),
                  QString::fromLatin1(c.numero), d.valorFecha(QDate(2024, 6, c.dia)), QString::fromLatin1(c.codigo),
                  QStringLiteral("J189"), 1000, QStringLiteral("G")});
    ingreso(QStringLiteral("7770"), QDate(2024, 6, 10));
    ingreso(QStringLiteral("7770"), QDate(2024, 6, 20));

    ASSERT_TRUE(RptReingresosProcedimiento(contexto()));
    QStringList marcas;
    for (const QString &f : columnas(3, {QStringLiteral("Rips_Procedimiento.Num_Documento"), QStringLiteral("Cod_Procedimiento"),
                                         QStringLiteral("Reingreso")}))
        if (f.startsWith(QStringLiteral("777")))
            marcas << f;
    QStringList esperadas;
    for (const Caso &c : casos)
        esperadas << QStringList{QString::fromLatin1(c.numero), QString::fromLatin1(c.codigo), QString::fromLatin1(c.marca)}.join(u'|');
    marcas.sort();
    esperadas.sort();
    EXPECT_EQ(marcas, esperadas);
}

// Procedures without a principal diagnosis, however costly, take no place
// among the ten.
TEST_P(ReportesControl, DiezDiagnosticosSoloConDiagnostico)
{
    const QVariant nulo(QMetaType(QMetaType::QString));
    for (const QVariant &dx : {nulo, QVariant(QStringLiteral("")), QVariant(QStringLiteral(" "))})
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {QStringLiteral("R1"), QStringLiteral("I"), kIps1, QStringLiteral("F1"), QStringLiteral("CC"),
                  QStringLiteral("500"), db().dialecto().valorFecha(QDate(2024, 8, 1)), QStringLiteral("890201"), dx,
                  9000000, QStringLiteral("G")});
    ASSERT_TRUE(RptDiezDxppalProcedimiento(contexto()));
    EXPECT_EQ(filas(QStringLiteral("SELECT COD_MUN, COD_DX, CAST(ROUND(VALOR * 100) AS INTEGER) FROM RIPS_PROCEDIMIENTO_NETO "
                                   "ORDER BY COD_MUN")),
              (QStringList{QStringLiteral("05002|J189|4500025"), QStringLiteral("05088|J189|22100000")}));
    for (int ranura : {1, 2}) {
        const QStringList pagina = control->reporte(ranura).documento().textosPagina(0);
        EXPECT_EQ(control->reporte(ranura).documento().datos().numeroFilas(), 2);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Solo se clasifican los procedimientos con diagnóstico principal.")));
    }
}

NORVANE_EN_AMBOS_MOTORES(ReportesControl);

} // namespace
