#include "ComunReporte.h"
#include "FixtureSalud.h"
#include "reporting/DocumentoReporte.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/FrecuenciaCie9.h"
#include "reports/health/ReportesFrecuencia.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

using Clave = QList<std::pair<const char *, QString>>;

// The shared fixture plus services coded in the older coding: its groups,
// a third institution (regional SUR) whose former code is another
// institution's current one, a service found only by a former code, one
// person in two remissions, and services the reports must not count.
class FrecuenciaCie9 : public PruebaSalud
{
protected:
    void SetUp() override
    {
        PruebaSalud::SetUp();
        for (auto [cod, nombre, g17, g183] : {std::tuple{"0010", "COLERA", 1, 1}, {"4860", "NEUMONIA", 8, 50},
                                              {"2500", "DIABETES", 3, 30}})
            insertar("DiagnosticoCIE9 (Cod_Dx, Nombre_Dx, Grupo17, Grupo183)", {s(cod), s(nombre), g17, g183});
        for (auto [cod, nombre] : {std::pair{1, "Enfermedades infecciosas y parasitarias"},
                                   {3, "Enfermedades endocrinas"}, {8, "Enfermedades del aparato respiratorio"}})
            insertar("Dx17Grupos (Cod17GG, Descripcion)", {cod, s(nombre)});
        for (auto [cod, nombre] : {std::pair{1, "Cólera"}, {30, "Diabetes"}, {50, "Neumonía"}})
            insertar("Dx183Grupos (Cod183, Descripcion)", {cod, s(nombre)});
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado, Cod_Institucion_Ant)",
                 {s("050880000301"), s("IPS OESTE"), s("05088"), s("AC"), s("050020000201")});
        struct Servicio
        {
            int tipo;
            const char *remision, *td, *numero, *dx, *ips;
            QDate fecha;
        };
        const Servicio servicios[] = {
            {1, "R1", "CC", "1", "0010", "050010000101", QDate(2024, 2, 1)},
            {1, "R1", "CC", "2", "4860", "0500100001", QDate(2024, 2, 2)}, // former code of IPS NORTE
            {1, "R1", "CC", "3", "4860", "050020000201", QDate(2024, 2, 3)}, // IPS SUR, former code of IPS OESTE
            {1, "R2", "CC", "6", "2500", "050880000301", QDate(2024, 2, 4)},
            {1, "R2", "CC", "1", "0010", "050010000101", QDate(2024, 2, 5)}, // the same person, other remission
            {1, "R1", "CC", "5", "9999", "050010000101", QDate(2024, 3, 4)}, // no such code
            {1, "R1", "CC", "3", "0010", "050020000201", QDate(2025, 2, 1)}, // outside the period
            {2, "R1", "CC", "1", "4860", "050010000101", QDate(2024, 3, 1)},
            {2, "R1", "TI", "4", "0010", "050020000201", QDate(2024, 3, 2)},
            {3, "R1", "CC", "5", "2500", "050010000101", QDate(2024, 3, 3)},
        };
        const Dialect &d = db().dialecto();
        for (const Servicio &v : servicios) {
            const char *tabla = v.tipo == 1   ? "Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, "
                                                "Fecha_Consulta, Cod_Dx_Principal)"
                                : v.tipo == 2 ? "Rips_Urgencia (Remision, Tipo_Documento, Num_Documento, Cod_IPS, "
                                                "Fecha_Ingreso, Cod_Dx_Salida)"
                                              : "Rips_Hospitalizacion (Remision, Tipo_Documento, Num_Documento, "
                                                "Cod_IPS, Fecha_Ingreso, Cod_Dx_Ppal_In)";
            insertar(tabla, {s(v.remision), s(v.td), s(v.numero), s(v.ips), d.valorFecha(v.fecha), s(v.dx)});
        }
    }

    bool ejecutar(int posicion) { return EjecutarReporteCie9(contexto(), *miembroCie9(posicion)); }

    // The sum of a field over the rows of a slot's data whose fields hold the given values.
    double suma(int ranura, const Clave &clave, const char *campo)
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        const int c = d.indiceCampo(QString::fromLatin1(campo));
        EXPECT_GE(c, 0) << campo;
        double total = 0;
        for (int f = 0; f < d.numeroFilas(); ++f) {
            bool igual = true;
            for (const auto &[n, v] : clave) {
                const int i = d.indiceCampo(QString::fromLatin1(n));
                EXPECT_GE(i, 0) << n;
                igual = igual && d.valor(f, i).toString() == v;
            }
            if (igual && c >= 0)
                total += d.valor(f, c).toDouble();
        }
        return total;
    }

    int filasTabla(const QString &tabla, const QString &condicion = QStringLiteral("1 = 1"))
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion)
            .toInt();
    }
};

// Every member through the dispatch, by its procedure's name: its views,
// titles, buttons and formula, data in every view and each view as a PDF.
TEST_P(FrecuenciaCie9, LosCuarentaYOchoMiembros)
{
    ASSERT_EQ(miembrosCie9().size(), 48);
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    QSet<QString> plantillas;
    QTemporaryDir dir;
    for (const MiembroCie9 &m : miembrosCie9()) {
        SCOPED_TRACE(m.procedimiento.toStdString());
        ASSERT_EQ(entradaDespacho(m.posicion)->procedimiento, m.procedimiento);
        const int vistos = visores;
        DespacharReporte(contexto(), m.posicion, QDate(2024, 1, 1), QDate(2024, 12, 31));
        ASSERT_EQ(visores, vistos + 1);
        EXPECT_TRUE(mensajes.llamadas().isEmpty());
        for (int n = 1; n <= m.vistas.size(); ++n) {
            reporte::ReporteCargado &r = control->reporte(n);
            const VistaCie9 &v = m.vistas[n - 1];
            ASSERT_TRUE(r.abierto()) << n;
            EXPECT_EQ(r.plantilla()->nombre + QStringLiteral(".rpt"), v.plantilla);
            plantillas << v.plantilla;
            EXPECT_EQ(r.titulo(), v.titulo);
            EXPECT_EQ(control->textoBoton(n - 1), v.boton);
            if (m.familia == MiembroCie9::Familia::Registros)
                EXPECT_TRUE(r.formulaSeleccion().endsWith(QStringLiteral("date(2024, 12, 31) "))) << r.formulaSeleccion().toStdString();
            else
                EXPECT_TRUE(r.formulaSeleccion().isEmpty());
            if (m.porRango())
                EXPECT_TRUE(r.campoFormula(QStringLiteral("TituloRango")).startsWith(u"if {" + m.tabla + QStringLiteral(".Rango} = 1 then")));
            EXPECT_GT(r.documento().datos().numeroFilas(), 0) << n;
            const QString ruta = dir.filePath(QStringLiteral("%1_%2.pdf").arg(m.codigo).arg(n));
            ASSERT_TRUE(r.documento().exportarPdf(ruta));
            guardarSalida(ruta, QStringLiteral("cie9_%1_%2.pdf").arg(m.codigo).arg(n));
        }
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        fallas.clear();
    }
    EXPECT_EQ(plantillas.size(), 104);
}

// Two municipalities of one name in two departments: every heading by
// municipality names its department, in the views of the stored records
// and of the work tables.
TEST_P(FrecuenciaCie9, MunicipiosDelMismoNombre)
{
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Nombre_Municipio = 'MEDELLÍN', Num_Regional = 2 WHERE Cod_Municipio = '68001'"));
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {s("680010000401"), s("IPS SANTANDER"), s("68001"), s("AC")});
    const QVariant dia = db().dialecto().valorFecha(QDate(2024, 4, 4));
    for (const char *tabla : {"Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, Cod_Dx_Principal)",
                              "Rips_Urgencia (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, Cod_Dx_Salida)",
                              "Rips_Hospitalizacion (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
                              "Cod_Dx_Ppal_In)"})
        for (const char *dx : {"0010", "A000"}) // the older coding, and the current one some members read
            insertar(tabla, {s("R1"), s("CC"), s("5"), s("680010000401"), dia, s(dx)});
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    int vistas = 0;
    for (const MiembroCie9 &m : miembrosCie9()) {
        SCOPED_TRACE(m.procedimiento.toStdString());
        DespacharReporte(contexto(), m.posicion, QDate(2024, 1, 1), QDate(2024, 12, 31));
        for (int n = 1; n <= m.vistas.size(); ++n) {
            const QString plantilla = m.vistas[n - 1].plantilla;
            if (plantilla.contains(QStringLiteral("reg"), Qt::CaseInsensitive)
                || plantilla.contains(QStringLiteral("dep"), Qt::CaseInsensitive))
                continue;
            SCOPED_TRACE(plantilla.toStdString());
            ++vistas;
            const reporte::DocumentoReporte &doc = control->reporte(n).documento();
            QStringList t;
            for (int i = 0; i < doc.paginas(); ++i)
                t += doc.textosPagina(i);
            for (const char *lugar : {"MEDELLÍN (ANTIOQUIA)", "MEDELLÍN (SANTANDER)"})
                EXPECT_EQ(t.count(QStringLiteral("Municipio: ") + QString::fromUtf8(lugar)), 1) << lugar;
        }
    }
    EXPECT_EQ(vistas, 48);
}

// The 17 groups of consultations from the stored records: each service once,
// under the municipality of its own institution; a person in two remissions
// counts once per service; a provider known only by a former code is not
// found by the current-code join of these templates.
TEST_P(FrecuenciaCie9, RegistrosPorGrupoYNivel)
{
    ASSERT_TRUE(ejecutar(20)); // 0103001
    EXPECT_EQ(contexto().form.SeleccionReporte,
              QStringLiteral("{Rips_Consulta.Fecha_Consulta} >= date(2024, 1, 1) AND {Rips_Consulta.Fecha_Consulta} <= "
                             "date(2024, 12, 31) "));
    // Slot 1 by regional, slot 2 by municipality.
    EXPECT_EQ(suma(1, {{"Regional.Cod_Regional", s("1")}, {"Dx17Grupos.Cod17GG", s("1")}}, "Casos"), 2);
    EXPECT_EQ(suma(1, {{"Regional.Cod_Regional", s("1")}, {"Dx17Grupos.Cod17GG", s("8")}}, "Casos"), 1);
    EXPECT_EQ(suma(1, {{"Regional.Cod_Regional", s("2")}}, "Casos"), 1);
    EXPECT_EQ(suma(2, {{"Municipio.Cod_Municipio", s("05001")}, {"Dx17Grupos.Cod17GG", s("1")}}, "Mujeres"), 2);
    EXPECT_EQ(suma(2, {{"Municipio.Cod_Municipio", s("05001")}}, "Casos"), 2);
    EXPECT_EQ(suma(2, {}, "Casos"), 4);

    // Filters in the formula: the municipality as five digits, women only.
    contexto().filtros.municipio = 5001;
    contexto().filtros.sexo = SexoFiltro::Femenino;
    ASSERT_TRUE(ejecutar(26)); // 0103007, four-digit codes, three views
    EXPECT_EQ(contexto().form.SeleccionReporte,
              QStringLiteral(" {Municipio.Cod_Municipio} = '05001' AND {Rips_Usuario.Sexo} = 'F' AND "
                             "{Rips_Consulta.Fecha_Consulta} >= date(2024, 1, 1) AND {Rips_Consulta.Fecha_Consulta} <= "
                             "date(2024, 12, 31) "));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(suma(n, {}, "Casos"), 2) << n;
    EXPECT_EQ(suma(3, {{"DiagnosticoCIE9.Cod_Dx", s("0010")}, {"Departamento.Cod_Departamento", s("05")}}, "Urbana"), 2);
}

// Consultations and emergencies together, then by age range (with
// overlapping ranges), on the work tables of the connection.
TEST_P(FrecuenciaCie9, TablasDeTrabajoPorGrupoYRango)
{
    ASSERT_TRUE(ejecutar(38)); // 0103019, 17 groups, current codes only
    const QString t19 = QStringLiteral("Rips_FrecMorbConUr17");
    EXPECT_EQ(filasTabla(t19), 6);
    EXPECT_EQ(filasTabla(t19, QStringLiteral("Cod_Municipio = '05001' AND Cod17GG = 1")), 2);
    EXPECT_EQ(filasTabla(t19, QStringLiteral("Cod_Municipio = '05001' AND Cod17GG = 8")), 1);
    EXPECT_EQ(suma(2, {{"Cod_Nivel", s("05002")}}, "Total"), 2);
    EXPECT_EQ(suma(1, {{"Cod_Nivel", s("1")}, {"Clave", s("1")}}, "Mujeres"), 3);

    // The four-digit members of the two services read the current catalogue.
    ASSERT_TRUE(ejecutar(40)); // 0103021
    EXPECT_EQ(suma(1, {{"Cod_Nivel", s("05001")}, {"Clave", s("A000")}}, "Total"), 4);
    EXPECT_EQ(suma(3, {{"Cod_Nivel", s("05")}}, "Total"), suma(1, {}, "Total"));
    // A diagnosis chosen in the form narrows only the members that take it.
    contexto().filtros.diagnosticoElegido = true;
    contexto().form.ListaDiagnosticos = {s("J189")};
    ASSERT_TRUE(ejecutar(40));
    EXPECT_EQ(suma(1, {{"Cod_Nivel", s("05001")}, {"Clave", s("A000")}}, "Total"), 4);
    contexto().filtros.diagnosticoElegido = false;

    // 0-4 and 1-80 years: the second row starts inside the first.
    rangos.setFilas({{s("0"), s("4"), s("Años")}, {s("1"), s("80"), s("Años")}});
    ASSERT_TRUE(ejecutar(59)); // 0103040, four-digit codes, former codes taken
    const QString t40 = QStringLiteral("Rips_frecmorbcon4");
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Rango = 1")), 2);
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Rango = 2")), 4);
    // Found by its former code: Medellín; one year old: in both ranges.
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Cod_Dx = '4860' AND Cod_Municipio = '05001'")), 1);
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Cod_Dx = '2500'")), 2);
    // A code that is one institution's current code and another's former one counts once.
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Cod_Dx = '4860' AND Cod_Municipio = '05002'")), 1);
    EXPECT_EQ(filasTabla(t40, QStringLiteral("Cod_Municipio = '05088'")), 2);
    EXPECT_EQ(suma(1, {{"Cod_Nivel", s("2")}}, "Total"), 2);
    EXPECT_EQ(suma(2, {{"Cod_Nivel", s("05001")}, {"Rango", s("2")}}, "Total"), 2);
    const QStringList textos = control->reporte(2).documento().textosPagina(0);
    EXPECT_TRUE(enOrden(textos, {QStringLiteral("Municipio: MEDELLÍN (ANTIOQUIA)"), QStringLiteral("Rango de edad: Menores De 4 Años"), QStringLiteral("Rango de edad: De 1 A 80 Años")}))
        << textos.join(u'|').toStdString();

    // Two services a pass, ranges and the age of each row.
    ASSERT_TRUE(ejecutar(71)); // 0103052
    const QString t52 = QStringLiteral("Rips_frecmorbconur17");
    EXPECT_EQ(filasTabla(t52), 8);
    EXPECT_EQ(filasTabla(t52, QStringLiteral("Edad = 1 AND Cod17GG = 3")), 2);

    // The viewer on the range report, as a run after a closed viewer finds it.
    control->descargarVentana();
    contexto().form.FechaInicioTexto = s("01 de enero de 2024");
    contexto().form.FechaFinTexto = s("31 de diciembre de 2024");
    bool visto = false;
    contexto().mostrarVisor = [&](reporte::ControlReportes &c) {
        ui::FrmControlReportes visor(c);
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1280, 800);
        visor.show();
        QCoreApplication::processEvents();
        visor.btnReporte1_Click(1);
        QCoreApplication::processEvents();
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("visor.png"));
        ASSERT_TRUE(visor.grab().save(ruta));
        guardarSalida(ruta, QStringLiteral("salud_visor_0103040.png"));
        visto = true;
    };
    ASSERT_TRUE(ejecutar(59));
    EXPECT_TRUE(visto);
}

TEST_P(FrecuenciaCie9, SinRegistrosErroresYRangosMalos)
{
    contexto().form.FechaInicioReporte = QDate(2030, 1, 1);
    contexto().form.FechaFinReporte = QDate(2030, 12, 31);
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    for (int posicion : {38, 59}) {
        mensajes.limpiar();
        EXPECT_FALSE(ejecutar(posicion));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas()[0].texto, kSinRegistros);
    }
    // The stored records' reports open their templates on no rows.
    EXPECT_TRUE(ejecutar(20));
    EXPECT_EQ(visores, 1);

    // A failed build is shown as such, never as "no records".
    db().ejecutar(QStringLiteral("DROP TABLE Dx183Grupos"));
    mensajes.limpiar();
    EXPECT_FALSE(ejecutar(39));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].icono, InterfazMensajes::Icono::Critico);

    rangos.setFilas({{s("9"), s("2"), s("Años")}});
    mensajes.limpiar();
    EXPECT_FALSE(ejecutar(53));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, kMsgRangosInvalidos);
    EXPECT_EQ(visores, 1);
}

NORVANE_EN_AMBOS_MOTORES(FrecuenciaCie9);

// The 17 groups are the chapters of the older coding; the supplements (V and
// E codes) belong to none; no 183 group ships.
class SemillasCie9 : public PruebaBD
{
};

TEST_P(SemillasCie9, CapitulosComoDiecisieteGrupos)
{
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Dx17Grupos")).toInt(), 17);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Dx183Grupos")).toInt(), 0);
    struct Caso
    {
        const char *codigo;
        int grupo; // 0: none
    };
    for (const Caso &c : {Caso{"0010", 1}, Caso{"1390", 1}, Caso{"1400", 2}, Caso{"4019", 7}, Caso{"486", 8},
                          Caso{"650", 11}, Caso{"7999", 16}, Caso{"9999", 17}, Caso{"V010", 0}, Caso{"E800", 0}}) {
        const QVariant g =
            db().escalar(QStringLiteral("SELECT Grupo17 FROM DiagnosticoCIE9 WHERE Cod_Dx = ?"), {s(c.codigo)});
        EXPECT_EQ(g.isNull() ? 0 : g.toInt(), c.grupo) << c.codigo;
    }
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM DiagnosticoCIE9 WHERE Grupo183 IS NOT NULL")).toInt(), 0);
}

NORVANE_EN_AMBOS_MOTORES(SemillasCie9);

} // namespace
