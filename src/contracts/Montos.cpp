/*
 * Converts between typed text and numbers for amounts and percentages, and rounds halves to even.
 * The strict readers reject text that is not wholly a number, while the lenient one takes whatever
 * number the text starts with. Typed percentages go through the amount reader once their sign is
 * removed.
 */
#include "contracts/Montos.h"

#include "common/LocaleColombia.h"

#include <cmath>

namespace norvane::contratos {

QString FormatoPorcentaje(double porcentaje)
{
    return localeCO().toString(porcentaje, 'f', 2) + u'%';
}

// Empty or malformed text gives no value, which differs from a typed 0. "$ 1.234,50" gives 1234.5,
// "1.500" gives 1500 and "12.5" gives 12.5.
std::optional<double> LeerMonto(const QString &texto)
{
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'$' || c.isSpace() || c == QChar(0x00A0))
            continue;
        t += c;
    }
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    // Dots are thousands separators unless the text has no comma and the only
    // dot is not followed by exactly three digits.
    const int comas = int(t.count(u','));
    const int puntos = int(t.count(u'.'));
    if (comas == 0 && puntos == 1) {
        const int p = int(t.indexOf(u'.'));
        if (t.size() - p - 1 != 3)
            t.replace(u'.', u',');
    }
    if (comas > 1)
        return std::nullopt;
    t.remove(u'.');
    t.replace(u',', u'.');
    // The leading minus is already gone, so a second one is rejected here.
    for (QChar c : std::as_const(t))
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negativo ? -v : v;
}

std::optional<double> LeerPorcentaje(const QString &texto)
{
    QString t = texto;
    t.remove(u'%');
    return LeerMonto(t);
}

// Reads up to the first character that cannot continue the number: "12,5 x" gives 12.5, and "-5"
// gives 0.
double NumeroInicial(const QString &texto)
{
    QString t;
    bool decimal = false;
    int i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isDigit()) {
            t += c;
        } else if ((c == u'.' || c == u',') && !decimal) {
            decimal = true;
            t += u'.';
        } else {
            break;
        }
    }
    return t.isEmpty() ? 0.0 : t.toDouble();
}

double RedondearPar(double valor, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    // The scaled value is nudged to the nearest representable half so that
    // 0.125 and 2.675-like results land where a decimal reading puts them.
    const double x = valor * escala;
    const double r = std::nearbyint(x);
    // Exact halves go to the even neighbour: 0.125 at two decimals scales to 12.5 and gives 0.12.
    if (std::abs(std::abs(x - std::trunc(x)) - 0.5) < 1e-9) {
        const double piso = std::floor(x);
        const double par = std::fmod(piso, 2.0) == 0.0 ? piso : piso + 1.0;
        return par / escala;
    }
    return r / escala;
}

} // namespace norvane::contratos
