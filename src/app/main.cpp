#include "app/ComandosPrograma.h"
#include "app/ui/MDIMain.h"
#include "common/SystemPaths.h"
#include "common/Utilidades.h"
#include "ui/DialogosArchivo.h"
#include "ui/MensajesQt.h"
#include "ui/TraduccionQt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    norvane::ArchivosSoloDelPropietario();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NorvaneRIPS"));
    norvane::ui::CargarTraduccionQt(app);
    norvane::ui::ProtegerDialogosArchivo();
    // The program ends through its own questions, never because a login or
    // set-up window was the last one to close.
    QApplication::setQuitOnLastWindowClosed(false);
    norvane::Inicializar(&norvane::ui::MensajesDelPrograma());

    norvane::MDIMain ventana;
    norvane::RegistrarComandos(ventana);
    if (!ventana.Iniciar())
        return ventana.codigoSalida();
    ventana.showMaximized();
    return app.exec();
}
