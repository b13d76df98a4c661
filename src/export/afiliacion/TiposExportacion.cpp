/*
 * Holds the table that ties each export kind's code to its names and its writer function, and
 * answers lookups on it. The table is a local static, built on first use and never changed, so the
 * pointers returned by BuscarTipoExportacion stay valid for the rest of the run.
 */
#include "export/afiliacion/TiposExportacion.h"

#include "export/afiliacion/Escritores.h"

namespace norvane::afiliacion {

const QList<TipoExportacion> &TiposExportacion()
{
    // A new kind needs a row here, a writer declared in Escritores.h and, if it reads a selection,
    // a case in ArmarSeleccion.
    static const QList<TipoExportacion> tipos = {
        {48, QStringLiteral("CS"), QStringLiteral("Afiliación ARS Cabeza"), QStringLiteral(" Subsidiado Cabeza de Familia"), &CargueSubsCabeza},
        {50, QStringLiteral("FS"), QStringLiteral("Afiliación ARS Grupo Familiar"), QStringLiteral(" Subsidiado Grupo Familiar"), &CargueSubsFamilia},
        {52, QStringLiteral("PE"), QStringLiteral("Poblaciones Especiales"), QStringLiteral(" Población Especial"), &CarguePobE},
        {54, QStringLiteral("MS"), QStringLiteral("Maestro 2390"), QStringLiteral(" Actualizacion ARS"), &CargueActARS, true},
        {55, QStringLiteral("F2"), QStringLiteral("Pagos a ARS (Formato 2)"), QStringLiteral(" Avance y Liquidación Contratos"), &CargueFormato2},
        {56, QStringLiteral("RA"), QStringLiteral("Registro de Acuerdo"), QStringLiteral(" Registro de Acuerdo"), &CargueAcuerdo, false, true},
        {57, QStringLiteral("FF"), QStringLiteral("FoSyGa"), QStringLiteral(" Fuente de FOSYGA"), &CargueFOSYGA, false, true},
        {64, QStringLiteral("CA"), QStringLiteral("Contrato con ARS"), QStringLiteral(" Contrato ARS"), &CargueContratoARS, false, true},
        {65, QStringLiteral("GM"), QStringLiteral("Giros al Municipio"), QStringLiteral(" Giros Municipio"), &CargueGiroMunicipio},
        {70, QStringLiteral("PO"), QStringLiteral("Póliza Aseguramiento"), QStringLiteral(" Póliza Aseguramiento"), &CarguePolizaA},
        {71, QStringLiteral("PP"), QStringLiteral("Promoción y Prevención"), QStringLiteral(" Promoción y Prevención"), &CarguePyP},
        {74, QStringLiteral("SA"), QStringLiteral("Seguimiento de ARS"), QStringLiteral(" Seguimiento ARS"), &CargueSeguimientoARS},
        // Kind 75 has no file: its writer does nothing, so no run starts.
        {75, QString(), QString(), QString(), nullptr},
        {76, QStringLiteral("NS"), QStringLiteral("Novedades de ARS"), QStringLiteral(" Novedades ARS"), &CargueNovARS},
        {100, QStringLiteral("AC"), QStringLiteral("Acuerdo 217"), QStringLiteral(" Acuerdo 217"), &CargueAcuerdo217},
        {101, QStringLiteral("SP"), QStringLiteral("Salud Pública"), QStringLiteral(" Salud Pública"), &CargueSaludPublica},
    };
    return tipos;
}

const TipoExportacion *BuscarTipoExportacion(int codigo)
{
    for (const TipoExportacion &t : TiposExportacion())
        if (t.codigo == codigo)
            return &t;
    // Null means an unknown code. Kind 75 is found but has a null writer, so a caller has to check
    // both before calling it.
    return nullptr;
}

bool SeleccionObligatoria(int codigo)
{
    // Kinds 75, 76 and 100 get an empty statement from ArmarSeleccion; 101 does get one, yet is
    // excepted here too. The table is not consulted, so a code outside it also gives true.
    return codigo != 75 && codigo != 76 && codigo != 100 && codigo != 101;
}

} // namespace norvane::afiliacion
