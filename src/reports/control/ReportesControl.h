#pragma once

#include "reports/control/ContextoControl.h"

#include <QString>
#include <QStringList>

namespace norvane::control {

// The report list of the window: position 0 empty, then the seventeen
// titles "0201001-..." to "0201017-..." in dispatch order.
const QStringList &listaReportes();
// The positions whose report takes the age ranges (4, 6 and 9).
bool usaRangos(int indice);
// The position whose report takes neither municipality nor regional (17).
inline constexpr int kIndiceConsolidado = 17;

inline const QString kTituloVerificacion = QStringLiteral("Norvane");
inline const QString kSinRegistros = QStringLiteral("No existen Registros Con los Criterios Seleccionados");

// Runs the builder of a list position (1 to 17); any other runs nothing.
// True when a report reached the viewer.
bool DespacharReporte(ContextoControl &ctx, int indice);

// The seventeen builders. Each composes its formula from the window's
// criteria, builds its work tables where it has any, loads its templates
// and shows the viewer; true when it did. A database failure is shown and
// ends the builder without a viewer.
bool RptIdentificaUsuarios(ContextoControl &ctx);
bool RptPagosVinculados(ContextoControl &ctx);
bool RptMortalidadHospitalaria(ContextoControl &ctx);
bool RptEstadisticaHospitalizacion(ContextoControl &ctx);
bool RptMortalidadUrgencias(ContextoControl &ctx);
bool RptEstadisticaUrgencias(ContextoControl &ctx);
bool RptReingresosUrgencias(ContextoControl &ctx);
bool RptReingresosProcedimiento(ContextoControl &ctx);
bool RptEstadisticaProcedimiento(ContextoControl &ctx);
bool RptIngresosRemitidos(ContextoControl &ctx);
bool RptEgresosRemitidos(ContextoControl &ctx);
bool RptValorIPS(ContextoControl &ctx);
bool RptTipoUsuario(ContextoControl &ctx);
bool RptDiezDxppalConsulta(ContextoControl &ctx);
bool RptDiezDxppalProcedimiento(ContextoControl &ctx);
bool RptCuadroDxEgreso(ContextoControl &ctx);
bool RptConsolidadoFacturado(ContextoControl &ctx);

} // namespace norvane::control
