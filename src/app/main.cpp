#include "app/ui/MDIMain.h"
#include "common/SystemPaths.h"
#include "common/Utilidades.h"
#include "ui/MensajesQt.h"
#include "ui/TraduccionQt.h"
#include "load/ui/ComandosCargue.h"
#include "load/ui/ComandoSinAlmacenar.h"
#include "load/ui/ComandosConsolidado.h"
#include "load/ui/ComandoSinControlDuplicados.h"
#include "institutions/ui/ComandosInstituciones.h"
#include "contracts/ui/ComandosContratacion.h"
#include "reception/ui/ComandosRecepcion.h"
#include "export/ui/ComandosExportacion.h"
#include "export/afiliacion/ui/ComandosExportacionAfiliacion.h"
#include "query/ui/ComandosConsulta.h"
#include "reports/statistics/ui/ComandosEstadistica.h"
#include "reports/health/ui/ComandosSalud.h"
#include "reports/control/ui/ComandosControl.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    norvane::ArchivosSoloDelPropietario();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NorvaneRIPS"));
    norvane::ui::CargarTraduccionQt(app);
    // The program ends through its own questions, never because a login or
    // set-up window was the last one to close.
    QApplication::setQuitOnLastWindowClosed(false);
    norvane::Inicializar(&norvane::ui::MensajesDelPrograma());

    norvane::MDIMain ventana;
    norvane::ui::RegistrarCargues(ventana);
    norvane::ui::RegistrarCargueSinAlmacenar(ventana);
    norvane::ui::RegistrarCargueConsolidado(ventana);
    norvane::ui::RegistrarCargueSinControlDuplicados(ventana);
    norvane::ui::RegistrarInstituciones(ventana);
    norvane::ui::RegistrarContratacion(ventana);
    norvane::ui::RegistrarRecepcion(ventana);
    norvane::ui::RegistrarExportacion(ventana);
    norvane::afiliacion::ui::RegistrarExportacionAfiliacion(ventana);
    norvane::ui::RegistrarConsulta(ventana);
    norvane::estadistica::RegistrarEstadistica(ventana);
    norvane::salud::RegistrarSaludPublica(ventana);
    norvane::control::RegistrarReportesControl(ventana);
    if (!ventana.Iniciar())
        return ventana.codigoSalida();
    ventana.showMaximized();
    return app.exec();
}
