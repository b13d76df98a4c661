/*
 * Turns the position chosen in the report list into a run of the matching report procedure. The
 * position finds a row in a fixed table, the row's procedure name is looked up in the registry,
 * and the procedure found there runs on the shared context. Before that run the form receives the
 * position and the period, because the procedures take them from the context and not as arguments.
 * After it, whether the procedure succeeded, was missing from the registry or failed with a
 * handled error, the selection state that would leak into the next run is cleared.
 */
#include "reports/health/DespachoSalud.h"

#include "common/LocaleColombia.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "reports/health/RegionalesSalud.h"

#include <exception>

namespace norvane::salud {

// The rows stand in position order without gaps, and entradaDespacho depends on that: it reaches a
// row by index instead of searching for it. A new report therefore goes at the end, with the next
// number; a row inserted in the middle without renumbering would make later positions run the
// wrong procedure. The names must match the ones used for registration letter by letter, since a
// name that the registry does not know ends in the "not enabled" notice.
const QList<EntradaDespacho> &tablaDespacho()
{
    // Built on the first call and kept for the life of the program, so pointers to its rows stay
    // valid. Positions 7 and 9 share one procedure and differ just in the argument, false and
    // true; position 13 passes false as well. The other rows carry no argument, which ejecutar
    // turns into false when it makes the call.
    static const QList<EntradaDespacho> tabla{
        {1, QStringLiteral("0101001"), QStringLiteral("RptIndIncidencia"), std::nullopt},
        {2, QStringLiteral("0101002"), QStringLiteral("RptIndPrevalencia"), std::nullopt},
        {3, QStringLiteral("0101003"), QStringLiteral("RptIndRazonHombreMujer"), std::nullopt},
        {4, QStringLiteral("0101004"), QStringLiteral("RptIndConcentracion"), std::nullopt},
        {5, QStringLiteral("0101005"), QStringLiteral("RptIndEgresos"), std::nullopt},
        {6, QStringLiteral("0101006"), QStringLiteral("RptIndPartos"), std::nullopt},
        {7, QStringLiteral("0102001"), QStringLiteral("RptDistTipoAtencion"), false},
        {8, QStringLiteral("0102002"), QStringLiteral("RptDistTipoUsuario"), std::nullopt},
        {9, QStringLiteral("0102003"), QStringLiteral("RptDistTipoAtencion"), true},
        {10, QStringLiteral("0102004"), QStringLiteral("RptFinalidadConsulta"), std::nullopt},
        {11, QStringLiteral("0102005"), QStringLiteral("RptDistCausaProcEdad"), std::nullopt},
        {12, QStringLiteral("0102006"), QStringLiteral("RptDistFinalProcEdad"), std::nullopt},
        {13, QStringLiteral("0102007"), QStringLiteral("RptDistUrgenciasDia"), false},
        {14, QStringLiteral("0102008"), QStringLiteral("RptDistCausaExterna"), std::nullopt},
        {15, QStringLiteral("0102009"), QStringLiteral("RptDistNacimientoAtencion"), std::nullopt},
        {16, QStringLiteral("0102010"), QStringLiteral("RptDistNacimientoPeso"), std::nullopt},
        {17, QStringLiteral("0102011"), QStringLiteral("RptDistNacimientoTipo"), std::nullopt},
        {18, QStringLiteral("0102012"), QStringLiteral("RptDistNacimientoAtiende"), std::nullopt},
        {19, QStringLiteral("0102013"), QStringLiteral("RptDistProcedimientoAmbito"), std::nullopt},
        {20, QStringLiteral("0103001"), QStringLiteral("RptFrecMorbilidad17Con"), std::nullopt},
        {21, QStringLiteral("0103002"), QStringLiteral("RptFrecMorbilidad17Urg"), std::nullopt},
        {22, QStringLiteral("0103003"), QStringLiteral("RptFrecMorbilidad17Hos"), std::nullopt},
        {23, QStringLiteral("0103004"), QStringLiteral("RptFrecMorbilidad183Con"), std::nullopt},
        {24, QStringLiteral("0103005"), QStringLiteral("RptFrecMorbilidad183Urg"), std::nullopt},
        {25, QStringLiteral("0103006"), QStringLiteral("RptFrecMorbilidad183Hos"), std::nullopt},
        {26, QStringLiteral("0103007"), QStringLiteral("RptFrecMorbilidad4Con"), std::nullopt},
        {27, QStringLiteral("0103008"), QStringLiteral("RptFrecMorbilidad4Urg"), std::nullopt},
        {28, QStringLiteral("0103009"), QStringLiteral("RptFrecMorbilidad4Hos"), std::nullopt},
        {29, QStringLiteral("0103010"), QStringLiteral("RptFrecMorbilidad17ConTipo"), std::nullopt},
        {30, QStringLiteral("0103011"), QStringLiteral("RptFrecMorbilidad183ConTipo"), std::nullopt},
        {31, QStringLiteral("0103012"), QStringLiteral("RptFrecMorbilidad4ConTipo"), std::nullopt},
        {32, QStringLiteral("0103013"), QStringLiteral("RptFrecMorbilidad17HosTipo"), std::nullopt},
        {33, QStringLiteral("0103014"), QStringLiteral("RptFrecMorbilidad183HosTipo"), std::nullopt},
        {34, QStringLiteral("0103015"), QStringLiteral("RptFrecMorbilidad4HosTipo"), std::nullopt},
        {35, QStringLiteral("0103016"), QStringLiteral("RptFrecMorbilidad17UrgTipo"), std::nullopt},
        {36, QStringLiteral("0103017"), QStringLiteral("RptFrecMorbilidad183UrgTipo"), std::nullopt},
        {37, QStringLiteral("0103018"), QStringLiteral("RptFrecMorbilidad4UrgTipo"), std::nullopt},
        {38, QStringLiteral("0103019"), QStringLiteral("RptFrecMorbilidad17ConUr"), std::nullopt},
        {39, QStringLiteral("0103020"), QStringLiteral("RptFrecMorbilidad183ConUr"), std::nullopt},
        {40, QStringLiteral("0103021"), QStringLiteral("RptFrecMorbilidad4ConUr"), std::nullopt},
        {41, QStringLiteral("0103022"), QStringLiteral("RptFrecMorbilidad17ConTipoConUr"), std::nullopt},
        {42, QStringLiteral("0103023"), QStringLiteral("RptFrecMorbilidad183ConTipoConUr"), std::nullopt},
        {43, QStringLiteral("0103024"), QStringLiteral("RptFrecMorbilidad4ConTipoConUr"), std::nullopt},
        {44, QStringLiteral("0103025"), QStringLiteral("RptFrecMorbilidadCon"), std::nullopt},
        {45, QStringLiteral("0103026"), QStringLiteral("RptFrecMorbilidadUrg"), std::nullopt},
        {46, QStringLiteral("0103027"), QStringLiteral("RptFrecMorbilidadHos"), std::nullopt},
        {47, QStringLiteral("0103028"), QStringLiteral("RptFrecMorbilidadConTipo"), std::nullopt},
        {48, QStringLiteral("0103029"), QStringLiteral("RptFrecMorbilidadHosTipo"), std::nullopt},
        {49, QStringLiteral("0103030"), QStringLiteral("RptFrecMorbilidadUrgTipo"), std::nullopt},
        {50, QStringLiteral("0103031"), QStringLiteral("RptFrecMorbilidadConUr"), std::nullopt},
        {51, QStringLiteral("0103032"), QStringLiteral("RptFrecMorbilidadConTipoConUr"), std::nullopt},
        {52, QStringLiteral("0103033"), QStringLiteral("RptCausMorbilidadNutricion"), std::nullopt},
        {53, QStringLiteral("0103034"), QStringLiteral("RptFrecMorbilidad17Con_Con_Edad"), std::nullopt},
        {54, QStringLiteral("0103035"), QStringLiteral("RptFrecMorbilidad17Urg_Con_Edad"), std::nullopt},
        {55, QStringLiteral("0103036"), QStringLiteral("RptFrecMorbilidad17Hos_Con_Edad"), std::nullopt},
        {56, QStringLiteral("0103037"), QStringLiteral("RptFrecMorbilidad183ConRangoEdad"), std::nullopt},
        {57, QStringLiteral("0103038"), QStringLiteral("RptFrecMorbilidad183UrgRangoEdad"), std::nullopt},
        {58, QStringLiteral("0103039"), QStringLiteral("RptFrecMorbilidad183HosRangoEdad"), std::nullopt},
        {59, QStringLiteral("0103040"), QStringLiteral("RptFrecMorbilidad4ConRangoEdad"), std::nullopt},
        {60, QStringLiteral("0103041"), QStringLiteral("RptFrecMorbilidad4UrgRangoEdad"), std::nullopt},
        {61, QStringLiteral("0103042"), QStringLiteral("RptFrecMorbilidad4HosRangoEdad"), std::nullopt},
        {62, QStringLiteral("0103043"), QStringLiteral("RptFrecMorbilidad17ConTipo_Con_Edad"), std::nullopt},
        {63, QStringLiteral("0103044"), QStringLiteral("RptFrecMorbilidad183ConTipoRangoEdad"), std::nullopt},
        {64, QStringLiteral("0103045"), QStringLiteral("RptFrecMorbilidad4ConTipoRangoEdad"), std::nullopt},
        {65, QStringLiteral("0103046"), QStringLiteral("RptFrecMorbilidad17HosTipo_Con_Edad"), std::nullopt},
        {66, QStringLiteral("0103047"), QStringLiteral("RptFrecMorbilidad183HosTipoRangoEdad"), std::nullopt},
        {67, QStringLiteral("0103048"), QStringLiteral("RptFrecMorbilidad4HosTipoRangoEdad"), std::nullopt},
        {68, QStringLiteral("0103049"), QStringLiteral("RptFrecMorbilidad17UrgTipo_Con_Edad"), std::nullopt},
        {69, QStringLiteral("0103050"), QStringLiteral("RptFrecMorbilidad183UrgTipoRangoEdad"), std::nullopt},
        {70, QStringLiteral("0103051"), QStringLiteral("RptFrecMorbilidad4UrgTipoRangoEdad"), std::nullopt},
        {71, QStringLiteral("0103052"), QStringLiteral("RptFrecMorbilidad17ConUr_Con_Edad"), std::nullopt},
        {72, QStringLiteral("0103053"), QStringLiteral("RptFrecMorbilidad183ConUrRangoEdad"), std::nullopt},
        {73, QStringLiteral("0103054"), QStringLiteral("RptFrecMorbilidad4ConUrRangoEdad"), std::nullopt},
        {74, QStringLiteral("0103055"), QStringLiteral("RptFrecMorbilidad17ConTipoConUr_Con_Edad"), std::nullopt},
        {75, QStringLiteral("0103056"), QStringLiteral("RptFrecMorbilidad183ConTipoConUrRangoEdad"), std::nullopt},
        {76, QStringLiteral("0103057"), QStringLiteral("RptFrecMorbilidad4ConTipoConUrRangoEdad"), std::nullopt},
        {77, QStringLiteral("0103058"), QStringLiteral("RptFrecMorbilidadCon_Con_Edad"), std::nullopt},
        {78, QStringLiteral("0103059"), QStringLiteral("RptFrecMorbilidadUrg_Con_Edad"), std::nullopt},
        {79, QStringLiteral("0103060"), QStringLiteral("RptFrecMorbilidadHos_Con_Edad"), std::nullopt},
        {80, QStringLiteral("0103061"), QStringLiteral("RptFrecMorbilidadConUr_Con_Edad"), std::nullopt},
        {81, QStringLiteral("0103062"), QStringLiteral("RptFrecMorbilidadConTipo_Con_Edad"), std::nullopt},
        {82, QStringLiteral("0103063"), QStringLiteral("RptFrecMorbilidadHosTipo_Con_Edad"), std::nullopt},
        {83, QStringLiteral("0103064"), QStringLiteral("RptFrecMorbilidadUrgTipo_Con_Edad"), std::nullopt},
        {84, QStringLiteral("0103065"), QStringLiteral("RptFrecMorbilidadConTipoConUr_Con_Edad"), std::nullopt},
        {85, QStringLiteral("0103066"), QStringLiteral("RptFrecMorbilidad21Con"), std::nullopt},
        {86, QStringLiteral("0103067"), QStringLiteral("RptFrecMorbilidad21Urg"), std::nullopt},
        {87, QStringLiteral("0103068"), QStringLiteral("RptFrecMorbilidad21Hos"), std::nullopt},
        {88, QStringLiteral("0103069"), QStringLiteral("RptFrecMorbilidad21ConUr"), std::nullopt},
        {89, QStringLiteral("0103070"), QStringLiteral("RptFrecMorbilidad298Con"), std::nullopt},
        {90, QStringLiteral("0103071"), QStringLiteral("RptFrecMorbilidad298Urg"), std::nullopt},
        {91, QStringLiteral("0103072"), QStringLiteral("RptFrecMorbilidad298Hos"), std::nullopt},
        {92, QStringLiteral("0103073"), QStringLiteral("RptFrecMorbilidad298ConUr"), std::nullopt},
        {93, QStringLiteral("0103074"), QStringLiteral("RptFrecMorbilidad21ConTipo"), std::nullopt},
        {94, QStringLiteral("0103075"), QStringLiteral("RptFrecMorbilidad21HosTipo"), std::nullopt},
        {95, QStringLiteral("0103076"), QStringLiteral("RptFrecMorbilidad21UrgTipo"), std::nullopt},
        {96, QStringLiteral("0103077"), QStringLiteral("RptFrecMorbilidad21ConTipoConUr"), std::nullopt},
        {97, QStringLiteral("0103078"), QStringLiteral("RptFrecMorbilidad298ConTipo"), std::nullopt},
        {98, QStringLiteral("0103079"), QStringLiteral("RptFrecMorbilidad298HosTipo"), std::nullopt},
        {99, QStringLiteral("0103080"), QStringLiteral("RptFrecMorbilidad298UrgTipo"), std::nullopt},
        {100, QStringLiteral("0103081"), QStringLiteral("RptFrecMorbilidad298ConTipoConUr"), std::nullopt},
        {101, QStringLiteral("0103082"), QStringLiteral("RptFrecMorbilidad21ConSeZoEdad"), std::nullopt},
        {102, QStringLiteral("0103083"), QStringLiteral("RptFrecMorbilidad21UrgSeZoEdad"), std::nullopt},
        {103, QStringLiteral("0103084"), QStringLiteral("RptFrecMorbilidad21HosSeZoEdad"), std::nullopt},
        {104, QStringLiteral("0103085"), QStringLiteral("RptFrecMorbilidad21ConUrgSeZoEdad"), std::nullopt},
        {105, QStringLiteral("0103086"), QStringLiteral("RptFrecMorbilidad21ConTipoEdad"), std::nullopt},
        {106, QStringLiteral("0103087"), QStringLiteral("RptFrecMorbilidad21UrgTipoEdad"), std::nullopt},
        {107, QStringLiteral("0103088"), QStringLiteral("RptFrecMorbilidad21HosTipoEdad"), std::nullopt},
        {108, QStringLiteral("0103089"), QStringLiteral("RptFrecMorbilidad21ConUrgTipoEdad"), std::nullopt},
        {109, QStringLiteral("0103090"), QStringLiteral("RptFrecMorbilidad298ConSeZoEdad"), std::nullopt},
        {110, QStringLiteral("0103091"), QStringLiteral("RptFrecMorbilidad298UrgSeZoEdad"), std::nullopt},
        {111, QStringLiteral("0103092"), QStringLiteral("RptFrecMorbilidad298HosSeZoEdad"), std::nullopt},
        {112, QStringLiteral("0103093"), QStringLiteral("RptFrecMorbilidad298ConUrgSeZoEdad"), std::nullopt},
        {113, QStringLiteral("0103094"), QStringLiteral("RptFrecMorbilidad298ConTipoEdad"), std::nullopt},
        {114, QStringLiteral("0103095"), QStringLiteral("RptFrecMorbilidad298UrgTipoEdad"), std::nullopt},
        {115, QStringLiteral("0103096"), QStringLiteral("RptFrecMorbilidad298HosTipoEdad"), std::nullopt},
        {116, QStringLiteral("0103097"), QStringLiteral("RptFrecMorbilidad298ConUrgTipoEdad"), std::nullopt},
        {117, QStringLiteral("0104001"), QStringLiteral("RptDemandaServicios"), std::nullopt},
        {118, QStringLiteral("0105001"), QStringLiteral("RptMortalidadMaterna"), std::nullopt},
        {119, QStringLiteral("0105002"), QStringLiteral("RptMortalidadInfantil"), std::nullopt},
        {120, QStringLiteral("0105003"), QStringLiteral("RptProcedimientos"), std::nullopt},
        {121, QStringLiteral("0105004"), QStringLiteral("RptFrecMorbilidadProcedimientos"), std::nullopt},
        {122, QStringLiteral("0105005"), QStringLiteral("RptAtencionDesplazados"), std::nullopt},
    };
    // Handed out by reference: entradaDespacho returns addresses inside this very list, which a
    // copy would not keep alive.
    return tabla;
}

// The pointer belongs to the static table, so the caller must not delete it and may keep it.
// Position 20, for example, reads index 19, the row with code 0103001, while 0 and 123 give null.
const EntradaDespacho *entradaDespacho(int posicion)
{
    // Held as a const reference so that the index operator below yields the stored element itself
    // and does not detach the implicitly shared list.
    const QList<EntradaDespacho> &t = tablaDespacho();
    // Both bounds are tested before the index is computed; position 0 would otherwise read index
    // -1.
    return posicion >= 1 && posicion <= t.size() ? &t[posicion - 1] : nullptr;
}

namespace {

// Sends a progress text to whoever hosts the console. The callback is optional, so a context
// without a status line can run the same reports.
void estado(const ContextoReporteSalud &ctx, const QString &texto)
{
    // Calling an empty callback would fail, hence the test before each use.
    if (ctx.estado)
        ctx.estado(texto);
}

// Runs one table row and keeps its failures from reaching DespacharReporte, whose clean-up steps
// come after this call and would be skipped by an exception. A procedure must throw something
// derived from std::exception, or DbError, to be caught here. The procedure receives false when
// its row has no argument, so each one is called with the same signature.
void ejecutar(ContextoReporteSalud &ctx, const EntradaDespacho *entrada, const RegistroReportesSalud &registro)
{
    // The null test comes first because a position beyond the table arrives here as a null entry,
    // whose procedure name cannot be read.
    const ProcedimientoSalud *p = entrada ? registro.buscar(entrada->procedimiento) : nullptr;
    // Two cases meet here: a position with no row and a row whose procedure nobody registered. The
    // user sees the same notice for both.
    if (!p) {
        // Shown as a warning and not sent to ManejarError, since a report that is not available is
        // an expected outcome and not a failure.
        ctx.mensajes.mostrar(ctx.tituloAplicacion, kReporteNoHabilitado, InterfazMensajes::Icono::Advertencia);
        return;
    }
    // The procedures handle their own failures; what escapes one is still
    // reported, and the console is put back to rest afterwards.
    try {
        (*p)(ctx, entrada->argumento.value_or(false));
    } catch (const DbError &e) {
        // DbError has its own handler ahead of the general one, so that the text shown comes from
        // mensaje() and needs no conversion from bytes.
        ManejarError(0, e.mensaje());
    } catch (const std::exception &e) {
        // what() returns plain bytes, which are decoded with the system's local encoding to keep
        // accented letters readable.
        ManejarError(0, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// The order matters: the form is filled first, then the missing-regionals notice is shown, then
// the report runs, and the reset comes last because the procedure itself reads and changes the
// connector and the selection formula. A position above the table's end still goes through all
// these steps and ends in the "not enabled" notice.
void DespacharReporte(ContextoReporteSalud &ctx, int posicion, const QDate &inicio, const QDate &fin,
                      const RegistroReportesSalud &registro)
{
    // Zero or a negative number means that nothing is chosen. Returning here leaves the form, the
    // status text and the state of the previous run as they were.
    if (posicion <= 0)
        return;
    EstadoFormularioSalud &f = ctx.form;
    // Kept as text, so position 20 is stored as "20".
    f.IndiceReporte = QString::number(posicion);
    estado(ctx, QStringLiteral("Generando Reporte..."));
    // The quoted 'de' is literal text for the date formatter, and MMMM asks for the full month
    // name. With 5 March 2024 the result is "05 de", the month name in the locale used, and "de
    // 2024".
    const QString formato = QStringLiteral("dd 'de' MMMM 'de' yyyy");
    f.FechaInicioTexto = localeCO().toString(inicio, formato);
    f.FechaFinTexto = localeCO().toString(fin, formato);
    // The period is kept twice on purpose. The texts above are for display in the report, while
    // the dates here serve to build conditions, as formulaRegistros does from their year, month
    // and day.
    f.FechaInicioReporte = inicio;
    f.FechaFinReporte = fin;

    // Without regionals the counts come out empty; say why before they do.
    try {
        const QString aviso = AvisoSinRegionales(ctx.db);
        // An empty notice means there is nothing to warn about. The warning does not stop the run;
        // the report follows even if it can come out empty.
        if (!aviso.isEmpty())
            ctx.mensajes.mostrar(ctx.tituloAplicacion, aviso, InterfazMensajes::Icono::Advertencia);
    } catch (const DbError &) {
        // The report itself meets and reports the failing database.
    }
    // The lookup may give null here, and ejecutar is written to take it, so no separate range
    // check is needed before the call.
    ejecutar(ctx, entradaDespacho(posicion), registro);

    // formulaRegistros leaves " AND " in the connector once it has added a condition. If no user
    // type is chosen, the next formula starts from an empty text, and the leftover connector would
    // put " AND " in front of its first condition. When both user-type texts are filled, the
    // connector stays, because the next formula opens with the user-type condition and needs the
    // link after it.
    if (f.CriterioTipoUsuario.isEmpty() || f.SeleccionTipoUsuario.isEmpty())
        f.ConectorSeleccion.clear();
    // The formula belongs to the run that has just ended; left in place, it could still filter a
    // later report that does not set one of its own.
    f.SeleccionReporte.clear();
    // Reached after the notice for an unavailable report and after handled errors too, so the
    // status does not stay at "Generando Reporte...".
    estado(ctx, QStringLiteral("Listo"));
}

} // namespace norvane::salud
