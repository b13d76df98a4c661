#pragma once

#include "reports/health/ContextoReporteSalud.h"
#include "reports/health/TablasFrecuencia.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace norvane::salud {

// One view of a report: its template, its title and its viewer button.
struct VistaCie9
{
    QString plantilla; // "frecmorbcon17reg.rpt"
    QString titulo;
    QString boton;     // "Por Regional"
};

// The 48 morbidity-frequency reports on the older coding (CIE 9). Three
// families: templates over the stored records under a selection formula, and
// work tables of consultations and emergencies together or split by the
// operator's age ranges, which their templates count.
struct MiembroCie9
{
    enum class Familia { Registros, ConsultaUrgencia, Rangos };
    enum class Clase { Grupo17, Grupo183, Codigo };

    int posicion;
    QString codigo;
    QString procedimiento;
    Familia familia;
    Clase clase;
    QList<ServicioFrecuencia> fuentes;
    QString tabla;          // the work table (none for Registros)
    QStringList columnas;   // its columns in order, without the range
    bool codigoAnterior;    // an institution is also found by its former code
    bool porTipoUsuario;    // broken down by user type instead of sex
    QList<VistaCie9> vistas;
    bool catalogoActual = false;       // reads Diagnostico whatever the family
    bool diagnosticosElegidos = false; // keeps the diagnoses chosen in cmbDx

    bool porRango() const { return familia == Familia::Rangos; }
    // The four-digit members of consultations and emergencies, and those
    // that ask for it, read the current catalogue; every other member the
    // older one.
    QString catalogo() const;
};

const QList<MiembroCie9> &miembrosCie9();
// The member of a catalogue position; null when the position has none.
const MiembroCie9 *miembroCie9(int posicion);

// The selection formula of a Registros member over the form's filters and
// period, in the report tool's syntax; leaves ConectorSeleccion as the
// conditions leave it.
QString formulaRegistros(ContextoReporteSalud &ctx, const MiembroCie9 &m);

// The SELECT of one source of a work-table member (ranges joined through the
// table of each stored age's ranges, prepared beforehand).
reporte::ExpresionSql consultaCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m, ServicioFrecuencia fuente);

// Fills a work-table member's table on the connection (a temporary table,
// rebuilt each run) and says whether it holds rows. Throws DbError.
bool LlenarTablaCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m, const QList<RangoDias> &rangos);

// Runs one member to the viewer. A database error is shown and ends the run
// without the viewer, as do no rows (with their message) and a bad range
// grid. Returns whether the viewer was shown.
bool EjecutarReporteCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m);

} // namespace norvane::salud
