/*
 * Runs the user-type distribution report and checks it in a real viewer window. The report
 * function calls the mostrarVisor callback with its loaded control, and the callback builds the
 * window, presses the four buttons in turn and saves a picture of each view. Results come back
 * through visto and fallas, which are checked once the report function has returned.
 */
#include "ComunReporte.h"
#include "FixtureIndicadores.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/ReportesDistribucion.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

using VisorDistribucion = PruebaIndicadores;

// 0102001 in the viewer: four buttons, one per kind of attention, each
// showing its own slot.
TEST_P(VisorDistribucion, TipoUsuarioEnCuatroVistas)
{
    ContextoReporteSalud &c = contexto();
    c.form.FechaInicioTexto = QStringLiteral("01 de enero de 2024");
    c.form.FechaFinTexto = QStringLiteral("31 de diciembre de 2024");
    bool visto = false;
    // Runs inside RptDistTipoAtencion. A failed ASSERT here leaves only the callback, so visto
    // stays false and the check after the report fails as well.
    c.mostrarVisor = [&](reporte::ControlReportes &controlVisor) {
        ui::FrmControlReportes visor(controlVisor);
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1280, 800);
        visor.show();
        QCoreApplication::processEvents();
        const QStringList botones{QStringLiteral("Consulta"), QStringLiteral("Procedimiento"), QStringLiteral("Urgencias"),
                                  QStringLiteral("Hospitalización")};
        QTemporaryDir dir;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(visor.btnReporte1[i]->text(), botones[i]);
            EXPECT_TRUE(visor.btnReporte1[i]->isVisible());
            visor.btnReporte1[i]->click();
            // Lets the events queued by the click run before the title is read and the window is
            // pictured.
            QCoreApplication::processEvents();
            EXPECT_EQ(visor.windowTitle(),
                      QStringLiteral("Distribución Porcentual De Tipo de Usuario por Municipio según Edad y Sexo"));
            const QString ruta = dir.filePath(QStringLiteral("visor.png"));
            ASSERT_TRUE(visor.grab().save(ruta));
            guardarSalida(ruta, QStringLiteral("salud_visor_0102001_%1.png").arg(i + 1));
        }
        // Four slots are in use, so the fifth button must stay hidden.
        EXPECT_FALSE(visor.btnReporte1[4]->isVisible());
        visto = true;
    };
    EXPECT_TRUE(RptDistTipoAtencion(c, false));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

NORVANE_EN_AMBOS_MOTORES(VisorDistribucion);

} // namespace
