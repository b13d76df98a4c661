#include "common/Configuracion.h"
#include "common/SystemPaths.h"
#include "db/Instalacion.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString ini = norvane::RutaConfiguracion();
    const norvane::ResultadoInstalacion instalacion = norvane::PrepararInstalacion(ini);
    if (!instalacion.ok) {
        qCritical().noquote() << instalacion.error;
        return 1;
    }
    norvane::Configuracion cfg;
    norvane::LeerConfiguracion(cfg, ini);
    const norvane::BaseAbierta base = norvane::AbrirYActualizar(cfg);
    if (!base.db) {
        qCritical().noquote() << base.mensaje << base.detalle;
        return 1;
    }
    return 0;
}
