#pragma once

#include <QChar>
#include <QString>

namespace norvane {

// The kind of load a run is. One engine serves them all; what differs is
// the policy below.
enum class ClaseCarga {
    General,              // general, contracted and emergency loads (TipoCargue 1 to 4)
    SoloValidar,          // validate-only (TipoCargue 0, letter "V", never mass)
    SinControlDuplicados, // remissions whose number repeats across institutions (always mass, "G")
    Consolidada,          // consolidated bulk load (always mass, "G")
};

// Where the rejection rows of a run go.
enum class DestinoRechazos {
    SegunModo,    // run of one control file: result grids and Rpt_Rechazos; mass run: the .Err report
    GrillaYTabla, // always the grids and Rpt_Rechazos, never a .Err report
    ReporteErr,   // always the .Err report
};

// How the storage writers look for an earlier copy of a record.
enum class ControlDuplicados {
    Completo,    // controlled tables, type-letter upgrade, consultation-code exclusion
    Ninguno,     // every accepted record is inserted
    Consolidado, // as Completo without Rips_Consulta and without the letter upgrade
};

// Which remission state run control records after a provider set.
enum class EstadoRemision {
    SegunTipo,       // contracted loads: RegistraRipsEstado; others: RegistraRipsPrevalidado
    SoloPrevalidado, // RegistraRipsPrevalidado only
    Ninguno,
};

// Where the loads judge an identification type against the age differently
// (department 05 rules of ValidaDocumentoEdad). The validate-only mode's own
// bounds (RC over 17, TI from 18) belong to the mode, not to this policy.
struct DocumentoEdad
{
    // The shortest civil-registry (RC) number, trimmed, that passes.
    int largoMinimoRC = 6;
    // A foreigner's card (CE) fails below this age in years.
    int edadMinimaCE = 19;
    // An age of 0 whose unit passed its range ends the rules with a pass;
    // otherwise it goes through them like any other age.
    bool edadCeroTermina = true;
};

// The policy of a load: flags and small choices, one value per point where
// the loads differ. Where a copy of the engine differed from the base by an
// evident slip, every variant has the base behaviour and there is no flag.
// The points of the later variants are here from the start; each subsystem's
// developer fills in and uses its own.
struct LoadVariant
{
    ClaseCarga clase = ClaseCarga::General;

    // --- record checks, rejection rows, quality statistics
    DestinoRechazos rechazos = DestinoRechazos::SegunModo;
    // The provider checks count empty and invalid values per quality variable.
    bool contarCalidad = true;
    // Rips_Calidad rows and per-file results in Rips_Remision_Archivos.
    bool estadisticasCalidad = true;
    // In a consolidated set a missing trailing remission field gives
    // "Número de campos menor al esperado" (base). When true, the trailing
    // field is the last field of the line and a missing one gives "Campo
    // Remison Requerido para Consolidados." instead (validate-only copy).
    bool remisionFinalEsUltimoCampo = false;
    DocumentoEdad documentoEdad;
    // The step-log line of a check's failure ends with the check's place
    // tag (" 6 " for invoices, " 13 " for users...).
    bool etiquetasError = false;

    // --- storage
    ControlDuplicados duplicados = ControlDuplicados::Completo;
    // False: only invoices, users and administrator totals are stored
    // (marked "V"); the detail records are only counted.
    bool almacenarDetalle = true;
    // Contracted loads keep the records that failed in the _CM twin tables.
    bool guardarFallidos = true;
    // Verificacion of stored grouped descriptions ('U': never consolidated).
    QChar verificacionAD = u'N';

    // --- readers
    // After each invoice file, the remission's earlier detail rows go.
    bool borradosPostFactura = true;
    // After a provider set, repeated grouped descriptions are collapsed.
    bool consolidarAgrupados = true;
    // The consolidated bulk path (in-process loader, same checks).
    bool rutaMasiva = false;

    // --- run control
    bool verificarRemision = true;
    // No remission check at all, and so no early end of the set when its
    // arguments cannot be formed.
    bool sinVerificacionRemision = false;
    // An empty remission date on a control line is refused ("Fecha Remisión
    // es Requerida").
    bool fechaRemisionRequerida = false;
    EstadoRemision estadoRemision = EstadoRemision::SegunTipo;
    // Validate-only: the run's own "V" rows are purged at the end.
    bool purgarValidacion = false;
    bool copiaArchivo = true;
    // A missing data file on the control file's last line closes the gate
    // of the load (the copies); the base lets the look-up reopen it.
    bool archivoFaltanteCierraPuerta = false;

    // True when the rejections of a run go to the .Err report
    // (RechazosReporteErr), false for the grids and Rpt_Rechazos
    // (RechazosIndividual).
    bool rechazosAlReporteErr(bool cargueMasivo) const
    {
        return rechazos == DestinoRechazos::ReporteErr || (rechazos == DestinoRechazos::SegunModo && cargueMasivo);
    }

    static LoadVariant General();
    static LoadVariant SoloValidar();
    static LoadVariant SinControlDuplicados();
    static LoadVariant Consolidada();
};

} // namespace norvane
