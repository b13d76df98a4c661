/*
 * Bases amounts and the ordering of names on one Spanish (Colombia) locale, built on first use.
 */
#include "common/LocaleColombia.h"

#include <cmath>

namespace norvane {

const QLocale &localeCO()
{
    static const QLocale l(QLocale::Spanish, QLocale::Colombia);
    return l;
}

QCollator ordenAlfabetico()
{
    QCollator orden(localeCO());
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    return orden;
}

QString FormatoMoneda(double valor)
{
    // Formatted without its sign, which has to stand before the "$".
    const QString cifra = localeCO().toString(std::abs(valor), 'f', 2);
    return (valor < 0 ? QStringLiteral("-$ ") : QStringLiteral("$ ")) + cifra;
}

} // namespace norvane
