/*
 * Fills the resources report of one institution and puts it in the viewer; a report error comes
 * back as text, so an empty result means success.
 */
#include "institutions/ReporteRecursos.h"

#include "reporting/ControlReportes.h"

namespace norvane::instituciones {

const QString kMsgGrabarAntesDeImprimir = QStringLiteral("Para imprimir un reporte primero debe grabar un registro");

namespace {

// A text constant of the report tool's formulas.
QString constante(const QString &texto)
{
    QString t = texto;
    // Inner quotes are doubled so the text stays one literal: L'A becomes 'L''A'.
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

QString ConsultarReporte(reporte::ControlReportes &control, const QString &codigo, const QString &nombreEntidad)
{
    if (!control.ventanaCargada())
        control.cargarVentana();
    reporte::ReporteCargado &r = control.reemplazar(1);
    try {
        r.abrir(control.rutaPlantilla(QStringLiteral("Reportes\\") + kPlantillaRecursos));
        r.conectar(control.db());
        r.setTitulo(kTituloRecursos);
        r.setFormulaSeleccion(QStringLiteral("{Institucion.Cod_Institucion} = ") + constante(codigo) + u' ');
        // The name is compared without regard to case, and a template lacking the field is still
        // printed.
        for (const QString &campo : r.camposFormula())
            if (campo.toUpper() == QLatin1String("TITULO"))
                r.setCampoFormula(campo, constante(nombreEntidad.toUpper()));
    } catch (const reporte::ErrorReporte &e) {
        return e.mensaje();
    }
    control.mostrarBoton(0);
    return {};
}

} // namespace norvane::instituciones
