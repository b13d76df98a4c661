/*
 * Reads dates typed by an operator against a display format, and explains in Spanish why one is
 * refused. The format is first reduced by secciones to an ordered list of day, month and year
 * parts, which drives both the parsing and the check of half-typed text. LeerFechaDigitada yields
 * the date, FechaAdmitida applies the bounds to it, and MotivoFechaRechazada repeats both to find
 * which step failed. No state is kept between calls apart from the compiled patterns.
 */
#include "common/FechaDigitada.h"

#include <QList>
#include <QRegularExpression>

namespace norvane {

namespace {

struct Seccion
{
    QChar letra; // 'd', 'M' or 'y'
    int ancho;
};

QList<Seccion> secciones(const QString &formato)
{
    QList<Seccion> r;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        int j = i;
        while (j < formato.size() && formato.at(j) == c)
            ++j;
        // The width depends on the letter, not on the length of its run: "dd/MM/yyyy" and "d/M/yy"
        // both give 2, 2 and 4. Other characters only separate the parts.
        if (c == u'd' || c == u'M' || c == u'y')
            r.append({c, c == u'y' ? 4 : 2});
        i = j;
    }
    return r;
}

int anchoTotal(const QList<Seccion> &s)
{
    int total = 0;
    for (const Seccion &x : s)
        total += x.ancho;
    return total;
}

const QRegularExpression &soloDigitos()
{
    // Matches the empty text too, which InicioFechaDigitada relies on for a part not typed yet, as
    // after the bar in "01/".
    static const QRegularExpression r(QStringLiteral("^[0-9]*$"));
    return r;
}

const QRegularExpression &separador()
{
    static const QRegularExpression r(QStringLiteral("\\s*[/.\\-]\\s*"));
    return r;
}

bool conDia(const QString &formato)
{
    return formato.contains(u'd');
}

// The form the box asks for: "dd/mm/aaaa", "mm/aaaa".
QString patron(const QString &formato)
{
    QString p = formato.toLower();
    p.replace(u'y', u'a');
    return p;
}

// All the parts are there (a year of four digits), whatever their values.
bool completa(const QString &texto, const QString &formato)
{
    const QList<Seccion> s = secciones(formato);
    const QString t = texto.trimmed();
    // Digits alone are judged by length only: "32012021" is complete for "dd/MM/yyyy", though no
    // such day exists.
    if (soloDigitos().match(t).hasMatch())
        return t.size() == anchoTotal(s);
    const QStringList partes = t.split(separador());
    if (partes.size() != s.size())
        return false;
    for (int i = 0; i < s.size(); ++i) {
        if (partes.at(i).isEmpty() || (s.at(i).letra == u'y' && partes.at(i).size() != 4))
            return false;
    }
    return true;
}

} // namespace

QDate FechaAdmitida(const QString &texto, const QString &formato, QDate minima, QDate maxima)
{
    QDate f = LeerFechaDigitada(texto, formato);
    if (!f.isValid())
        return {};
    // A month text reads as its first day, which can fall before a minimum inside that month. With
    // a minimum of 15/10/2021, "10/2021" reads as 01/10/2021 and is raised to the 15th instead of
    // being refused.
    if (!conDia(formato) && f < minima && f.year() == minima.year() && f.month() == minima.month())
        f = minima;
    // An invalid minima or maxima stands for no bound on that side.
    if ((minima.isValid() && f < minima) || (maxima.isValid() && f > maxima))
        return {};
    return f;
}

QString MotivoFechaRechazada(const QString &texto, const QString &formato, QDate minima, QDate maxima,
                             const QString &nombreMinima, const QString &nombreMaxima)
{
    if (FechaAdmitida(texto, formato, minima, maxima).isValid())
        return {};
    const bool dia = conDia(formato);
    const QString t = texto.trimmed();
    const QDate f = LeerFechaDigitada(t, formato);
    if (!f.isValid()) {
        // Tells a wrong value from unfinished text: "32/01/2021" asks to check day and month,
        // while "1/10/21", with its two-digit year, asks for the full form.
        if (completa(t, formato))
            return dia ? QStringLiteral("«%1» no es una fecha: revise el día y el mes.").arg(t)
                       : QStringLiteral("«%1» no es un mes: revise el número del mes.").arg(t);
        // The arg call with two texts fills both markers in one pass, so a "%2" typed by the
        // operator is shown as typed.
        return (dia ? QStringLiteral("«%1» no es una fecha completa: escríbala como %2, con o sin las barras.")
                    : QStringLiteral("«%1» no es un mes completo: escríbalo como %2, con o sin la barra."))
            .arg(t, patron(formato));
    }
    const QString escrita = f.toString(formato);
    if (minima.isValid() && f < minima && !nombreMinima.isEmpty())
        return (dia ? QStringLiteral("La fecha %1 es anterior al %2 (%3).") : QStringLiteral("El mes %1 es anterior al %2 (%3)."))
            .arg(escrita, nombreMinima, minima.toString(formato));
    if (minima.isValid() && f < minima)
        return (dia ? QStringLiteral("La fecha %1 es anterior a %2, la primera que admite este campo.")
                    : QStringLiteral("El mes %1 es anterior a %2, el primero que admite este campo."))
            .arg(escrita, minima.toString(formato));
    // Only a date above maxima gets this far: it is valid, was refused, and is not below minima.
    if (!nombreMaxima.isEmpty())
        return (dia ? QStringLiteral("La fecha %1 es posterior al %2 (%3).") : QStringLiteral("El mes %1 es posterior al %2 (%3)."))
            .arg(escrita, nombreMaxima, maxima.toString(formato));
    return (dia ? QStringLiteral("La fecha %1 es posterior a %2, la última que admite este campo.")
                : QStringLiteral("El mes %1 es posterior a %2, el último que admite este campo."))
        .arg(escrita, maxima.toString(formato));
}

bool InicioFechaDigitada(const QString &texto, const QString &formato)
{
    const QList<Seccion> s = secciones(formato);
    const QString t = texto.trimmed();
    static const QRegularExpression separador(QStringLiteral("[/.\\-]"));
    const QStringList partes = t.split(separador);
    // Without a separator the text is a run of digits, possibly empty, no longer than all the
    // parts together: 8 for "dd/MM/yyyy", 6 for "MM/yyyy".
    if (partes.size() == 1)
        return soloDigitos().match(t).hasMatch() && t.size() <= anchoTotal(s);
    if (partes.size() > s.size())
        return false;
    // Only digits and widths count here, not values: "45/" passes and is refused later by
    // LeerFechaDigitada.
    for (int i = 0; i < partes.size(); ++i)
        if (!soloDigitos().match(partes.at(i)).hasMatch() || partes.at(i).size() > s.at(i).ancho)
            return false;
    return true;
}

QDate LeerFechaDigitada(const QString &texto, const QString &formato)
{
    const QList<Seccion> s = secciones(formato);
    const QString t = texto.trimmed();
    if (s.isEmpty() || t.isEmpty())
        return {};

    QStringList partes;
    static const QRegularExpression soloDigitos(QStringLiteral("^[0-9]+$"));
    if (soloDigitos.match(t).hasMatch()) {
        int total = 0;
        for (const Seccion &x : s)
            total += x.ancho;
        // The length must be exact, since the digits are cut by position: "01102021" gives 01, 10
        // and 2021, but "1102021" would shift the cuts.
        if (t.size() != total)
            return {};
        int desde = 0;
        for (const Seccion &x : s) {
            partes << t.mid(desde, x.ancho);
            desde += x.ancho;
        }
    } else {
        static const QRegularExpression separadores(QStringLiteral("\\s*[/.\\-]\\s*"));
        partes = t.split(separadores);
        if (partes.size() != s.size())
            return {};
    }

    // The day starts at 1 for formats without one. Month and year start at 0, which QDate does not
    // accept, so a format lacking either gives an invalid date.
    int dia = 1, mes = 0, anio = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QString &p = partes.at(i);
        if (!soloDigitos.match(p).hasMatch() || p.size() > s.at(i).ancho
            || (s.at(i).letra == u'y' && p.size() != 4))
            return {};
        const int v = p.toInt();
        if (s.at(i).letra == u'd')
            dia = v;
        else if (s.at(i).letra == u'M')
            mes = v;
        else
            anio = v;
    }
    // QDate itself refuses impossible combinations such as 31/02/2021 by being invalid.
    return QDate(anio, mes, dia);
}

} // namespace norvane
