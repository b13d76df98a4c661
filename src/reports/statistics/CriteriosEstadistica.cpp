/*
 * Turns the criteria of a statistics report into the text of a record-selection formula.
 * CriterioEstadistica joins the conditions on municipality, region and institution, and
 * FormulaEstadistica adds the period to that result. The report type decides which table's
 * institution and date fields are used; for Ninguno both results are empty.
 */
#include "reports/statistics/CriteriosEstadistica.h"

#include "reporting/Formula.h"

namespace norvane::estadistica {

namespace {

QString campoInstitucion(TipoEstadistica tipo)
{
    switch (tipo) {
    case TipoEstadistica::Calidad:
        return QStringLiteral("{Rips_Calidad.Cod_IPS}");
    case TipoEstadistica::Concordancia:
        return QStringLiteral("{Rips_Remision.Cod_IPS}");
    case TipoEstadistica::Balance:
        return QStringLiteral("{Rips_Balance.Cod_IPS}");
    case TipoEstadistica::Consolidado:
        return QStringLiteral("{Rips_Balance_Consolidado.Cod_IPS}");
    case TipoEstadistica::Ninguno:
        break;
    }
    return {};
}

QString campoFecha(TipoEstadistica tipo)
{
    switch (tipo) {
    case TipoEstadistica::Calidad:
    // Calidad takes its date from the Rips_Remision table, although its institution field is in
    // Rips_Calidad.
    case TipoEstadistica::Concordancia:
        return QStringLiteral("{Rips_Remision.Fecha_Remision}");
    case TipoEstadistica::Balance:
        return QStringLiteral("{Rips_Balance.Fecha_Atencion}");
    // No date field here means FormulaEstadistica leaves the period out, so inicio and fin have no
    // effect.
    case TipoEstadistica::Consolidado:
    case TipoEstadistica::Ninguno:
        break;
    }
    return {};
}

QString fecha(const QDate &d)
{
    // Parts are not zero-padded: 5 March 2024 gives date(2024, 3, 5).
    return QStringLiteral("date(%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day());
}

} // namespace

QString CriterioEstadistica(TipoEstadistica tipo, const CriteriosEstadistica &c)
{
    if (tipo == TipoEstadistica::Ninguno)
        return {};
    QString criterio;
    QString conector;
    const auto agregar = [&](const QString &condicion) {
        criterio += conector + condicion;
        // The connector is empty for the first condition and " And " from then on, so any subset
        // of criteria joins correctly.
        conector = QStringLiteral(" And ");
    };
    // The municipality code is compared as five-character text, so 5001 becomes '05001'; without
    // the padding it would not match. The region is compared as a plain number.
    if (c.municipio)
        agregar(QStringLiteral(" {Municipio.Cod_Municipio} = '") + QString::number(*c.municipio).rightJustified(5, u'0')
                + u'\'');
    if (c.regional)
        agregar(QStringLiteral(" {Municipio.Num_Regional} = ") + QString::number(*c.regional));
    if (!c.institucion.isEmpty())
        agregar(campoInstitucion(tipo) + QStringLiteral(" = ") + reporte::LiteralFormula(c.institucion));
    return criterio;
}

QString FormulaEstadistica(TipoEstadistica tipo, const CriteriosEstadistica &c)
{
    const QString criterio = CriterioEstadistica(tipo, c);
    const QString campo = campoFecha(tipo);
    if (campo.isEmpty())
        return criterio;
    // Both ends of the period are included, and " And " is put in front just when other conditions
    // precede it.
    return criterio + (criterio.isEmpty() ? QString() : QStringLiteral(" And ")) + campo + QStringLiteral(" >= ")
           + fecha(c.inicio) + QStringLiteral(" And ") + campo + QStringLiteral(" <= ") + fecha(c.fin) + u' ';
}

} // namespace norvane::estadistica
