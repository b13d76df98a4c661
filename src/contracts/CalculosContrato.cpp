/*
 * Holds the arithmetic and coding rules of a contract, with no database or window access.
 * CalcularTopes works out what the amount fields should show for a payment type, and
 * ColumnasDePago later picks which of those amounts are stored. The key, duration, payment count
 * and level codes are independent helpers.
 */
#include "contracts/CalculosContrato.h"

#include "contracts/Montos.h"

namespace norvane::contratos {

QString LlaveContrato(const QString &codInstitucion, const QString &numero)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return {};
    QString codigo = codInstitucion.trimmed();
    bool digitos = !codigo.isEmpty();
    for (QChar c : std::as_const(codigo))
        digitos = digitos && c.isDigit();
    // Code "12345" with number "CT-7" gives "000000012345CT-7"; a code holding anything but digits
    // is used unpadded.
    if (digitos && codigo.size() < 12)
        codigo = QString(12 - codigo.size(), u'0') + codigo;
    return codigo + n;
}

Duracion CalcularDuracion(const QDate &inicio, const QDate &fin)
{
    Duracion d;
    const QDate b = fin.addDays(1);
    d.meses = (b.year() - inicio.year()) * 12 + (b.month() - inicio.month());
    d.dias = b.day() - inicio.day();
    // Borrows a month of 30 days. From 15 January to 10 March the day after the end is 11 March: 2
    // months and -4 days become 1 month and 26 days.
    if (d.dias < 0) {
        d.dias += 30;
        d.meses -= 1;
    }
    // Thirty days make a full month: 1 to 30 January ends on the 31st, 30 days after the 1st, and
    // counts as 1 month.
    if (d.dias == 30) {
        d.dias = 0;
        d.meses += 1;
    }
    if (d.meses > 0)
        d.texto = QString::number(d.meses) + (d.meses == 1 ? QStringLiteral(" Mes ") : QStringLiteral(" Meses "));
    if (d.dias > 0)
        d.texto += QString::number(d.dias) + (d.dias == 1 ? QStringLiteral(" Día") : QStringLiteral(" Días"));
    return d;
}

int MesesCalendario(const QDate &inicio, const QDate &fin)
{
    return (fin.year() - inicio.year()) * 12 + (fin.month() - inicio.month());
}

int CalcularPagos(const QDate &inicio, const QDate &fin)
{
    // Both end months count, so 15 January to 10 March gives 2 + 1 = 3 payments.
    const int n = MesesCalendario(inicio, fin) + 1;
    return n > 0 ? n : 0;
}

QString NivelContrato(const std::array<bool, 3> &c)
{
    // Each box is one bit and the mask is the index below, so the codes are not in numeric order:
    // first and third give 1 | 4 = 5, which holds "4".
    const int mascara = (c[0] ? 1 : 0) | (c[1] ? 2 : 0) | (c[2] ? 4 : 0);
    // first, second, third, 1+2, 1+3, 2+3, all
    static const char *const codigos[8] = {nullptr, "0", "1", "3", "2", "4", "5", "6"};
    return codigos[mascara] ? QLatin1String(codigos[mascara]) : QString();
}

std::array<bool, 3> CajasDeNivel(const QString &codigo)
{
    // Runs NivelContrato over the seven possible masks until one gives the code, so the table
    // exists in one place only.
    for (int m = 1; m < 8; ++m) {
        const std::array<bool, 3> c{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
        if (NivelContrato(c) == codigo.trimmed())
            return c;
    }
    return {false, false, false};
}

bool PorcentajeTopeValido(double porcentaje)
{
    return RedondearPar(porcentaje, 2) <= 100.0;
}

bool PorcentajeEnteroValido(double porcentaje)
{
    return RedondearPar(RedondearPar(porcentaje, 2), 0) <= 100.0;
}

double CalcularAnticipo(double valor, double porcentaje)
{
    return porcentaje == 0 ? 0.0 : RedondearPar(valor * (porcentaje / 100.0), 0);
}

Topes CalcularTopes(int tipoPago, double valor, int pagos, double porcTope, double porcAnticipo)
{
    Topes t;
    if (!PorcentajeTopeValido(porcTope)) {
        t.rechazado = true;
        return t;
    }
    // Without payments there is nothing to divide by, and the cap is 0.
    auto cuota = [&](double base) { return pagos > 0 ? RedondearPar(base / pagos, 0) : 0.0; };
    switch (tipoPago) {
    case CuotasFijas:
        t.porcTope = t.porcFact = t.porcAnticipo = t.valorAnticipo = 0.0;
        t.porcTopeHab = t.porcFactHab = t.porcAnticipoHab = t.valorAnticipoHab = false;
        t.tope = cuota(valor);
        break;
    case PorPorcentaje:
        t.porcFactHab = t.porcTopeHab = true;
        t.porcAnticipo = 0.0;
        // Rounded once, after the percentage, rather than on the monthly share: 12000000 over 12
        // payments at 80 percent gives 800000.
        t.tope = pagos > 0 ? RedondearPar(valor / pagos * (RedondearPar(porcTope, 2) / 100.0), 0) : 0.0;
        break;
    case AnticipoFirma: {
        t.porcTope = t.porcFact = 0.0;
        t.porcTopeHab = t.porcFactHab = false;
        t.porcAnticipoHab = t.valorAnticipoHab = true;
        // The advance comes off before the rest is spread: 10000000 with 20 percent leaves
        // 8000000, and 8 payments give a cap of 1000000.
        const double anticipo = CalcularAnticipo(valor, porcAnticipo);
        t.valorAnticipo = anticipo;
        t.tope = cuota(valor - anticipo);
        break;
    }
    case SinTope:
        t.tope = 0.0;
        t.porcTope = t.porcFact = t.porcAnticipo = t.valorAnticipo = 0.0;
        t.porcTopeHab = t.porcFactHab = t.porcAnticipoHab = t.valorAnticipoHab = false;
        break;
    // The cap is zeroed and disabled, but porcTope stays unset, so the percentage field keeps what
    // it showed.
    case PagoVacio:
        t.tope = 0.0;
        t.topeHabilitado = false;
        t.porcTopeHab = false;
        t.porcFact = t.porcAnticipo = t.valorAnticipo = 0.0;
        t.porcFactHab = t.porcAnticipoHab = t.valorAnticipoHab = false;
        break;
    default:
        break;
    }
    return t;
}

std::optional<ColumnasPago> ColumnasDePago(int tipoPago, double porcTope, double porcFact, double porcAnticipo,
                                           double valorAnticipo, double valorTope)
{
    ColumnasPago c;
    switch (tipoPago) {
    case CuotasFijas:
        c.valorTope = valorTope;
        return c;
    case PorPorcentaje:
        c.porcTope = porcTope;
        c.porcFact = porcFact;
        c.valorTope = valorTope;
        return c;
    case AnticipoFirma:
        c.porcAnticipo = porcAnticipo;
        c.valorAnticipo = valorAnticipo;
        c.valorTope = valorTope;
        return c;
    // Returns a set of zeros rather than nothing, so a save clears amounts left by an earlier
    // payment type.
    case SinTope:
        return c;
    default:
        return std::nullopt;
    }
}

} // namespace norvane::contratos
