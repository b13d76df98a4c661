#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace norvane {

class Dialect;

// How a field of an export line is written.
enum class Forma {
    Izquierda,    // text left-aligned, blanks on the right
    Derecha,      // text right-aligned, blanks on the left
    Ceros,        // text right-aligned, zeros on the left (a code "000123")
    Digitos,      // a whole number without sign, zeros on the left
    ComoEsta,     // the text as stored, no fill, no width
    Fecha8,       // ddmmyyyy
    Fecha10,      // dd/mm/yyyy
    Monto,        // whole part zero-filled in ancho-2, then the cents (16+2)
    MontoBlancos, // whole part blank-filled in ancho-2, then the cents
    Fijo,         // the text of siNulo, always
};

// A value rule applied before the form.
enum class Regla {
    Ninguna,
    SinI,          // "I" (exactly) counts as empty: the sex code that is not sent
    VacioRecortado // a value of blanks only counts as empty
};

// One field of a line: where its value comes from, its form and width, and
// what a Null or empty value gives (blanks of the width for texts and
// dates, zeros for numbers, when siNulo is not given).
struct CampoFijo
{
    QString columna;
    Forma forma = Forma::Izquierda;
    int ancho = 0;
    std::optional<QString> siNulo = std::nullopt;
    Regla regla = Regla::Ninguna;
};

// Writes fields to their exact width. A value longer than its field is cut
// and counted per column; an amount is rounded to cents before it is split;
// a negative amount, which no field can sign, is written as its absolute
// value and told through the notice function.
class FormatoCampos
{
public:
    explicit FormatoCampos(const Dialect &d) : m_dialecto(d) {}

    // Receives the notices of negative amounts ("fila N, campo X").
    void alAvisar(std::function<void(const QString &)> f) { m_aviso = std::move(f); }

    QString campo(const CampoFijo &c, const QVariant &valor, qint64 fila = 0);
    // The fields one after another, each value asked for by its column.
    QString linea(const QList<CampoFijo> &campos, const std::function<QVariant(const QString &)> &valor,
                  qint64 fila = 0);

    // Values cut, per column.
    const QMap<QString, qint64> &recortes() const { return m_recortes; }
    // One step-log line per column with cut values; empty when none.
    QStringList resumenRecortes() const;

    // The text of a value: numbers in their plain form, dates as stored.
    static QString comoTexto(const QVariant &v);

private:
    QString ajustar(const CampoFijo &c, QString texto, QChar relleno, bool derecha);
    QString monto(const CampoFijo &c, const QVariant &valor, qint64 fila);

    const Dialect &m_dialecto;
    std::function<void(const QString &)> m_aviso;
    QMap<QString, qint64> m_recortes;
};

} // namespace norvane
