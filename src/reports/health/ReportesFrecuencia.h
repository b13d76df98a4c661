#pragma once

#include "reports/health/ContextoReporteSalud.h"
#include "reports/health/TablasFrecuencia.h"

#include <QList>
#include <QString>
#include <array>

namespace norvane::salud {

// The morbidity-frequency reports on the current coding: 48 catalogue
// positions that differ only in the data below. One runner serves them all.
struct MiembroFrecuencia
{
    enum class Fuente { Consulta, Urgencia, Hospitalizacion, ConsultaYUrgencia };
    enum class Desglose { SexoZona, TipoUsuario };

    int posicion;
    QString codigo;
    QString procedimiento;
    Fuente fuente;
    Desglose desglose;
    ClaveFrecuencia clave;
    bool porRango;
    std::array<QString, 3> titulos; // slots 1, 2, 3: by municipality, regional, department
    QString nombreReporte;

    TablaFrecuencia tabla() const;
    // The templates of the three slots ("frecuenciaGeneral.rpt" ...).
    std::array<QString, 3> plantillas() const;
    // The work table under the name its templates and formulas use.
    QString tablaEnFormulas() const;
};

const QList<MiembroFrecuencia> &miembrosFrecuencia();
// The member of a catalogue position; null when the position has none.
const MiembroFrecuencia *miembroFrecuencia(int posicion);

inline const QString kSinRegistros = QStringLiteral("No existen Registros Con los Criterios Seleccionados");

// Runs one member: checks the age ranges, clears the operator's rows,
// fills them (two passes for consultations and emergencies), opens the three
// views and shows the viewer. A database error is shown and ends the run
// without the viewer. Returns whether the viewer was shown.
bool EjecutarReporteFrecuencia(ContextoReporteSalud &ctx, const MiembroFrecuencia &m);

// The conditions of one pass over the aliases of the work-table builder.
reporte::ExpresionSql criterioFrecuencia(const ContextoReporteSalud &ctx, const MiembroFrecuencia &m,
                                         ServicioFrecuencia servicio);

// Each member under its own name.
#define NORVANE_MIEMBROS_FRECUENCIA(X)                                                                                 \
    X(RptFrecMorbilidadCon, 44) X(RptFrecMorbilidadUrg, 45) X(RptFrecMorbilidadHos, 46)                              \
    X(RptFrecMorbilidadConTipo, 47) X(RptFrecMorbilidadHosTipo, 48) X(RptFrecMorbilidadUrgTipo, 49)                  \
    X(RptFrecMorbilidadConUr, 50) X(RptFrecMorbilidadConTipoConUr, 51) X(RptFrecMorbilidadCon_Con_Edad, 77)          \
    X(RptFrecMorbilidadUrg_Con_Edad, 78) X(RptFrecMorbilidadHos_Con_Edad, 79)                                        \
    X(RptFrecMorbilidadConUr_Con_Edad, 80) X(RptFrecMorbilidadConTipo_Con_Edad, 81)                                  \
    X(RptFrecMorbilidadHosTipo_Con_Edad, 82) X(RptFrecMorbilidadUrgTipo_Con_Edad, 83)                                \
    X(RptFrecMorbilidadConTipoConUr_Con_Edad, 84) X(RptFrecMorbilidad21Con, 85) X(RptFrecMorbilidad21Urg, 86)         \
    X(RptFrecMorbilidad21Hos, 87) X(RptFrecMorbilidad21ConUr, 88) X(RptFrecMorbilidad298Con, 89)                     \
    X(RptFrecMorbilidad298Urg, 90) X(RptFrecMorbilidad298Hos, 91) X(RptFrecMorbilidad298ConUr, 92)                   \
    X(RptFrecMorbilidad21ConTipo, 93) X(RptFrecMorbilidad21HosTipo, 94) X(RptFrecMorbilidad21UrgTipo, 95)            \
    X(RptFrecMorbilidad21ConTipoConUr, 96) X(RptFrecMorbilidad298ConTipo, 97) X(RptFrecMorbilidad298HosTipo, 98)     \
    X(RptFrecMorbilidad298UrgTipo, 99) X(RptFrecMorbilidad298ConTipoConUr, 100)                                      \
    X(RptFrecMorbilidad21ConSeZoEdad, 101) X(RptFrecMorbilidad21UrgSeZoEdad, 102)                                    \
    X(RptFrecMorbilidad21HosSeZoEdad, 103) X(RptFrecMorbilidad21ConUrgSeZoEdad, 104)                                 \
    X(RptFrecMorbilidad21ConTipoEdad, 105) X(RptFrecMorbilidad21UrgTipoEdad, 106)                                    \
    X(RptFrecMorbilidad21HosTipoEdad, 107) X(RptFrecMorbilidad21ConUrgTipoEdad, 108)                                 \
    X(RptFrecMorbilidad298ConSeZoEdad, 109) X(RptFrecMorbilidad298UrgSeZoEdad, 110)                                  \
    X(RptFrecMorbilidad298HosSeZoEdad, 111) X(RptFrecMorbilidad298ConUrgSeZoEdad, 112)                               \
    X(RptFrecMorbilidad298ConTipoEdad, 113) X(RptFrecMorbilidad298UrgTipoEdad, 114)                                  \
    X(RptFrecMorbilidad298HosTipoEdad, 115) X(RptFrecMorbilidad298ConUrgTipoEdad, 116)

#define NORVANE_DECLARAR_MIEMBRO(nombre, posicion) void nombre(ContextoReporteSalud &ctx);
NORVANE_MIEMBROS_FRECUENCIA(NORVANE_DECLARAR_MIEMBRO)
#undef NORVANE_DECLARAR_MIEMBRO

} // namespace norvane::salud
