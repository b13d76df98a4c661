/*
 * Turns the window's criteria into the text of a selection formula and writes dates out for the
 * report headers. ComponerFormula walks the report's block list in order and takes each criterion
 * that is set, while the period goes in whenever it is listed, through bloquePeriodo and fecha.
 * The caller's selection text changes on the same walk, so the order of the blocks decides the
 * header text as well as the formula.
 */
#include "reports/control/FormulaControl.h"

#include "common/LocaleColombia.h"
#include "common/Procedimientos.h"
#include "reporting/Formula.h"

namespace norvane::control {

namespace {

QString fecha(const QDate &d)
{
    return QStringLiteral("date(%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day());
}

} // namespace

QString bloquePeriodo(const QString &desde, const QString &hasta, const QDate &inicio, const QDate &fin)
{
    return desde + QStringLiteral(" >= ") + fecha(inicio) + QStringLiteral(" And ") + hasta + QStringLiteral(" <= ")
           + fecha(fin) + u' ';
}

QString ComponerFormula(const FiltrosControl &f, const DefinicionFormula &d, QString &textoSeleccion)
{
    QString formula;
    // Empty until the first block is in, so the formula never opens with " And " whichever
    // criteria are unset.
    QString conector;
    const auto agregar = [&](const QString &bloque) {
        formula += conector + bloque;
        conector = QStringLiteral(" And ");
    };
    for (BloqueFormula b : d.bloques) {
        switch (b) {
        case BloqueFormula::Municipio:
            if (f.municipio) {
                // The code is a number in the criteria but text in the formula, so it is padded to
                // five digits: 5001 becomes "05001".
                agregar(QStringLiteral(" {Municipio.Cod_Municipio} = ")
                        + reporte::LiteralFormula(QStringLiteral("%1").arg(*f.municipio, 5, 10, QLatin1Char('0'))));
                textoSeleccion += QStringLiteral("Municipio : ") + f.nombreMunicipio + QStringLiteral("  ");
            }
            break;
        case BloqueFormula::Regional:
            if (f.regional) {
                agregar(QStringLiteral(" {Municipio.Num_Regional} = ") + QString::number(*f.regional));
                // An assignment, not an append: a municipality listed before the regional loses
                // its name in the header, though its condition stays in the formula.
                textoSeleccion = QStringLiteral("Regional : ") + f.nombreRegional + QStringLiteral("  ");
            }
            break;
        case BloqueFormula::Institucion:
            if (!f.institucion.isEmpty())
                agregar(d.institucion + QStringLiteral(" = ") + reporte::LiteralFormula(f.institucion));
            break;
        // With Ninguno neither branch runs and both RIPS types pass.
        case BloqueFormula::TipoRips:
            if (f.tipoRips == TipoRips::Contratados)
                agregar(d.tipoRips + QStringLiteral(" = 'C' "));
            else if (f.tipoRips == TipoRips::Generales)
                agregar(d.tipoRips + QStringLiteral(" = 'G' "));
            break;
        case BloqueFormula::Periodo:
            // An empty end field means that one field bounds both ends of the period, both dates
            // included.
            agregar(bloquePeriodo(d.fechaDesde, d.fechaHasta.isEmpty() ? d.fechaDesde : d.fechaHasta, f.inicio, f.fin));
            break;
        }
    }
    return formula;
}

QString TextoFechaEncabezado(const QDate &fecha)
{
    if (!fecha.isValid())
        return {};
    return NombrePropio(localeCO().toString(fecha, QStringLiteral("MMMM dd")) + QStringLiteral(" de ")
                        + localeCO().toString(fecha, QStringLiteral("yyyy")));
}

} // namespace norvane::control
