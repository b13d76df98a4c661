/*
 * Gives the load window the parameters, the fixed face and the file path of the consolidated load,
 * and leaves the run itself to the base class.
 */
#include "load/ui/FrmCargueConsImportar.h"

#include "load/control/CargueRips.h"
#include "load/variants/RutaMasiva.h"

namespace norvane::ui {

ParametrosVentanaCargue FrmCargueConsImportar::parametros(bool conRemision)
{
    ParametrosVentanaCargue p;
    p.TipoCargue = 4;
    p.TipoRipsCargue = QStringLiteral("G");
    p.variante = LoadVariant::Consolidada();
    p.CargueConRemision = conRemision;
    return p;
}

FrmCargueConsImportar::FrmCargueConsImportar(EntornoCargue entorno, bool conRemision, QWidget *parent)
    : FrmCargueImportar(std::move(entorno), parametros(conRemision), parent,
                        CaraCargue{QStringLiteral("FrmCargueConsImportar"),
                                   QStringLiteral("Registros Consolidados en Importación")})
{
    // Needs the layout built by the base constructor, to which it adds the panel.
    PnlMensaje = caraFija();
}

void FrmCargueConsImportar::prepararCarga(CargueRips &carga)
{
    // Form_Load calls this between making the engine and starting it.
    carga.usarRutaArchivo(std::make_unique<RutaMasiva>());
}

} // namespace norvane::ui
