/*
 * Keeps rejected lines as grids of text, one per data file type and one for the control file.
 * disposicionGrilla gives the column layout, from which GrillasRechazos::disponer builds the data
 * grids; rows are then added and filled through GrillaRechazos. Cell access outside a grid is
 * ignored or gives an empty text.
 */
#include "load/checks/GrillaRechazos.h"

namespace norvane {

GrillaRechazos::GrillaRechazos(int columnas, int topeFilas) : m_columnas(columnas), m_tope(topeFilas)
{
    limpiar();
}

QString GrillaRechazos::celda(int fila, int columna) const
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= m_columnas)
        return {};
    return m_filas.at(fila).at(columna);
}

void GrillaRechazos::fijarCelda(int fila, int columna, const QString &texto)
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= m_columnas)
        return;
    m_filas[fila][columna] = texto;
}

void GrillaRechazos::fijarEncabezados(const QStringList &titulos)
{
    // The shorter of the two decides: surplus titles are dropped and columns without a title keep
    // their text.
    for (int c = 0; c < m_columnas && c < titulos.size(); ++c)
        m_filas[0][c] = titulos.at(c);
}

// Each row gets m_columnas cells, which celda and fijarCelda rely on after their range test. The
// cap m_tope is not consulted here.
void GrillaRechazos::agregarFila()
{
    QStringList fila;
    fila.resize(m_columnas);
    m_filas.append(fila);
}

// The header stays in any case. On a grid without rejections this leaves one row, and rechazos()
// gives -1 until a row is added.
void GrillaRechazos::quitarUltimaFila()
{
    if (m_filas.size() > 1)
        m_filas.removeLast();
}

void GrillaRechazos::limpiar()
{
    // The header is copied before the rows go; on the constructor's call there is none yet and row
    // 0 stays blank.
    const QStringList encabezado = m_filas.isEmpty() ? QStringList() : m_filas.first();
    m_filas.clear();
    agregarFila();
    agregarFila();
    if (!encabezado.isEmpty())
        m_filas[0] = encabezado;
}

DisposicionGrilla disposicionGrilla(TipoArchivo tipo, Estructura e)
{
    const bool ips = e == Estructura::IPS;
    switch (tipo) {
    case TipoArchivo::AF: return {17, 17, 18};
    case TipoArchivo::AD: return ips ? DisposicionGrilla{5, 6, 7} : DisposicionGrilla{};
    // The administrator layout has 12 fields but keeps the rest in column 14 and the message in
    // 15, as the provider layout does.
    case TipoArchivo::US: return {ips ? 14 : 12, 14, 15};
    case TipoArchivo::AC: return {17, 17, 18};
    case TipoArchivo::AP: return {ips ? 15 : 14, 15, 16};
    case TipoArchivo::AU: return {ips ? 17 : 15, 17, 18};
    case TipoArchivo::AH: return {19, 19, 20};
    case TipoArchivo::AN: return ips ? DisposicionGrilla{14, 14, 15} : DisposicionGrilla{15, 15, 16};
    case TipoArchivo::AM: return ips ? DisposicionGrilla{14, 14, 15} : DisposicionGrilla{16, 16, 17};
    case TipoArchivo::AT: return ips ? DisposicionGrilla{11, 11, 12} : DisposicionGrilla{};
    case TipoArchivo::CT: return {};
    }
    return {};
}

GrillasRechazos::GrillasRechazos(int topeDatos, int topeControl)
    : m_topeDatos(topeDatos), m_control(std::make_unique<GrillaRechazos>(6, topeControl))
{
    m_control->fijarEncabezados({QStringLiteral("Registro"), QStringLiteral("Causal de Rechazo"),
                                 QStringLiteral("Codigo EAS o IPS"), QStringLiteral("Fecha RIPS"),
                                 QStringLiteral("Nombre Archivo"), QStringLiteral("Registros En Control")});
    // Fills m_datos at once, so that grilla() has a grid to return for each type before any set is
    // laid out.
    disponer(Estructura::IPS);
}

void GrillasRechazos::disponer(Estructura estructura)
{
    m_estructura = estructura;
    for (int i = 0; i < kNumTiposArchivo; ++i) {
        const DisposicionGrilla d = disposicionGrilla(TipoArchivo(i), estructura);
        // Column 0 adds one to the width: a message in column 18 needs 19 columns. The old grid is
        // destroyed with its rows, so references taken from grilla() earlier must not be used
        // after this.
        m_datos[size_t(i)] = std::make_unique<GrillaRechazos>(d.mensaje ? d.mensaje + 1 : 1, m_topeDatos);
        if (d.mensaje) {
            m_datos[size_t(i)]->fijarCelda(0, 0, QStringLiteral("Registro"));
            m_datos[size_t(i)]->fijarCelda(0, d.mensaje, QStringLiteral("Causal de Rechazo"));
        }
    }
}

GrillaRechazos &GrillasRechazos::grilla(TipoArchivo tipo)
{
    return *m_datos[size_t(tipo)];
}

} // namespace norvane
