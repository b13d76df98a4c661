/*
 * Answers questions about a file type (code, report number, section title) from one constant
 * table, and recognizes the remission key of a consolidated set. Look-ups by type index the table
 * directly, while tipoDesdeCodigo() searches it from the top.
 */
#include "load/checks/TiposRips.h"

#include <array>

namespace norvane {

namespace {

struct DatosTipo
{
    TipoArchivo tipo;
    const char16_t *codigo;
    int reporte;
    const char16_t *titulo;
};

// The rows must stand in the order of the TipoArchivo enumerators, because datos() uses the
// enumerator's value as the index: AF is 1 and so reads the second row. A new type needs its row
// at the same place and a higher kNumTiposArchivo.
constexpr std::array<DatosTipo, kNumTiposArchivo> kTipos = {{
    {TipoArchivo::CT, u"CT", 2103160, u""},
    {TipoArchivo::AF, u"AF", 2103165, u"Servicios Facturados"},
    {TipoArchivo::US, u"US", 2103167, u"Usuarios"},
    {TipoArchivo::AD, u"AD", 2103166, u"Descripción Agrupada"},
    {TipoArchivo::AC, u"AC", 2103168, u"Consultas"},
    {TipoArchivo::AP, u"AP", 2103169, u"Procedimientos"},
    {TipoArchivo::AU, u"AU", 2103205, u"Urgencias"},
    {TipoArchivo::AH, u"AH", 2103206, u"Hospitalizacion"},
    {TipoArchivo::AN, u"AN", 2103207, u"Recien Nacidos"},
    {TipoArchivo::AM, u"AM", 2103208, u"Medicamentos"},
    {TipoArchivo::AT, u"AT", 2103209, u"Otros Servicios"},
}};

const DatosTipo &datos(TipoArchivo t)
{
    return kTipos[size_t(t)];
}

} // namespace

QString codigoTipo(TipoArchivo t)
{
    return QString::fromUtf16(datos(t).codigo);
}

std::optional<TipoArchivo> tipoDesdeCodigo(QStringView codigo)
{
    for (const DatosTipo &d : kTipos)
        if (codigo == QStringView(d.codigo))
            return d.tipo;
    return std::nullopt;
}

int codigoReporte(TipoArchivo t)
{
    return datos(t).reporte;
}

QString tituloArchivo(TipoArchivo t)
{
    return QString::fromUtf16(datos(t).titulo);
}

bool esRemisionConsolidada(QStringView remision)
{
    // A key shorter than ten characters is compared whole and so never matches.
    return remision.left(10) == kCodigoConsolidado;
}

} // namespace norvane
