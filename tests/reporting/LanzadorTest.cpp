/*
 * Checks what launching a report through CargarReporteEnVisor leaves behind in a ControlReportes.
 * The fixture writes a small template into the data directory's Reportes folder; the tests load it
 * into numbered slots and read back the title, formula fields, window buttons and template path.
 * Failures arrive in two lists, errors and warnings, and a flag stands for the operator's answer
 * on going on. A load builds on the state earlier ones left, until the window is unloaded.
 */
#include "reporting/ControlReportes.h"
#include "reporting/ErrorReporte.h"

#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "ReportesDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace norvane;
using namespace norvane::reporte;

namespace {

// A template over the rejection table with some of the launcher's fields,
// named in another letter case than the launcher writes them.
const QByteArray kPlantilla = R"json({"formato": "norvane-reporte/1", "titulo": "Del archivo",
  "datos": {"desde": "Rpt_Rechazos"},
  "formulas": {"@titulo": "", "@SELECCION": "", "tituloRango": "'propio'", "@NombreReporte": "x"},
  "columnas": [{"campo": "Causa_Rechazo"}]})json";

class Lanzador : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        // The base fixture goes first, because base() and db() are used by the lines below; the
        // Reportes folder has to exist before the template is written into it.
        PruebaBD::SetUp();
        QDir(base().carpeta()).mkpath(QStringLiteral("Reportes"));
        instalar(QStringLiteral("Prueba"), kPlantilla);
        control = prueba::ControlQueRecogeFallas(db(), base().carpeta(), errores, advertencias, respuesta);
    }

    void instalar(const QString &nombre, const QByteArray &json)
    {
        prueba::escribirPlantilla(base().carpeta() + QStringLiteral("/Reportes"), nombre, json);
    }

    // The two texts with apostrophes check that a quote inside a value does not break it, and the
    // last argument but one is a formula, not a text. They end up in @Titulo, @Seleccion and
    // TituloRango. The parameter titulo is the report's own title, separate from the @Titulo
    // field.
    void cargar(int ranura, const QString &formula = {}, const QString &archivo = QStringLiteral("Reportes\\Prueba.rpt"),
                const QString &titulo = QStringLiteral("Título"))
    {
        CargarReporteEnVisor(*control, ranura, formula, archivo, titulo, QStringLiteral("Secretaría de O'Higgins"),
                             QStringLiteral("IPS 'San José'"), QStringLiteral("01/01/2004"), QStringLiteral("31/03/2004"),
                             QStringLiteral("if {Rpt_Rechazos.Num_Linea} = 1 then 'uno' else ''"), QStringLiteral("Rep"));
    }

    // Position i answers for slot i + 1: buttons count from 0, slots from 1.
    QList<bool> botones() const
    {
        QList<bool> b;
        for (int i = 0; i < ControlReportes::kRanuras; ++i)
            b << control->botonVisible(i);
        return b;
    }

    std::unique_ptr<ControlReportes> control;
    QList<QPair<int, QString>> errores;
    QStringList advertencias;
    // Tests change this after the control is built and expect the next failure to obey the new
    // value.
    bool respuesta = true;
};

} // namespace

TEST_P(Lanzador, EscribeLosCamposQueLaPlantillaTieneComoDatos)
{
    cargar(1, QStringLiteral("{Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"));
    ASSERT_TRUE(errores.isEmpty() && advertencias.isEmpty());
    ReporteCargado &r = control->reporte(1);
    ASSERT_TRUE(r.abierto());
    EXPECT_EQ(r.titulo(), QStringLiteral("Título"));
    EXPECT_EQ(r.formulaSeleccion(), QStringLiteral("{Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"));
    // Texts as they are, quotes and all; the range title as a formula.
    EXPECT_EQ(r.campoFormula(QStringLiteral("@Titulo")), QStringLiteral("Secretaría de O'Higgins"));
    // The template spells this field @SELECCION, so the match ignores letter case both when
    // writing and when reading.
    EXPECT_EQ(r.campoFormula(QStringLiteral("@Seleccion")), QStringLiteral("IPS 'San José'"));
    EXPECT_EQ(r.campoFormula(QStringLiteral("TituloRango")), QStringLiteral("if {Rpt_Rechazos.Num_Linea} = 1 then 'uno' else ''"));
    EXPECT_EQ(r.campoFormula(QStringLiteral("@NombreReporte")), QStringLiteral("Rep"));
    // A field the template lacks is not written.
    EXPECT_EQ(r.camposFormula().size(), 4);
    EXPECT_TRUE(r.campoFormula(QStringLiteral("@FechaIni")).isEmpty());
    EXPECT_NO_THROW(r.documento());
    EXPECT_TRUE(control->ventanaCargada());
    EXPECT_EQ(botones(), (QList<bool>{false, false, false, false, false}));
}

TEST_P(Lanzador, BotonesPorRanuraYReemplazo)
{
    // Slots run from 1 to 5, so 0 and 6 fall just outside at either end. Such a call does not mark
    // the window as loaded.
    cargar(0);
    cargar(6);
    EXPECT_FALSE(control->ventanaCargada());
    EXPECT_FALSE(control->ocupada(1));

    cargar(1);
    cargar(2);
    // Slot 2 brings up button 1 along with its own; slot 4, below, adds only its own and leaves
    // the gap at 3.
    EXPECT_EQ(botones(), (QList<bool>{true, true, false, false, false}));
    cargar(4);
    EXPECT_EQ(botones(), (QList<bool>{true, true, false, true, false}));
    control->setTextoBoton(0, QStringLiteral("CIE 9A"));
    EXPECT_EQ(control->textoBoton(0), QStringLiteral("CIE 9A"));
    EXPECT_EQ(control->textoBoton(3), QStringLiteral("Reporte 4"));

    // A new call for a slot replaces its report.
    instalar(QStringLiteral("Otra"), QByteArray(kPlantilla).replace("Del archivo", "Otra"));
    ReporteCargado *antes = &control->reporte(1);
    cargar(1, {}, QStringLiteral("Reportes\\Otra.rpt"), QString());
    EXPECT_NE(&control->reporte(1), antes);
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("Otra"));

    // Unloading the window releases the reports; the next load starts afresh.
    control->descargarVentana();
    EXPECT_FALSE(control->ocupada(1));
    EXPECT_FALSE(control->ocupada(2));
    cargar(3);
    EXPECT_EQ(botones(), (QList<bool>{false, false, true, false, false}));
    EXPECT_EQ(control->textoBoton(0), QStringLiteral("Reporte 1"));
}

TEST_P(Lanzador, PlantillaQueNoExisteAvisaYSigue)
{
    cargar(2, QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 1"), QStringLiteral("Reportes\\NoEsta.rpt"));
    EXPECT_EQ(advertencias, QStringList{QStringLiteral("Reporte No Habilitado para Esta Versión")});
    EXPECT_TRUE(errores.isEmpty());
    // The slot is taken and its buttons appear although there is no template; the failure waits
    // until the document is asked for.
    EXPECT_EQ(botones(), (QList<bool>{true, true, false, false, false}));
    try {
        // Caught by hand since EXPECT_THROW checks only the type, and the error number matters
        // here.
        control->reporte(2).documento();
        ADD_FAILURE() << "mostró un reporte sin plantilla";
    } catch (const ErrorReporte &e) {
        EXPECT_EQ(e.numero(), ErrorReporte::PlantillaNoDisponible);
    }
    // Nothing outside the data directory is opened.
    cargar(1, {}, QStringLiteral("..\\Reportes\\Prueba.rpt"));
    EXPECT_EQ(advertencias.size(), 2);
}

TEST_P(Lanzador, FormulaInvalidaPasaPorElManejoDeErrores)
{
    // The quote opened before AD is never closed, which makes the formula invalid.
    const QString formula = QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 2103160 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'AD");
    respuesta = false;
    cargar(2, formula);
    ASSERT_EQ(errores.size(), 1);
    EXPECT_EQ(errores.first().first, ErrorReporte::FormulaInvalida);
    EXPECT_TRUE(errores.first().second.contains(formula));
    // Leaving: the buttons are not shown.
    EXPECT_EQ(botones(), (QList<bool>{false, false, false, false, false}));

    // Going on: the rest of the step (fields, title) is skipped, the buttons
    // come, and the report shows the error, never all the rows.
    respuesta = true;
    cargar(2, formula);
    EXPECT_EQ(errores.size(), 2);
    EXPECT_EQ(botones(), (QList<bool>{true, true, false, false, false}));
    ReporteCargado &r = control->reporte(2);
    EXPECT_EQ(r.titulo(), QStringLiteral("Del archivo"));
    // The template starts @Titulo as an empty text, so finding it empty shows that the launcher
    // did not get to write it; a completed load would have left Secretaría de O'Higgins.
    EXPECT_EQ(r.campoFormula(QStringLiteral("@Titulo")), QString());
    EXPECT_THROW(r.documento(), ErrorReporte);
}

TEST_P(Lanzador, PlantillaInstaladaYRecursoDelPrograma)
{
    // Not installed: the program's own resource, whatever the letter case.
    const QString recurso = control->rutaPlantilla(QStringLiteral("Reportes\\rechazosctrl.RPT"));
    EXPECT_TRUE(recurso.startsWith(QLatin1String(kPrefijoPlantillas))) << recurso.toStdString();
    EXPECT_EQ(control->rutaPlantilla(QStringLiteral("RechazosImportacion.rpt")),
              QStringLiteral(":/norvane/reportes/RechazosImportacion.nrp"));
    // Installed: the data directory's copy wins.
    instalar(QStringLiteral("RechazosCtrl"), kPlantilla);
    EXPECT_EQ(control->rutaPlantilla(QStringLiteral("Reportes\\RechazosCtrl.rpt")),
              base().carpeta() + QStringLiteral("/Reportes/RechazosCtrl.nrp"));
    // A refused path gives an empty string, not an exception.
    EXPECT_TRUE(control->rutaPlantilla(QStringLiteral("/etc/passwd")).isEmpty());
}

NORVANE_EN_AMBOS_MOTORES(Lanzador);
