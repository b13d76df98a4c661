#pragma once

#include "load/checks/TiposRips.h"

#include <QList>
#include <QStringView>
#include <array>

namespace norvane {

// Quality variables (VariableCalidad): 1 stands for the records of a file,
// 2 to 78 for kinds of fields; fields of the same kind in different files
// share a variable. One table serves the counting, the list of statistics
// rows of each file (MatrizStat) and the reports.
//
// The fields the numbering leaves open take numbering B:
//   AP field 8 -> 78; AH fields 12, 13, 14 -> 24, 25, 26;
//   AN fields 5, 6, 7, 8, 10, 13, 14 -> 59, 60, 61, 62, 63, 64, 65;
//   AF fields 2, 6, 7, 8, 10, 11, 12, 13 -> 66, 67, 68, 69, 70, 71, 72, 73;
//   AD field 3 -> 77.
inline constexpr int kUltimaVariable = 78;

// The variable of field `campo` (1-based, provider layout) of a file type;
// 0 when there is none (the control file, a consolidated remission field,
// a position beyond the record).
int variableCalidad(TipoArchivo tipo, int campo);

// The variables of a file's statistics rows, in order: 1, then the variable
// of each field in field order (MatrizStat's row without its end mark).
QList<int> variablesArchivo(TipoArchivo tipo);

// The file index of MatrizStat (the intTabla argument of the statistics):
// 1 US, 2 AC, 3 AP, 4 AH, 5 AT, 6 AM, 7 AU, 8 AN, 9 AF, 10 CT, 11 AD.
int indiceArchivo(TipoArchivo tipo);

// The empty (ErroresNul) and invalid (ErroresNVal) values counted per field
// variable while one data file is read. Reset per data file; counting is a
// table look-up and an increment.
class ContadoresCalidad
{
public:
    // IniciaContadoresErrores.
    void reiniciar();
    // CuentaErroresNul / CuentaErroresNVal: one more empty or invalid value
    // of field `campo` of the file type. Positions without a variable count
    // nothing.
    void cuentaErroresNul(TipoArchivo tipo, int campo);
    void cuentaErroresNVal(TipoArchivo tipo, int campo);
    // The same by two-letter code, compared exactly ("ac" counts nothing).
    void cuentaErroresNul(QStringView tipo, int campo);
    void cuentaErroresNVal(QStringView tipo, int campo);

    int nulos(int variable) const;
    int invalidos(int variable) const;

private:
    std::array<qint32, kUltimaVariable + 1> m_nul{};
    std::array<qint32, kUltimaVariable + 1> m_nval{};
};

} // namespace norvane
