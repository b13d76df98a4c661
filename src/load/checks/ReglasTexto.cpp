/*
 * Turns the text of single values into numbers, dates and times and back, working on ASCII
 * characters so that the regional settings play no part. The functions keep no state. The tests
 * decide whether a text has the right shape, and the formatters run them first: formatoDigitos and
 * formaEntera call esNumero before valNumero, and horaAlmacenada calls esHora before
 * minutosDelDia. Text that fails its test comes back from a formatter unchanged.
 */
#include "load/checks/ReglasTexto.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace norvane {

namespace {

// Only ASCII 0 to 9. QChar::isDigit also accepts digits of other scripts, for which subtracting
// u'0' would give wrong values.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One or two digits (ok = false otherwise).
int parteFecha(QStringView s, int minimo, int maximo, bool &ok)
{
    ok = s.size() >= minimo && s.size() <= maximo;
    int v = 0;
    for (QChar c : s) {
        if (!esDigito(c)) {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// Day, month and year as written: d/m/yyyy.
bool partes(QStringView s, int &a, int &b, int &anio)
{
    const qsizetype p1 = s.indexOf(u'/');
    if (p1 < 0)
        return false;
    const qsizetype p2 = s.indexOf(u'/', p1 + 1);
    if (p2 < 0 || s.indexOf(u'/', p2 + 1) >= 0)
        return false;
    bool ok1, ok2, ok3;
    // The outputs are filled part by part, so after a false result they may hold leftovers and
    // must not be used.
    a = parteFecha(s.first(p1), 1, 2, ok1);
    b = parteFecha(s.sliced(p1 + 1, p2 - p1 - 1), 1, 2, ok2);
    anio = parteFecha(s.sliced(p2 + 1), 4, 4, ok3);
    return ok1 && ok2 && ok3;
}

} // namespace

bool esNumero(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digito = false, punto = false;
    for (; i < s.size(); ++i) {
        if (esDigito(s[i]))
            digito = true;
        else if (s[i] == u'.' && !punto)
            punto = true;
        else
            return false;
    }
    return digito;
}

double valNumero(QStringView s)
{
    // Whole numbers of a few digits, the usual case, without conversion.
    if (!s.isEmpty() && s.size() <= 15) {
        // Fifteen digits stay below 2^53, so neither the sum nor the conversion to double loses
        // precision.
        qint64 v = 0;
        bool soloDigitos = true;
        for (QChar c : s) {
            if (!esDigito(c)) {
                soloDigitos = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (soloDigitos)
            return double(v);
    }
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    // The leading number, copied as ASCII for the conversion.
    char buf[64];
    int n = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        // from_chars accepts a leading minus but no plus, so a plus is skipped without being
        // copied.
        if (s[i] == u'-')
            buf[n++] = '-';
        ++i;
    }
    bool punto = false;
    bool digito = false;
    for (; i < s.size() && n < int(sizeof(buf)); ++i) {
        const QChar c = s[i];
        if (esDigito(c)) {
            digito = true;
        } else if (c == u'.' && !punto) {
            punto = true;
        } else {
            // The first character that cannot continue the number ends it: "12abc" gives 12.
            break;
        }
        buf[n++] = char(c.unicode());
    }
    if (!digito)
        return 0.0;
    double v = 0.0;
    std::from_chars(buf, buf + n, v);
    return v;
}

namespace {

QString formatoDigitos(QStringView s, int digitos)
{
    if (!esNumero(s))
        return s.toString();
    const double v = valNumero(s);
    const qint64 r = std::llround(v);
    // Padding is done without the sign, so "-12" at six digits becomes "-000012". Longer numbers
    // are not cut.
    QString t = QString::number(r < 0 ? -r : r).rightJustified(digitos, u'0');
    return r < 0 ? u'-' + t : t;
}

} // namespace

QString formatoSeisDigitos(QStringView s)
{
    return formatoDigitos(s, 6);
}

QString formatoCuatroDigitos(QStringView s)
{
    return formatoDigitos(s, 4);
}

QString formaEntera(QStringView s)
{
    if (!esNumero(s))
        return s.toString();
    // Under the default rounding mode "2.5" gives "2" and "3.5" gives "4", unlike llround in
    // formatoDigitos, which gives 3 for "2.5".
    return QString::number(qint64(std::nearbyint(valNumero(s))));
}

bool pruebaFecha(QStringView s)
{
    int a, b, anio;
    if (!partes(s, a, b, anio))
        return false;
    // "02/13/2004" fails as day/month because there is no month 13, then passes as month/day.
    return QDate(anio, b, a).isValid() || QDate(anio, a, b).isValid();
}

bool pruebaMes(QStringView s)
{
    // Positions are fixed, so "05/13/2004" reads 13 and fails, while a text shorter than four
    // characters reads 0 and passes.
    const QStringView m = s.mid(3, 2);
    int v = 0;
    for (QChar c : m) {
        if (!esDigito(c))
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v <= 12;
}

QDate fechaDiaPrimero(QStringView s)
{
    int a, b, anio;
    if (!partes(s, a, b, anio))
        return {};
    return QDate(anio, b, a);
}

bool esHora(QStringView s)
{
    const qsizetype p = s.indexOf(u':');
    if (p < 0)
        return false;
    bool okH, okM;
    const int h = parteFecha(s.first(p), 1, 2, okH);
    const int m = parteFecha(s.sliced(p + 1), 1, 2, okM);
    return okH && okM && h <= 23 && m <= 59;
}

int minutosDelDia(QStringView s)
{
    const qsizetype p = s.indexOf(u':');
    bool ok;
    // Both ok results are ignored and the colon is taken for granted, hence the need to pass
    // esHora first. "07:30" gives 7 * 60 + 30 = 450.
    return parteFecha(s.first(p), 1, 2, ok) * 60 + parteFecha(s.sliced(p + 1), 1, 2, ok);
}

QString horaAlmacenada(QStringView s)
{
    if (!esHora(s))
        return s.toString();
    const int m = minutosDelDia(s);
    // "7:5" is 425 minutes, which is written back as "07:05".
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

bool codificacionCie10(QStringView fecha)
{
    // The year is taken by position, which relies on a two-digit day and month: "15/03/2002"
    // yields "2002" and so false.
    return fecha.mid(6, 4).compare(u"2003") >= 0;
}

QString sinCaracter(QStringView s, QChar c)
{
    if (!s.contains(c))
        return s.toString();
    QString r;
    r.reserve(s.size());
    for (QChar x : s)
        if (x != c)
            r += x;
    return r;
}

} // namespace norvane
