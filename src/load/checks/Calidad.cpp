/*
 * Translates a file type and a field position into a quality variable, and keeps the empty and
 * invalid tallies per variable. The lookups and statistics rows read one constant table through a
 * shared row finder, so a change to a row reaches them all. The counters go through the same
 * lookup, which makes equal kinds of fields in different files add to one tally. Tallies
 * accumulate until they are reset.
 */
#include "load/checks/Calidad.h"

#include <initializer_list>

namespace norvane {

namespace {

struct FilaVariables
{
    TipoArchivo tipo;
    int indice;
    std::initializer_list<int> variables; // of fields 1..n
};

// The place in each list is the field position less one, so order matters: AC field 5 is the fifth
// entry, variable 18.
const FilaVariables kFilas[] = {
    {TipoArchivo::US, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {TipoArchivo::AC, 2, {16, 17, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 29}},
    {TipoArchivo::AP, 3, {16, 17, 2, 3, 18, 19, 20, 78, 21, 35, 23, 24, 25, 36, 28}},
    {TipoArchivo::AH, 4, {16, 17, 2, 3, 37, 78, 38, 19, 22, 40, 39, 24, 25, 26, 41, 42, 43, 44, 45}},
    {TipoArchivo::AT, 5, {16, 17, 2, 3, 19, 46, 47, 48, 49, 31, 29}},
    {TipoArchivo::AM, 6, {16, 17, 2, 3, 19, 50, 51, 52, 53, 54, 55, 56, 31, 29}},
    {TipoArchivo::AU, 7, {16, 17, 2, 3, 78, 38, 19, 22, 23, 24, 25, 26, 57, 42, 43, 44, 45}},
    {TipoArchivo::AN, 8, {16, 17, 2, 3, 59, 60, 61, 62, 12, 63, 23, 43, 64, 65}},
    {TipoArchivo::AF, 9, {17, 66, 2, 3, 16, 67, 68, 69, 4, 70, 71, 72, 73, 32, 34, 33, 29}},
    {TipoArchivo::CT, 10, {}},
    {TipoArchivo::AD, 11, {16, 17, 77, 49, 31, 29}},
};

const FilaVariables &fila(TipoArchivo t)
{
    for (const FilaVariables &f : kFilas)
        if (f.tipo == t)
            return f;
    // A type without a row gets the CT row, whose empty list yields no variables. CT must
    // therefore stay at array index 9, although its own file index is 10.
    return kFilas[9];
}

} // namespace

int variableCalidad(TipoArchivo tipo, int campo)
{
    const FilaVariables &f = fila(tipo);
    if (campo < 1 || campo > int(f.variables.size()))
        return 0;
    return f.variables.begin()[campo - 1];
}

QList<int> variablesArchivo(TipoArchivo tipo)
{
    const FilaVariables &f = fila(tipo);
    // An empty list returns before the leading 1 is added, so CT gets no rows at all.
    if (f.variables.size() == 0)
        return {};
    QList<int> l{1};
    l.append(QList<int>(f.variables.begin(), f.variables.end()));
    return l;
}

int indiceArchivo(TipoArchivo tipo)
{
    return fila(tipo).indice;
}

void ContadoresCalidad::reiniciar()
{
    m_nul.fill(0);
    m_nval.fill(0);
}

void ContadoresCalidad::cuentaErroresNul(TipoArchivo tipo, int campo)
{
    // Variable 0 means nothing to count. The table's highest number, 78, is the last slot of the
    // array.
    if (const int v = variableCalidad(tipo, campo))
        ++m_nul[size_t(v)];
}

void ContadoresCalidad::cuentaErroresNVal(TipoArchivo tipo, int campo)
{
    if (const int v = variableCalidad(tipo, campo))
        ++m_nval[size_t(v)];
}

void ContadoresCalidad::cuentaErroresNul(QStringView tipo, int campo)
{
    if (const auto t = tipoDesdeCodigo(tipo))
        cuentaErroresNul(*t, campo);
}

void ContadoresCalidad::cuentaErroresNVal(QStringView tipo, int campo)
{
    if (const auto t = tipoDesdeCodigo(tipo))
        cuentaErroresNVal(*t, campo);
}

int ContadoresCalidad::nulos(int variable) const
{
    // The range test keeps a bad number from indexing outside the array.
    return variable >= 2 && variable <= kUltimaVariable ? m_nul[size_t(variable)] : 0;
}

int ContadoresCalidad::invalidos(int variable) const
{
    return variable >= 2 && variable <= kUltimaVariable ? m_nval[size_t(variable)] : 0;
}

} // namespace norvane
