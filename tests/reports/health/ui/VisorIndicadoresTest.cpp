/*
 * Runs the incidence report and looks at its two coded versions in a real viewer window. The
 * callback set in mostrarVisor receives the loaded control, checks the view shown first, presses
 * the second button and expects the title to change with it. Flags and messages kept outside the
 * callback are checked after the report returns.
 */
#include "ComunReporte.h"
#include "FixtureIndicadores.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/ReportesIndicadores.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

using VisorIndicadores = PruebaIndicadores;

TEST_P(VisorIndicadores, IncidenciaEnElVisor)
{
    ContextoReporteSalud &c = contexto();
    c.form.FechaInicioTexto = QStringLiteral("01 de enero de 2024");
    c.form.FechaFinTexto = QStringLiteral("31 de diciembre de 2024");
    bool visto = false;
    c.mostrarVisor = [&](reporte::ControlReportes &control) {
        ui::FrmControlReportes visor(control);
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1280, 800);
        visor.show();
        QCoreApplication::processEvents();
        // Nothing has been pressed yet: the viewer opens on the first slot, so the title is the
        // CIE 9A one.
        EXPECT_EQ(visor.windowTitle(),
                  QStringLiteral("Proporción de Incidenica de Evento Específico de Interés En Salud Pública (CIE 9A)"));
        EXPECT_EQ(visor.btnReporte1[0]->text(), QStringLiteral("CIE 9A"));
        EXPECT_EQ(visor.btnReporte1[1]->text(), QStringLiteral("CIE 10"));
        EXPECT_TRUE(visor.btnReporte1[1]->isVisible());
        visor.btnReporte1[1]->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(visor.windowTitle(),
                  QStringLiteral("Proporción de Incidencia de Evento Específico de Interés En Salud Pública (CIE 10)"));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("visor.png"));
        ASSERT_TRUE(visor.grab().save(ruta));
        guardarSalida(ruta, QStringLiteral("salud_visor_0101001.png"));
        // Set last, so that it also tells that no ASSERT left the callback early.
        visto = true;
    };
    EXPECT_TRUE(RptIndIncidencia(c));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

NORVANE_EN_AMBOS_MOTORES(VisorIndicadores);

} // namespace
