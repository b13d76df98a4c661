/*
 * Validates the dates and times of a record and compares each later moment with its earlier one.
 * The three invoice dates share one chain of rules and differ in their message tables, while
 * ValidaFecha and ValidaHora build messages from the column name and choose the cross-check text
 * by the record's kind. Tests run from length to content to comparison, and the first failure is
 * the one reported. Today's date comes from the caller, so nothing here reads the clock.
 */
#include "load/checks/MensajesComunes.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane {

namespace {

// One text per rule, in the order in which fechaDeFactura tries them. A new date field needs a
// table of its own, not another copy of the rules.
struct MensajesFactura
{
    const char16_t *tamano;
    const char16_t *formato;
    const char16_t *valor;
    const char16_t *mes;
    const char16_t *futuro;
};

constexpr MensajesFactura kFechaFactura{u"Campo Excede su Tamaño 'Fecha Factura'",
                                        u"Formato de 'Fecha Factura' No Permitido",
                                        u"Valor en el campo 'Fecha Factura' No Válido'",
                                        u"Mes del campo 'Fecha Factura' No Válido",
                                        u"Fecha De Facturación mayor a la Fecha Actual"};
constexpr MensajesFactura kFechaInicio{u"Campo Excede su Tamaño 'Fecha Inicial Factura'",
                                       u"Formato de 'Fecha Inicial Factura' No Permitido",
                                       u"Valor en el campo 'Fecha Inicio' No Válido",
                                       u"Mes del campo 'Fecha Inicio' No Válido",
                                       u"Fecha De Inicio mayor a la Fecha Actual"};
constexpr MensajesFactura kFechaFinal{u"Campo Excede su Tamaño 'Fecha Final Factura'",
                                      u"Formato de 'Fecha Final Factura' No Permitido",
                                      u"Valor en el campo 'Fecha Final' No Válido",
                                      u"Mes del campo 'Fecha Final' No Válido",
                                      u"Fecha Final mayor a la Fecha Actual"};

// A strict comparison: today itself is accepted. If hoy or the field does not give a valid date
// the answer is false, so an unknown current date switches this rule off instead of rejecting
// every record.
bool despuesDeHoy(QStringView campo, const QDate &hoy)
{
    const QDate f = fechaDiaPrimero(campo);
    return hoy.isValid() && f.isValid() && f > hoy;
}

// The first failing rule of an invoice date, or the empty text.
QString fechaDeFactura(const MensajesFactura &m, const QDate &hoy, QStringView campo)
{
    // Together the two length tests demand exactly 10 characters, blanks included, before the
    // content is examined.
    if (campo.size() > 10)
        return QString::fromUtf16(m.tamano);
    if (campo.size() < 10)
        return QString::fromUtf16(m.formato);
    if (!pruebaFecha(campo))
        return QString::fromUtf16(m.valor);
    if (!pruebaMes(campo))
        return QString::fromUtf16(m.mes);
    if (despuesDeHoy(campo, hoy))
        return QString::fromUtf16(m.futuro);
    return {};
}

// Used for the other date of a comparison, where a bad value leads to an inconsistency message and
// not to a message about that date's own column.
bool esFechaValida(QStringView s)
{
    return pruebaFecha(s) && pruebaMes(s);
}

// The message of a cross-check by the record's kind: entry and exit ("H",
// "U"), birth and death ("N"); other kinds pass.
Veredicto porClase(char16_t clase, const char16_t *egreso, const char16_t *muerte)
{
    if (clase == u'H' || clase == u'U')
        return {QString::fromUtf16(egreso), false};
    if (clase == u'N')
        return {QString::fromUtf16(muerte), false};
    return {};
}

} // namespace

// An empty field has length 0, so it gets the format message and is also marked vacio.
Veredicto ValidaFechaFactura(const QDate &hoy, QStringView campo)
{
    return {fechaDeFactura(kFechaFactura, hoy, campo), campo.isEmpty()};
}

Veredicto ValidaFechaInicioFactura(const QDate &hoy, QStringView campo)
{
    return {fechaDeFactura(kFechaInicio, hoy, campo), campo.isEmpty()};
}

// The start date matters only once the final date has passed its own rules. Equal dates pass; a
// start of 02/03/2024 with an end of 01/03/2024 is rejected, and a malformed start is reported as
// an inconsistency.
Veredicto ValidaFechaFinFactura(const QDate &hoy, QStringView campo, QStringView fechaInicio)
{
    Veredicto v{fechaDeFactura(kFechaFinal, hoy, campo), campo.isEmpty()};
    if (!v.mensaje.isEmpty())
        return v;
    if (!esFechaValida(fechaInicio))
        v.mensaje = QStringLiteral("Inconsistencia Fecha Final Con Inicial");
    else if (fechaDiaPrimero(campo) < fechaDiaPrimero(fechaInicio))
        v.mensaje = QStringLiteral("Fecha De Inicio mayor a la Fecha Final");
    return v;
}

// Here campo is the later date (exit or death) and fechaInicio the earlier one (entry or birth).
// The rules on campo itself apply to every kind, but the comparison can fail only for the kinds
// porClase knows.
Veredicto ValidaFecha(const QDate &hoy, char16_t clase, QStringView campo, bool requerido, QStringView columna,
                      QStringView fechaInicio)
{
    Q_UNUSED(requerido);
    if (campo.size() != 10)
        return {QStringLiteral("Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy '") + columna + u'\'', false};
    if (!pruebaFecha(campo))
        return {QStringLiteral("Valor en el campo ") + columna + QStringLiteral(" No Válido"), false};
    if (!pruebaMes(campo))
        return {QStringLiteral("Mes del campo ") + columna + QStringLiteral(" No Válido"), false};
    if (despuesDeHoy(campo, hoy))
        return {columna + QStringLiteral(" mayor a la Fecha Actual"), false};
    // Without an earlier date there is nothing to compare, so a well-formed campo is enough.
    if (fechaInicio.trimmed().isEmpty())
        return {};
    if (!esFechaValida(fechaInicio))
        return porClase(clase, u"Inconsistencia Fecha Egreso Con Ingreso",
                        u"Inconsistencia Fecha Nacimiento Con Fecha de Muerte");
    if (fechaDiaPrimero(campo) < fechaDiaPrimero(fechaInicio))
        return porClase(clase, u"Fecha Egreso menor que Fecha Ingreso", u"Fecha de Muerte menor que Fecha Nacimiento ");
    return {};
}

// Judges the later time, campo, by itself and then against horaIngreso. The two dates decide
// whether the times can be compared at all, so both must be valid first.
Veredicto ValidaHora(char16_t clase, QStringView campo, bool requerido, QStringView columna, QStringView fechaInicio,
                     QStringView fechaSalida, QStringView horaIngreso)
{
    if (campo.size() > 5)
        return {mensajeTamano(columna), false};
    if (campo.isEmpty()) {
        if (requerido)
            return {QStringLiteral("Requiere Valor en el campo '") + columna + u'\'', true};
        return {};
    }
    if (!esHora(campo))
        return {QStringLiteral("Valor en el campo '") + columna + QStringLiteral("' No Válido"), false};
    // The size test comes first because it guards the index. The colon must be the third
    // character, so "09:30" is accepted and "9:30" is not.
    if (campo.size() < 3 || campo[2] != u':')
        return {QStringLiteral("Formato del campo '") + columna + QStringLiteral("' No Válido"), false};
    if (fechaInicio.trimmed().isEmpty())
        return {};
    if (!esFechaValida(fechaInicio) || !esFechaValida(fechaSalida))
        return porClase(clase, u"Inconsistencia Fecha Egreso Con Ingreso",
                        u"Inconsistencia Fecha Nacimiento Con Fecha de Muerte");
    if (!esHora(horaIngreso))
        return porClase(clase, u"Inconsistencia Hora Egreso Con Ingreso",
                        u"Inconsistencia Hora de Muerte con Hora Nacimiento ");
    // The times say something about order only within one day. On different dates an exit at 08:00
    // after an entry at 22:00 is normal, so the check ends here.
    if (fechaInicio != fechaSalida)
        return {};
    // The same minute passes; an entry at 10:15 with an exit at 09:50 on that day fails.
    if (minutosDelDia(campo) < minutosDelDia(horaIngreso))
        return porClase(clase, u"Hora Ingreso mayor a Hora Egreso", u"Hora Nacimiento mayor a Hora Muerte");
    return {};
}

} // namespace norvane
