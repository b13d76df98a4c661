/*
 * Holds the constant rows that tell the reader of each layout in which pass and in what way a type
 * of data file is read, with the look-ups over them. tablaLectura picks the layout's table, fila
 * finds a type's row in it, and deBloqueInicial compares that row's pass with the table's last
 * one. The tables only refer to the constexpr arrays, which last as long as the program.
 */
#include "load/readers/TablaLectura.h"

#include <array>

namespace norvane {

namespace {

using T = TipoArchivo;

// File | pass | step text | process text | pre-read | empty table | trimmed key | deletes | failed lines
constexpr std::array<FilaLectura, 10> kFilasIPS = {{
    {T::AF, 1, u"Verificando transacciones de servicios ", u"   Procesando Archivo de Transacciones:", true, true,
     false, true, true},
    {T::US, 2, u"Verificando Archivo de Usuarios ", u"   Procesando Archivo de Usuarios:", false, false, false, false,
     true},
    {T::AD, 3, u"Verificando Descripción Agrupada ", u"   Procesando Archivo de Descripción:", false, false, false,
     false, false},
    {T::AC, 3, u"Verificando Archivo de Consultas ", u"   Procesando Archivo de Consultas:", false, false, true, false,
     true},
    {T::AP, 3, u"Verificando Archivo de Procedimientos ", u"   Procesando Archivo de Procedimientos:", false, false,
     true, false, true},
    {T::AU, 3, u"Verificando Archivo de Urgencias ", u"   Procesando Archivo de Urgencias:", false, false, false, false,
     true},
    {T::AH, 3, u"Verificando Archivo de Hospitalización ", u"   Procesando Archivo de Hospitalización:", false, false,
     false, false, true},
    {T::AN, 3, u"Verificando Archivo de Recién Nacidos ", u"   Procesando Archivo de Recién Nacidos:", false, false,
     false, false, false},
    {T::AM, 3, u"Verificando Archivo de Medicamentos ", u"   Procesando Archivo de Medicamentos:", false, false, false,
     false, true},
    {T::AT, 3, u"Verificando Archivo Otros Servicios ", u"   Procesando Archivo de Otros Servicios:", false, false,
     false, false, true},
}};

// The flags keep the column order given above the provider rows. The provider-code table is
// emptied at the consultations here, not at the invoices: codes registered from AF lines are gone
// before the first AC line, while those that AC registers remain for the emergencies and pass 5.
constexpr std::array<FilaLectura, 8> kFilasEAS = {{
    {T::US, 1, u"Verificando Archivo de Usuarios ", u"   Procesando Archivo de Usuarios:", false, false, false, false,
     false},
    {T::AF, 2, u"Verificando transacciones de servicios ", u"   Procesando Archivo de Transacciones:", true, false,
     false, false, false},
    {T::AC, 3, u"Verificando Archivo de Consultas ", u"   Procesando Archivo de Consultas:", true, true, false, false,
     false},
    {T::AU, 4, u"Verificando Archivo de Urgencias ", u"   Procesando Archivo de Urgencias:", true, false, false, false,
     false},
    {T::AP, 5, u"Verificando Archivo de Procedimientos ", u"   Procesando Archivo de Procedimientos:", true, false,
     false, false, false},
    {T::AH, 5, u"Verificando Archivo de Hospitalización ", u"   Procesando Archivo de Hospitalización:", true, false,
     false, false, false},
    {T::AN, 5, u"Verificando Archivo de Recién Nacidos ", u"   Procesando Archivo de Recién Nacidos:", true, false,
     false, false, false},
    {T::AM, 5, u"Verificando Archivo de Medicamentos ", u"   Procesando Archivo de Medicamentos:", true, false, false,
     false, false},
}};

} // namespace

// Plain scan of at most ten rows. AT in the administrator table, for example, gives nullptr, so
// the result has to be tested before use.
const FilaLectura *TablaLectura::fila(TipoArchivo t) const
{
    for (const FilaLectura &f : filas)
        if (f.tipo == t)
            return &f;
    return nullptr;
}

bool TablaLectura::deBloqueInicial(TipoArchivo t) const
{
    const FilaLectura *f = fila(t);
    // In the provider table US gives true (2 < 3) and AC false (3 < 3); in the administrator one
    // AC gives true (3 < 5). A type without a row gives false too, the same answer as one of the
    // last pass.
    return f && f->pasada < pasadas;
}

const TablaLectura &tablaLecturaIPS()
{
    // The 3 has to stay equal to the highest pass among the rows: with 4 here and the rows
    // unchanged, deBloqueInicial would count every type as an initial one.
    static const TablaLectura t{Estructura::IPS, kFilasIPS, 3, true};
    return t;
}

const TablaLectura &tablaLecturaEAS()
{
    static const TablaLectura t{Estructura::EAS, kFilasEAS, 5, false};
    return t;
}

const TablaLectura &tablaLectura(Estructura e)
{
    // Any value other than IPS gets the administrator table.
    return e == Estructura::IPS ? tablaLecturaIPS() : tablaLecturaEAS();
}

} // namespace norvane
