/*
 * Fills the load window's parameters and caption for a mass run without duplicate control, and
 * keeps the message panel that the shared fixed face returns.
 */
#include "load/ui/FrmCargueImportarSinFactura.h"

namespace norvane::ui {

// Static, so the constructor can call it while the base part of the object does not exist yet.
ParametrosVentanaCargue FrmCargueImportarSinFactura::parametros()
{
    ParametrosVentanaCargue p;
    p.TipoCargue = 2;
    p.TipoRipsCargue = QStringLiteral("G");
    p.variante = LoadVariant::SinControlDuplicados();
    return p;
}

FrmCargueImportarSinFactura::FrmCargueImportarSinFactura(EntornoCargue entorno, QWidget *parent)
    : FrmCargueImportar(std::move(entorno), parametros(), parent,
                        CaraCargue{QStringLiteral("FrmCargueImportarSinFactura"),
                                   QStringLiteral("Registros Rechazados en Importación")})
{
    PnlMensaje = caraFija();
}

} // namespace norvane::ui
