/*
 * Turns the name of a format into a FormatoValor, and a value plus that format into report text.
 * leerFormato checks the name against a fixed table and yields nothing for one it does not accept.
 * formatear then leaves early for null and plain text, tries the value as a number for the numeric
 * classes and as a date for the others, and falls back to the value's own text when the reading
 * fails. The separators and month names come from the shared Colombian locale.
 */
#include "reporting/Formato.h"

#include "common/LocaleColombia.h"
#include "reporting/Catalogo.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace norvane::reporte {

// Trims and lower-cases first, so " Decimal:1 " reads as decimal with decimales 1; without a colon
// decimales stays at -1.
std::optional<FormatoValor> leerFormato(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    const qsizetype dos = t.indexOf(u':');
    const QString nombre = dos < 0 ? t : t.left(dos);
    FormatoValor f;
    if (dos >= 0) {
        bool ok = false;
        f.decimales = t.mid(dos + 1).toInt(&ok);
        // A colon with nothing behind it also ends here, because toInt fails on an empty text.
        if (!ok || f.decimales < 0 || f.decimales > 6)
            return std::nullopt;
    }
    static const struct
    {
        const char *nombre;
        FormatoValor::Clase clase;
        bool admiteDecimales;
    } tabla[] = {
        {"texto", FormatoValor::Texto, false},       {"numero", FormatoValor::Numero, true},
        {"entero", FormatoValor::Entero, false},     {"decimal", FormatoValor::Decimal, true},
        {"moneda", FormatoValor::Moneda, false},     {"porcentaje", FormatoValor::Porcentaje, true},
        {"fecha", FormatoValor::Fecha, false},       {"fechahora", FormatoValor::FechaHora, false},
        {"fechalarga", FormatoValor::FechaLarga, false}, {"hora", FormatoValor::Hora, false},
    };
    for (const auto &e : tabla) {
        if (nombre == QLatin1String(e.nombre)) {
            // Decimals on a class that takes none make the whole format invalid: "moneda:2" is
            // refused, not read as "moneda".
            if (dos >= 0 && !e.admiteDecimales)
                return std::nullopt;
            f.clase = e.clase;
            return f;
        }
    }
    return std::nullopt;
}

namespace {

// Dates come as dates: the data object reads stored dates (ISO text on
// SQLite) through the connection's dialect before they are written here.
QDateTime comoFechaHora(const QVariant &v)
{
    // Other types give an invalid date-time, which formatear takes as the sign to write the value
    // unchanged.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime:
        return v.toDateTime();
    default:
        return {};
    }
}

std::optional<double> comoNumero(const QVariant &v)
{
    bool ok = false;
    // Text is read with a decimal point whatever the locale: "12.5" is a number, "12,5" is not and
    // stays text.
    const double d = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString sinCerosFinales(QString s, QChar decimal)
{
    // Without this test a whole number would lose digits, "100" becoming "1". With a comma,
    // "12,50" gives "12,5" and "12,00" gives "12".
    if (!s.contains(decimal))
        return s;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(decimal))
        s.chop(1);
    return s;
}

} // namespace

QString formatear(const QVariant &valor, const FormatoValor &formato)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const QLocale &l = localeCO();
    if (formato.clase == FormatoValor::Texto) {
        // Numbers still get the decimal comma.
        if (tipoDesdeMeta(valor.metaType()) == TipoDato::Numero)
            return formatear(valor, FormatoValor{FormatoValor::Numero, 6});
        return valor.toString();
    }
    if (formato.esNumerico()) {
        const auto n = comoNumero(valor);
        if (!n)
            return valor.toString();
        const double d = *n;
        switch (formato.clase) {
        case FormatoValor::Numero: {
            // Works on a copy because the option changes the locale object, and the shared one
            // must keep its thousands separator.
            QLocale sinMiles = l;
            sinMiles.setNumberOptions(QLocale::OmitGroupSeparator);
            const int dec = formato.decimales < 0 ? 2 : formato.decimales;
            return sinCerosFinales(sinMiles.toString(d, 'f', dec), l.decimalPoint().at(0));
        }
        case FormatoValor::Entero:
            // Halves round away from zero: 1234.5 gives 1.235.
            return l.toString(std::round(d), 'f', 0);
        case FormatoValor::Decimal:
            return l.toString(d, 'f', formato.decimales < 0 ? 2 : formato.decimales);
        case FormatoValor::Moneda:
            return QStringLiteral("$ ") + l.toString(std::round(d), 'f', 0);
        case FormatoValor::Porcentaje:
            return l.toString(d, 'f', formato.decimales < 0 ? 1 : formato.decimales) + QStringLiteral(" %");
        default:
            break;
        }
    }
    // Only the date classes get this far.
    const QDateTime dt = comoFechaHora(valor);
    if (!dt.isValid())
        return valor.toString();
    switch (formato.clase) {
    case FormatoValor::Fecha:
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    case FormatoValor::FechaHora:
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case FormatoValor::FechaLarga:
        // The quotes keep "de" as plain letters; a bare d would print the day again.
        return l.toString(dt.date(), QStringLiteral("d 'de' MMMM 'de' yyyy"));
    case FormatoValor::Hora:
        return dt.time().toString(QStringLiteral("HH:mm"));
    default:
        break;
    }
    return valor.toString();
}

} // namespace norvane::reporte
