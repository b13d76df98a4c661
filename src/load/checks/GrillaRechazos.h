#pragma once

#include "load/checks/TiposRips.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace norvane {

// A result grid as the load shows it: rows of texts, row 0 the header,
// column 0 the record number, and always one empty row at the bottom. A
// plain model without widgets; the load window shows it in a view. The cap
// on rows is a constructor parameter.
class GrillaRechazos
{
public:
    GrillaRechazos(int columnas, int topeFilas);

    // Rows counts the header and the empty bottom row (Rows of the
    // original grid): 2 when there is no rejection.
    int filas() const { return int(m_filas.size()); }
    int columnas() const { return m_columnas; }
    int tope() const { return m_tope; }
    // The data rows (without the header and the empty bottom row).
    int rechazos() const { return filas() - 2; }

    QString celda(int fila, int columna) const;
    void fijarCelda(int fila, int columna, const QString &texto);
    void fijarEncabezados(const QStringList &titulos);
    void agregarFila();
    // Drops the bottom row (the empty row below the last rejection).
    void quitarUltimaFila();
    // Back to the header and one empty row.
    void limpiar();

private:
    int m_columnas;
    int m_tope;
    QList<QStringList> m_filas;
};

// Where a data grid puts a rejected line: fields 1..campos in columns
// 1..campos, the rest of the line from the last field walked in column
// resto, the message in column mensaje.
struct DisposicionGrilla
{
    int campos = 0;
    int resto = 0;
    int mensaje = 0;
};

// The layout of a file type's grid in a set's layout (nullopt-like: all
// zero for a file the layout has not, AD and AT of the administrator).
DisposicionGrilla disposicionGrilla(TipoArchivo tipo, Estructura estructura);

// The grids of a run of one control file: one per data file type and the
// control-file grid (GrdRechazo). disponer() lays the data grids out again
// for a set's layout; the control-file grid lives for the whole run.
class GrillasRechazos
{
public:
    static constexpr int kTopeDatos = 10001;
    static constexpr int kTopeControl = 34901;

    explicit GrillasRechazos(int topeDatos = kTopeDatos, int topeControl = kTopeControl);

    void disponer(Estructura estructura);
    Estructura estructura() const { return m_estructura; }
    GrillaRechazos &grilla(TipoArchivo tipo);
    GrillaRechazos &control() { return *m_control; }

private:
    int m_topeDatos;
    Estructura m_estructura = Estructura::IPS;
    std::array<std::unique_ptr<GrillaRechazos>, kNumTiposArchivo> m_datos;
    std::unique_ptr<GrillaRechazos> m_control;
};

} // namespace norvane
