#include "ComunReporte.h"
#include "FixtureSalud.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/ReportesFrecuencia.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

class ReportesFrecuencia : public PruebaSalud
{
protected:
    int filas(const QString &tabla, const QString &operador)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE Usuario = ?"),
                            {operador})
            .toInt();
    }

    // The value of a field in the first row of a slot's data whose fields
    // hold the given values.
    QVariant valor(int ranura, const QList<std::pair<const char *, QString>> &clave, const char *campo)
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
            const int i = d.indiceCampo(QString::fromLatin1(campo));
            if (igual && i >= 0)
                return d.valor(f, i);
        }
        return {};
    }

    bool ejecutar(int posicion) { return EjecutarReporteFrecuencia(contexto(), *miembroFrecuencia(posicion)); }
};

TEST_P(ReportesFrecuencia, LosCuarentaYOchoMiembros)
{
    ASSERT_EQ(miembrosFrecuencia().size(), 48);
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    QSet<int> posiciones;
    QSet<QString> plantillas;
    for (const MiembroFrecuencia &m : miembrosFrecuencia()) {
        SCOPED_TRACE(m.procedimiento.toStdString());
        posiciones << m.posicion;
        const int vistos = visores;
        ASSERT_TRUE(ejecutar(m.posicion));
        EXPECT_EQ(visores, vistos + 1);
        const bool tipo = m.desglose == MiembroFrecuencia::Desglose::TipoUsuario;
        const QString tabla = tipo ? QStringLiteral("Rpt_Frecuencia_Tipo_Usuario") : QStringLiteral("Rpt_Frecuencia_Sexo_Zona");
        const QString tablaEdad = tabla + (m.porRango ? QStringLiteral("_Edad") : QString());
        EXPECT_GT(filas(tablaEdad, kOperador), 0);
        EXPECT_EQ(filas(tablaEdad, kOtroOperador), 2);
        const QString niveles[3] = {QString(), QStringLiteral("Reg"), QStringLiteral("Dep")};
        const QString botones[3] = {QStringLiteral("Por Municipio"), QStringLiteral("Por Regional"),
                                    QStringLiteral("Por Departamento")};
        for (int n = 1; n <= 3; ++n) {
            reporte::ReporteCargado &r = control->reporte(n);
            ASSERT_TRUE(r.abierto()) << n;
            const QString plantilla = QStringLiteral("frecuenciaGeneral") + (tipo ? QStringLiteral("Tipo") : QString())
                                      + niveles[n - 1] + (m.porRango ? QStringLiteral("Edad") : QString());
            EXPECT_EQ(r.plantilla()->nombre, plantilla);
            plantillas << plantilla;
            EXPECT_EQ(r.titulo(), m.titulos[n - 1]);
            EXPECT_EQ(r.formulaSeleccion(), u'{' + tabla + QStringLiteral(".Usuario} = 'OPA' "));
            EXPECT_EQ(r.campoFormula(QStringLiteral("@NombreReporte")), m.nombreReporte);
            EXPECT_EQ(r.campoFormula(QStringLiteral("@Titulo")), QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"));
            if (m.porRango)
                EXPECT_TRUE(r.campoFormula(QStringLiteral("TituloRango"))
                                .startsWith(u"if {" + tabla + QStringLiteral(".Rango_Edad} = 1 then 'Menores De un Año'")));
            EXPECT_EQ(control->textoBoton(n - 1), botones[n - 1]);
            EXPECT_GT(r.documento().datos().numeroFilas(), 0) << n;
        }
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    }
    EXPECT_EQ(posiciones.size(), 48);
    EXPECT_EQ(plantillas.size(), 12);
    EXPECT_EQ(miembroFrecuencia(51)->nombreReporte, QStringLiteral("Frecuencia de la Morbilidad General por Consulta y "
                                                                   "Urgencias"));
    EXPECT_EQ(miembroFrecuencia(92)->nombreReporte,
              QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298Grupos "));
    EXPECT_EQ(miembroFrecuencia(84)->titulos[2], QStringLiteral("Frecuencia de la Morbilidad General por Consulta y "
                                                                "Urgencias Según Tipo de Usuario Por Departamentos y "
                                                                "Rango de Edad."));
    EXPECT_EQ(miembroFrecuencia(43), nullptr);
}

TEST_P(ReportesFrecuencia, CifrasPorNivelYPasadasSumadas)
{
    // 0103069: consultations and emergencies by 21 group, sex and zone.
    ASSERT_TRUE(ejecutar(88));
    // Group 10 in Medellín: two consultations and one emergency, two passes summed in one row.
    EXPECT_EQ(filas(QStringLiteral("Rpt_Frecuencia_Sexo_Zona"), kOperador), 8);
    const QList<std::pair<const char *, QString>> medellin10{{"Cod_Nivel", QStringLiteral("05001")},
                                                             {"Cod_Dx_Principal", QStringLiteral("10")}};
    EXPECT_EQ(valor(1, medellin10, "Total").toInt(), 3);
    EXPECT_EQ(valor(1, medellin10, "Zona_U").toInt(), 2);
    EXPECT_EQ(valor(1, medellin10, "Zona_R").toInt(), 1);
    EXPECT_EQ(valor(1, medellin10, "Descripcion").toString(), QStringLiteral("Enfermedades del sistema respiratorio"));
    // The north regional holds Medellín and Abejorral; the department all three.
    EXPECT_EQ(valor(2, {{"Cod_Nivel", QStringLiteral("1")}, {"Cod_Dx_Principal", QStringLiteral("1")}}, "Total").toInt(), 4);
    EXPECT_EQ(valor(2, {{"Nombre_Nivel", QStringLiteral("SUR")}, {"Cod_Dx_Principal", QStringLiteral("10")}}, "Total").toInt(), 2);
    EXPECT_EQ(valor(3, {{"Nombre_Nivel", QStringLiteral("ANTIOQUIA")}, {"Cod_Dx_Principal", QStringLiteral("10")}}, "Total").toInt(),
              5);
    const reporte::DocumentoReporte &dep = control->reporte(3).documento();
    EXPECT_EQ(dep.datos().totales().at(dep.datos().agregado(dep.datos().indiceCampo(QStringLiteral("Total")))).suma, 10.0);

    // Each template as a PDF.
    QTemporaryDir dir;
    for (int n = 1; n <= 3; ++n) {
        const QString ruta = dir.filePath(QStringLiteral("frecuencia%1.pdf").arg(n));
        ASSERT_TRUE(control->reporte(n).documento().exportarPdf(ruta));
        guardarSalida(ruta, QStringLiteral("frecuencia_88_%1.pdf").arg(n));
        const QStringList lineas = lineasPdf(ruta);
        if (lineas.isEmpty())
            continue; // no pdftotext here
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21.*"),
                                     QStringLiteral(".*Total del reporte.*")},
                            true));
    }
}

// Two municipalities of one name in two departments: each heading of the
// slot by municipality names its department.
TEST_P(ReportesFrecuencia, MunicipiosDelMismoNombre)
{
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Nombre_Municipio = 'MEDELLÍN', Num_Regional = 2 WHERE Cod_Municipio = '68001'"));
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {QStringLiteral("680010000401"), QStringLiteral("IPS SANTANDER"), QStringLiteral("68001"), QStringLiteral("AC")});
    const QVariant dia = db().dialecto().valorFecha(QDate(2024, 4, 4));
    insertar("Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, Cod_Dx_Principal)",
             {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("5"), QStringLiteral("680010000401"), dia,
              QStringLiteral("A000")});
    insertar("Rips_Urgencia (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, Cod_Dx_Salida)",
             {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("5"), QStringLiteral("680010000401"), dia,
              QStringLiteral("A000")});
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    QSet<QString> vistas;
    for (const MiembroFrecuencia &m : miembrosFrecuencia()) {
        if (vistas.contains(m.plantillas()[0]))
            continue;
        vistas << m.plantillas()[0];
        SCOPED_TRACE(m.plantillas()[0].toStdString());
        ASSERT_TRUE(ejecutar(m.posicion));
        const reporte::DocumentoReporte &doc = control->reporte(1).documento();
        QStringList t;
        for (int i = 0; i < doc.paginas(); ++i)
            t += doc.textosPagina(i);
        for (const char *lugar : {"MEDELLÍN (ANTIOQUIA)", "MEDELLÍN (SANTANDER)"}) {
            EXPECT_EQ(t.count(QStringLiteral("Municipio: ") + QString::fromUtf8(lugar)), 1) << lugar;
            EXPECT_EQ(t.count(QStringLiteral("Total municipio ") + QString::fromUtf8(lugar)), 1) << lugar;
        }
    }
    EXPECT_EQ(vistas.size(), 4);
}

// The groups are numbers: 1, 4, 10, not 1, 10, 4 as texts would sort.
TEST_P(ReportesFrecuencia, GruposEnOrdenNumerico)
{
    for (int posicion : {88, 96}) {
        SCOPED_TRACE(posicion);
        ASSERT_TRUE(ejecutar(posicion));
        for (int ranura = 1; ranura <= 3; ++ranura) {
            const reporte::DocumentoReporte &doc = control->reporte(ranura).documento();
            const reporte::DatosReporte &d = doc.datos();
            const int codigo = d.indiceCampo(QStringLiteral("Cod_Dx_Principal"));
            // The codes one after another inside the innermost group.
            QStringList secuencia;
            QString grupoAnterior;
            for (int f = 0; f < d.numeroFilas(); ++f) {
                QString grupo;
                for (const reporte::GrupoPlantilla &g : doc.plantilla().grupos)
                    grupo += d.valor(f, d.indiceCampo(g.campo)).toString() + u'/';
                if (grupo != grupoAnterior)
                    secuencia << QStringLiteral("|");
                grupoAnterior = grupo;
                secuencia << d.valor(f, codigo).toString();
            }
            for (qsizetype i = 1; i < secuencia.size(); ++i) {
                if (secuencia[i - 1] != u"|" && secuencia[i] != u"|") {
                    EXPECT_LE(secuencia[i - 1].toInt(), secuencia[i].toInt()) << ranura << ": " << secuencia.join(u' ').toStdString();
                }
            }
            EXPECT_TRUE(secuencia.contains(QStringLiteral("4")) && secuencia.contains(QStringLiteral("10")))
                << ranura << ": " << secuencia.join(u' ').toStdString();
        }
    }
}

TEST_P(ReportesFrecuencia, RangosEtiquetasYAdministradoras)
{
    // 0103089: consultations and emergencies, 21 groups, user type, ranges, EPS split.
    rangos.setFilas({{"0", "0", QStringLiteral("Años")}, {"1", "1", QStringLiteral("Años")}, {"2", kYMas, QStringLiteral("Años")}});
    contexto().filtros.porAdministradora = true;
    ASSERT_TRUE(ejecutar(108));
    // The person of 12 months (360 days) and the one of 5 days count in range 1.
    EXPECT_EQ(valor(1, {{"Cod_Nivel", QStringLiteral("05001")}, {"Rango_Edad", QStringLiteral("1")},
                        {"Cod_Dx_Principal", QStringLiteral("10")}},
                    "Usr_Dez")
                  .toInt(),
              1);
    EXPECT_EQ(valor(1, {{"Cod_Nivel", QStringLiteral("05088")}, {"Rango_Edad", QStringLiteral("1")}}, "Total").toInt(), 1);
    // The 21 groups of this table keep services without administrator apart, and
    // turn '0000000' into '0000'.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Frecuencia_Tipo_Usuario_Edad WHERE Usuario = ? "
                                          "AND Cod_EAS IS NULL"),
                           {kOperador})
                  .toInt(),
              2);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Frecuencia_Tipo_Usuario_Edad WHERE Usuario = ? "
                                          "AND Cod_EAS = '0000'"),
                           {kOperador})
                  .toInt(),
              2);
    EXPECT_EQ(valor(1, {{"Cod_Nivel", QStringLiteral("05001")}, {"Rango_Edad", QStringLiteral("3")}, {"EPS", QStringLiteral("EPS001")}},
                    "Cod_Dx_Principal")
                  .toString(),
              QStringLiteral("1"));
    const QStringList textos = control->reporte(1).documento().textosPagina(0);
    EXPECT_TRUE(enOrden(textos, {QStringLiteral("Rango de edad: Menores de un Año"), QStringLiteral("Rango de edad: De 1 Años")}))
        << textos.join(u'|').toStdString();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("edad.pdf"));
    ASSERT_TRUE(control->reporte(1).documento().exportarPdf(ruta));
    guardarSalida(ruta, QStringLiteral("frecuencia_108_1.pdf"));
}

TEST_P(ReportesFrecuencia, EdadesSimplesEnUnaSolaEtiqueta)
{
    // 131 labels in one formula field must still run on every engine.
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesSimples);
    ASSERT_TRUE(ejecutar(105));
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(enOrden(control->reporte(1).documento().textosPagina(0),
                        {QStringLiteral("Rango de edad: Menores de un Año"), QStringLiteral("Rango de edad: De 30 Años")}));
}

TEST_P(ReportesFrecuencia, SinRegistrosRangosMalosYFiltros)
{
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    // Another operator's rows neither appear nor hide the warning.
    contexto().form.FechaInicioReporte = QDate(1990, 1, 1);
    contexto().form.FechaFinReporte = QDate(1990, 12, 31);
    EXPECT_FALSE(ejecutar(101));
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(mensajes.llamadas().last().texto, kSinRegistros);
    EXPECT_EQ(visores, 0);

    // A bad grid stops before the operator's rows are cleared.
    db().ejecutar(QStringLiteral("INSERT INTO Rpt_Frecuencia_Sexo_Zona_Edad (Cod_Municipio, Cod_EAS, Usuario) "
                                 "VALUES ('05001', '0000', ?)"),
                  {kOperador});
    rangos.setFilas({{"5", "1", QStringLiteral("Años")}});
    EXPECT_FALSE(ejecutar(101));
    EXPECT_EQ(mensajes.llamadas().last().texto, QStringLiteral("Hay errores en los Rangos de Edad o no se han establecido"));
    EXPECT_EQ(filas(QStringLiteral("Rpt_Frecuencia_Sexo_Zona_Edad"), kOperador), 1);

    // The user type chosen restricts the counts; a quote in a code is only a code.
    contexto().form.FechaInicioReporte = QDate(2024, 1, 1);
    contexto().form.FechaFinReporte = QDate(2024, 12, 31);
    contexto().filtros.tipoUsuario = 0;
    ASSERT_TRUE(ejecutar(44));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(Total) FROM Rpt_Frecuencia_Sexo_Zona WHERE Usuario = ?"), {kOperador})
                  .toInt(),
              3);
    contexto().filtros.diagnosticoElegido = true;
    contexto().form.ListaDiagnosticos = {QStringLiteral("A000') OR ('1'='1")};
    ASSERT_TRUE(ejecutar(44));
    EXPECT_EQ(filas(QStringLiteral("Rpt_Frecuencia_Sexo_Zona"), kOperador), 0);
    contexto().form.ListaDiagnosticos = {QStringLiteral("J189"), QStringLiteral("E440")};
    contexto().filtros.tipoUsuario = 4;
    contexto().filtros.municipio = 5001;
    ASSERT_TRUE(ejecutar(44));
    EXPECT_EQ(filas(QStringLiteral("Rpt_Frecuencia_Sexo_Zona"), kOperador), 1); // J189 in Medellín
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Descripcion FROM Rpt_Frecuencia_Sexo_Zona WHERE Usuario = ?"), {kOperador})
                  .toString(),
              QStringLiteral("NEUMONIA, NO ESPECIFICADA"));

    // A database failure is shown and no viewer opens.
    const int vistos = visores;
    db().ejecutar(QStringLiteral("DROP TABLE Rpt_Frecuencia_Tipo_Usuario"));
    EXPECT_FALSE(ejecutar(47));
    EXPECT_EQ(visores, vistos);
    EXPECT_EQ(mensajes.llamadas().last().icono, InterfazMensajes::Icono::Critico);
}

NORVANE_EN_AMBOS_MOTORES(ReportesFrecuencia);

} // namespace
