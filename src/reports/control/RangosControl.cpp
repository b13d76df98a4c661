/*
 * Sets the rules of the age grid for the control reports and turns its rows into ranges with
 * captions. RangosConTitulo has the grid converted to days first, then pairs each converted range
 * with the caption that HallarTituloEdad makes from the same row's cells as typed.
 */
#include "reports/control/RangosControl.h"

namespace norvane::control {

salud::PoliticaRangos politicaRangosControl()
{
    salud::PoliticaRangos p;
    p.maximoRangos = 131;
    p.filaVaciaAlAbrir = false;
    p.reglasAlSalir = false;
    p.sinRangos = QStringLiteral("No se han establecido los Rangos de Edades");
    p.rangosInvalidos = QStringLiteral("Hay errores en los Rangos de Edades. Establézcalos de nuevo");
    p.numeroConSigno = true;
    return p;
}

QString HallarTituloEdad(const QString &strdesde, const QString &strHasta, const QString &stredad)
{
    // The singular serves only the captions that start at zero; a unit not listed here leaves it
    // empty.
    QString unidad;
    if (stredad == QStringLiteral("Años"))
        unidad = QStringLiteral("Año");
    else if (stredad == QLatin1String("Meses"))
        unidad = QStringLiteral("Mes");
    else if (stredad == QLatin1String("Dias") || stredad == QStringLiteral("Días"))
        unidad = QStringLiteral("Dia");
    const bool cero = strdesde == QLatin1String("0");
    // Equal bounds are settled before the zero case: "0" to "0" in "Años" gives "Menores de un
    // Año", and "5" to "5" gives "De 5 Años".
    if (strHasta == strdesde)
        return cero ? QString(QStringLiteral("Menores de un ") + unidad) : QString(QStringLiteral("De ") + strdesde + u' ' + stredad);
    // From zero the lower bound is not written: "0" to "5" in "Meses" gives "Menores de 5 Meses".
    // The comparison is on text, so only a plain "0" counts.
    if (cero) {
        if (strHasta == salud::kYMas)
            return QStringLiteral("Todas las Edades");
        if (strHasta == QLatin1String("1"))
            return QStringLiteral("Menores de Un ") + unidad;
        return QStringLiteral("Menores de ") + strHasta + u' ' + stredad;
    }
    if (strHasta == salud::kYMas)
        return QStringLiteral("De ") + strdesde + u' ' + stredad + QStringLiteral(" y Más ");
    return QStringLiteral("De ") + strdesde + QStringLiteral(" A ") + strHasta + u' ' + stredad + u' ';
}

std::optional<QList<RangoEstadistica>> RangosConTitulo(salud::ModeloRangos &rangos, InterfazMensajes &mensajes,
                                                       const QString &tituloAplicacion)
{
    const auto dias = salud::EncontrarRangosenDias(rangos, mensajes, tituloAplicacion);
    if (!dias)
        return std::nullopt;
    QList<RangoEstadistica> r;
    for (int i = 0; i < dias->size(); ++i) {
        // Range i is taken to come from grid row i; the captions would go to the wrong ranges if
        // the conversion skipped or reordered rows.
        const salud::FilaRango &f = rangos.fila(i);
        r << RangoEstadistica{dias->at(i).desde, dias->at(i).hasta, HallarTituloEdad(f.desde, f.hasta, f.unidad)};
    }
    return r;
}

} // namespace norvane::control
