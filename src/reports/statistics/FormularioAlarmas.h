#pragma once

#include "reports/statistics/ReglasAlarma.h"

#include <QChar>
#include <QString>
#include <optional>

namespace norvane::estadistica {

// The alarm window's criteria fields, in the order they are checked.
enum class CampoAlarma { Institucion, Mes, Anio, TipoAlarma };

struct FallaCriterioAlarma
{
    CampoAlarma campo;
    QString mensaje;
};

// The first criterion that fails, with its message; none when the query may
// run. Positions are list indexes (0 or -1: no choice); the year is the
// box's text (empty or not a number counts as 0; 1980 to 2050 pass).
std::optional<FallaCriterioAlarma> ValidarCriteriosAlarma(int institucion, int mes, const QString &anio, int tipo);

// The year scroll bar's bounds and start.
inline constexpr int kAnioMinimo = 1990;
inline constexpr int kAnioMaximo = 2050;
inline constexpr int kAnioInicial = 2000;

// The scroll bar's value for the year box's text: the value held within the
// bounds; none for a blank box, which leaves the bar alone.
std::optional<int> AnioDeTexto(const QString &texto);

// The print's rows: the operator's earlier rows go, then one row per listed
// record of the grid with its letter (E, L, S, F, M), the value from the
// record itself (NULL for the deaths without value, which the template
// prints as "No aplica"), all in one transaction. Throws DbError.
void ImprimirAlarmas(const Database &db, const QString &operador, QChar letra, const QList<FilaAlarma> &filas);
// The selection of the print: the letter and the operator's rows.
QString FormulaAlarmas(QChar letra, const QString &operador);
// The close of the window: the operator's rows go. Throws DbError.
void EliminarAlarmas(const Database &db, const QString &operador);

inline const QString kTituloAlarmas = QStringLiteral("Listados de Alarmas");
inline const QString kPlantillaAlarmas = QStringLiteral("Reportes\\alarmas.rpt");
inline const QString kTituloReporteAlarmas = QStringLiteral("REPORTE DE ALARMAS");

} // namespace norvane::estadistica
