/*
 * Turns database values into the fields of a fixed-layout export line. linea() fetches each value
 * by its column and appends what campo() makes of it; campo() applies the value rule, settles
 * empty values and then picks the form. Padded text forms go through ajustar(), which fills or
 * cuts, and amounts through monto(), which uses it for the whole part. Cuts add up in m_recortes
 * across lines, for resumenRecortes() to report.
 */
#include "export/CamposFijos.h"

#include "db/Dialect.h"
#include "export/FormasCampo.h"

#include <cmath>

namespace norvane {

QString FormatoCampos::comoTexto(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // QVariant's own text for a large double can fall into exponent notation, so floating values
    // take another path.
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumeroPlano(v);
    default:
        return v.toString();
    }
}

QString FormatoCampos::ajustar(const CampoFijo &c, QString texto, QChar relleno, bool derecha)
{
    // The left end is kept whatever the alignment: "12345" in a width of 4 becomes "1234".
    if (texto.size() > c.ancho) {
        ++m_recortes[c.columna];
        texto.truncate(c.ancho);
    }
    return derecha ? texto.rightJustified(c.ancho, relleno) : texto.leftJustified(c.ancho, relleno);
}

QString FormatoCampos::monto(const CampoFijo &c, const QVariant &valor, qint64 fila)
{
    bool ok = false;
    const double v = valor.metaType().id() == QMetaType::Double ? valor.toDouble(&ok)
                                                               : valor.toString().trimmed().toDouble(&ok);
    // Text that is no finite number is treated like an empty amount and fills the whole width,
    // cents included.
    if (!ok || !std::isfinite(v))
        return ajustar(c, QString(), c.forma == Forma::Monto ? u'0' : u' ', true);
    if (v < 0 && m_aviso)
        m_aviso(QStringLiteral("   Valor negativo escrito sin signo: fila %1, campo %2 (%3)")
                    .arg(fila)
                    .arg(c.columna, NumeroPlano(v)));
    // Cents first (half away from zero), then the split: 0.995 is 1.00.
    const qint64 centavos = std::llround(std::fabs(v) * 100.0 + 1e-7);
    // Keeps the column name, so a cut whole part counts against the same field. With a width of 8,
    // a Monto of 12.5 gives 1250 cents, then "000012" and "50".
    const CampoFijo entero{c.columna, c.forma, c.ancho - 2};
    const QString parte = ajustar(entero, QString::number(centavos / 100), c.forma == Forma::Monto ? u'0' : u' ', true);
    return parte + QStringLiteral("%1").arg(centavos % 100, 2, 10, QChar(u'0'));
}

QString FormatoCampos::campo(const CampoFijo &c, const QVariant &valor, qint64 fila)
{
    if (c.forma == Forma::Fijo)
        return c.siNulo.value_or(QString());
    QVariant v = valor;
    if (!v.isNull() && v.isValid()) {
        const QString s = v.toString();
        // A matching rule makes the value Null, so siNulo or the fill below applies.
        if ((c.regla == Regla::SinI && s == QStringLiteral("I")) ||
            (c.regla == Regla::VacioRecortado && s.trimmed().isEmpty()))
            v = QVariant();
    }
    const bool vacio = v.isNull() || !v.isValid() || v.toString().isEmpty();
    if (vacio) {
        if (c.siNulo)
            return c.forma == Forma::ComoEsta ? *c.siNulo : ajustar(c, *c.siNulo, u' ', false);
        const bool ceros = c.forma == Forma::Digitos || c.forma == Forma::Monto || c.forma == Forma::Ceros;
        return QString(c.ancho, ceros ? u'0' : u' ');
    }
    switch (c.forma) {
    case Forma::Izquierda:
        return ajustar(c, comoTexto(v), u' ', false);
    case Forma::Derecha:
        return ajustar(c, comoTexto(v), u' ', true);
    case Forma::Ceros:
        return ajustar(c, comoTexto(v), u'0', true);
    case Forma::Digitos: {
        bool ok = false;
        // A value of -7.6 in a width of 5 becomes "00008"; text that does not parse is zero-filled
        // as it is.
        const double d = v.toString().trimmed().toDouble(&ok);
        const QString t = ok ? QString::number(static_cast<qint64>(std::llround(std::fabs(d)))) : comoTexto(v);
        return ajustar(c, t, u'0', true);
    }
    case Forma::ComoEsta:
        return comoTexto(v);
    case Forma::Fecha8:
    case Forma::Fecha10: {
        const QDate d = m_dialecto.leerFecha(v);
        // A date that cannot be read is written like an empty one; a valid one skips ajustar(), so
        // ancho does not shape it.
        if (!d.isValid())
            return c.siNulo ? ajustar(c, *c.siNulo, u' ', false) : QString(c.ancho, u' ');
        return FechaDiaMesAnio(d, c.forma == Forma::Fecha8 ? u"" : u"/");
    }
    case Forma::Monto:
    case Forma::MontoBlancos:
        return monto(c, v, fila);
    case Forma::Fijo:
        break;
    }
    return {};
}

QString FormatoCampos::linea(const QList<CampoFijo> &campos, const std::function<QVariant(const QString &)> &valor,
                             qint64 fila)
{
    QString l;
    // A field without a column does not call valor; its Null gives siNulo or the fill.
    for (const CampoFijo &c : campos)
        l += campo(c, c.columna.isEmpty() ? QVariant() : valor(c.columna), fila);
    return l;
}

QStringList FormatoCampos::resumenRecortes() const
{
    QStringList l;
    for (auto it = m_recortes.cbegin(); it != m_recortes.cend(); ++it)
        l << QStringLiteral("   Campo %1: %2 valores recortados al ancho del campo").arg(it.key()).arg(it.value());
    return l;
}

} // namespace norvane
