/*
 * Sets up the shared load window for a run that only validates one control file, and keeps the
 * message panel of its fixed face.
 */
#include "load/ui/FrmCargueSinAlmacenar.h"

namespace norvane::ui {

ParametrosVentanaCargue FrmCargueSinAlmacenar::parametros(const QString &archivoControl)
{
    ParametrosVentanaCargue p;
    p.TipoCargue = 0;
    p.TipoRipsCargue = QStringLiteral("V");
    p.ArchivoSeleccionado = archivoControl;
    p.variante = LoadVariant::SoloValidar();
    return p;
}

// parametros() is static because its result feeds the base constructor; caraFija() waits for the
// body, when the base's widgets exist.
FrmCargueSinAlmacenar::FrmCargueSinAlmacenar(EntornoCargue entorno, const QString &archivoControl, QWidget *parent)
    : FrmCargueImportar(std::move(entorno), parametros(archivoControl), parent,
                        CaraCargue{QStringLiteral("FrmCargueSinAlmacenar"),
                                   QStringLiteral("Registros Validados sin almacenar")})
{
    PnlMensaje = caraFija();
}

} // namespace norvane::ui
