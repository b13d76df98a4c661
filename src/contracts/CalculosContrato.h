#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace norvane::contratos {

// The key of a contract: the institution code written as twelve digits
// (zero-padded on the left when it is a shorter number) followed by the
// contract number without surrounding blanks. Empty when the number is.
// Every step (check, save, load, print, delete) builds it here.
QString LlaveContrato(const QString &codInstitucion, const QString &numero);

// Duration from the start to the day after the end, every month counted as
// 30 days: "<m> Mes " / "<m> Meses " then "<d> Día" / "<d> Días".
struct Duracion
{
    int meses = 0;
    int dias = 0;
    QString texto;
};
Duracion CalcularDuracion(const QDate &inicio, const QDate &fin);

// Calendar months from the start's month to the end's, both included; 0
// when the end's month is before the start's.
int CalcularPagos(const QDate &inicio, const QDate &fin);

// Month of the end minus month of the start, counting years, days ignored.
int MesesCalendario(const QDate &inicio, const QDate &fin);

// The level code of the three level boxes (first, second, third level);
// empty when none is ticked.
QString NivelContrato(const std::array<bool, 3> &cajas);
// The boxes a stored code ticks; none for a code outside 0 to 6.
std::array<bool, 3> CajasDeNivel(const QString &codigo);

// Payment types of the cap combo.
enum TipoPago { SinSeleccion = -1, PagoVacio = 0, CuotasFijas = 1, PorPorcentaje = 2, AnticipoFirma = 3, SinTope = 4 };

// A percentage is refused above 100 at two decimals (100.5 is refused) by
// the cap computation...
bool PorcentajeTopeValido(double porcentaje);
// ...and above 100 as a whole number, halves to even, when a box is left
// (100.5 passes, 100.51 does not).
bool PorcentajeEnteroValido(double porcentaje);

// Advance: the contract value times the percentage, to whole pesos.
double CalcularAnticipo(double valor, double porcentaje);

// What the cap computation leaves in the amount fields for a payment type.
// An unset optional keeps the field as it was; an unset enabled state too.
struct Topes
{
    bool rechazado = false;           // cap percentage above 100
    std::optional<double> tope;       // monthly cap
    bool topeHabilitado = true;
    std::optional<double> porcTope, porcFact, porcAnticipo, valorAnticipo;
    std::optional<bool> porcTopeHab, porcFactHab, porcAnticipoHab, valorAnticipoHab;
};
// valor: the contract value; pagos: the number of monthly payments (no
// payments give a cap of 0); porcTope, porcAnticipo: percent numbers.
Topes CalcularTopes(int tipoPago, double valor, int pagos, double porcTope, double porcAnticipo);

// The five payment columns a save writes for a payment type; none for the
// blank type or none selected.
struct ColumnasPago
{
    double porcTope = 0, porcFact = 0, porcAnticipo = 0, valorAnticipo = 0, valorTope = 0;
};
std::optional<ColumnasPago> ColumnasDePago(int tipoPago, double porcTope, double porcFact, double porcAnticipo,
                                           double valorAnticipo, double valorTope);

} // namespace norvane::contratos
