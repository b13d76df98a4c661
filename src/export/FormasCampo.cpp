/*
 * Turns database values into the text of export fields, without keeping anything between calls.
 * Most functions in forma end in Guardado, which gives null as empty text, numbers through
 * textoNumero and dates as dd/MM/yyyy; they differ in trimming, in padding and in which numbers
 * become blank. Text that does not parse as the expected number, date or time goes out as text
 * instead of raising an error. The NumeroPlano functions and FechaDiaMesAnio, outside forma,
 * return empty text for what they cannot read.
 */
#include "export/FormasCampo.h"

#include <algorithm>

#include <QDateTime>
#include <QTime>
#include <cmath>

namespace norvane::forma {

namespace {

// Whole values below 1e15 are written through qint64, without a point. The rest get six decimals
// with the trailing zeros cut: 12.5 becomes 12.500000 and then 12.5. The cut stops at the point,
// so zeros of the whole part survive.
QString textoNumero(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Accepts only ASCII digits. An empty view gives true, so callers check the length themselves.
bool digitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// ISO text of SQLite dates ("2024-03-05" or with a time after it) as
// DD/MM/YYYY; read by hand, since a date parse per field costs more than the
// rest of the line.
bool fechaIso(QStringView s, QString &texto)
{
    // The length is tested first, which keeps the at() calls in range. Only the shape is checked,
    // and what follows the tenth character is ignored: 2024-03-05 10:20 gives 05/03/2024.
    if (s.size() < 10 || s.at(4) != u'-' || s.at(7) != u'-' || !digitos(s.mid(0, 4)) || !digitos(s.mid(5, 2))
        || !digitos(s.mid(8, 2)))
        return false;
    texto = s.mid(8, 2) + u'/' + s.mid(5, 2) + u'/' + s.mid(0, 4);
    return true;
}

// "H:mm", "HH:mm" or with seconds, as HH:mm.
bool horaTexto(QStringView s, QString &texto)
{
    const qsizetype dos = s.indexOf(u':');
    // The colon must follow one or two digits, with two more after it and then the end or another
    // colon. 8:05:30 passes and becomes 08:05, the seconds dropped.
    if (dos < 1 || dos > 2 || s.size() < dos + 3 || !digitos(s.left(dos)) || !digitos(s.mid(dos + 1, 2))
        || (s.size() > dos + 3 && s.at(dos + 3) != u':'))
        return false;
    const int h = s.left(dos).toInt();
    const int m = s.mid(dos + 1, 2).toInt();
    if (h > 23 || m > 59)
        return false;
    texto = (dos == 1 ? QStringLiteral("0") : QString()) + s.left(dos) + u':' + s.mid(dos + 1, 2);
    return true;
}

} // namespace

// Bool is not in the list, so Guardado writes it as its text and not as 1 or 0.
bool EsNumerico(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Callers must test the result before using numero, since a failed parse leaves 0 there. Null and
// empty text both give false.
bool LeerNumero(const QVariant &v, double &numero)
{
    if (v.isNull())
        return false;
    if (EsNumerico(v)) {
        numero = v.toDouble();
        return true;
    }
    bool ok = false;
    numero = v.toString().trimmed().toDouble(&ok);
    return ok;
}

QString TextoFecha(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Guardado(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (EsNumerico(v))
        return textoNumero(v.toDouble());
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return TextoFecha(v.toDate());
    // The time part is dropped; Hora is the function that reads it.
    case QMetaType::QDateTime:
        return TextoFecha(v.toDateTime().date());
    default:
        return v.toString();
    }
}

// Text holding a number is normalised, so 0012.50 becomes 12.5, while 12A stays as it is.
QString Numero(const QVariant &v)
{
    double d = 0;
    if (!EsNumerico(v) && !v.isNull()) {
        bool ok = false;
        d = v.toString().toDouble(&ok);
        return ok ? textoNumero(d) : v.toString();
    }
    return Guardado(v);
}

QString Recortado(const QVariant &v)
{
    return Guardado(v).trimmed();
}

QString Fecha(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return Guardado(v);
    const QString s = v.toString();
    QString texto;
    // Text in another form is returned as stored, with its outer spaces.
    return fechaIso(QStringView(s).trimmed(), texto) ? texto : s;
}

QString Hora(const QVariant &v)
{
    if (v.isNull())
        return {};
    QTime t;
    if (v.metaType().id() == QMetaType::QTime)
        t = v.toTime();
    else if (v.metaType().id() == QMetaType::QDateTime)
        t = v.toDateTime().time();
    else {
        const QString s = v.toString();
        QString texto;
        return horaTexto(QStringView(s).trimmed(), texto) ? texto : s;
    }
    return t.toString(QStringLiteral("HH:mm"));
}

QString DosDigitos(const QVariant &v)
{
    double d = 0;
    if (!LeerNumero(v, d) || d != std::trunc(d))
        return Guardado(v);
    // The sign is kept apart so that the padding counts digits only: 5 gives 05 and -5 gives -05.
    // Longer numbers are not cut, and fractions have already left through Guardado.
    const QString s = textoNumero(std::fabs(d));
    return (d < 0 ? QStringLiteral("-") : QString()) + (s.size() < 2 ? u'0' + s : s);
}

QString CodigoInstitucion(const QVariant &v, int digitos)
{
    return Recortado(v).left(digitos);
}

// A text such as 0.00 counts as zero too. Null does not read as a number and comes out empty
// through Guardado.
QString VacioSiCero(const QVariant &v)
{
    double d = 0;
    return LeerNumero(v, d) && d == 0 ? QString() : Guardado(v);
}

// Negative values and fractions under one are blanked as well: -3 and 0.5 give empty text, 1
// stays.
QString VacioSiMenorQueUno(const QVariant &v)
{
    double d = 0;
    return LeerNumero(v, d) && d < 1 ? QString() : Guardado(v);
}

QString VacioSiCeroRecortado(const QVariant &v)
{
    double d = 0;
    return LeerNumero(v, d) && d == 0 ? QString() : Recortado(v);
}

// The match is exact, so a lower-case letter or one with spaces passes through unchanged.
QString SexoNumero(const QVariant &v)
{
    const QString s = Guardado(v);
    if (s == u"M")
        return QStringLiteral("1");
    if (s == u"F")
        return QStringLiteral("2");
    return s;
}

// Leading zeros vanish because the text goes through a double: 007 becomes 7. A code with letters
// is only trimmed.
QString NumeroSinCeros(const QVariant &v)
{
    double d = 0;
    return LeerNumero(v, d) ? textoNumero(d) : Recortado(v);
}

QString Suma(const QVariant &v)
{
    // SQL gives NULL for a SUM over no rows; that total is written as 0, not left blank.
    return v.isNull() ? QStringLiteral("0") : Numero(v);
}

} // namespace norvane::forma

namespace norvane {

QString NumeroPlano(double valor)
{
    if (!std::isfinite(valor))
        return {};
    if (valor == 0)
        return QStringLiteral("0");
    if (std::fabs(valor) < 9.0e15 && valor == std::trunc(valor))
        return QString::number(static_cast<qint64>(valor));
    // 15 significant digits, written out in full (never with an exponent)
    const int magnitud = static_cast<int>(std::floor(std::log10(std::fabs(valor))));
    // For 123.456 the magnitude is 2, so 12 decimals are asked for and the zeros are cut
    // afterwards. The clamp avoids negative counts for large values and stops at 30 decimals for
    // tiny ones.
    const int decimales = std::clamp(14 - magnitud, 0, 30);
    QString s = QString::number(valor, 'f', decimales);
    // Without a point the final zeros belong to the whole part and must stay.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative value can round to zero at 30 decimals and would keep its sign.
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

QString NumeroPlano(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    // Integers are written directly, since a double would lose digits beyond 2^53.
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::number(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(valor.toULongLong());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    bool ok = false;
    const double d = valor.metaType().id() == QMetaType::Double ? valor.toDouble(&ok)
                                                               : valor.toString().trimmed().toDouble(&ok);
    return ok ? NumeroPlano(d) : QString();
}

// The width covers the digits without the sign: -7 with 3 digits gives -007. A longer number is
// not cut.
QString CerosIzquierda(qint64 valor, int digitos)
{
    const QString cifras = QString::number(valor < 0 ? -valor : valor).rightJustified(digitos, u'0');
    return valor < 0 ? QStringLiteral("-") + cifras : cifras;
}

// An empty separator joins the parts: 5 March 2024 gives 05032024.
QString FechaDiaMesAnio(const QDate &fecha, QStringView separador)
{
    if (!fecha.isValid())
        return {};
    const QString s = separador.toString();
    return QStringLiteral("%1%2%3%4%5")
        .arg(fecha.day(), 2, 10, QChar(u'0'))
        .arg(s)
        .arg(fecha.month(), 2, 10, QChar(u'0'))
        .arg(s)
        .arg(fecha.year(), 4, 10, QChar(u'0'));
}

} // namespace norvane
