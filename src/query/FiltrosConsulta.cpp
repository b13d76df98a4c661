/*
 * Works out which grid rows stay visible under the chosen filter. The constructor copies the
 * compared texts and marks the rows visible; elegir records a position and aplicar rewrites the
 * flags in the grids that filter touches. The cells are held by reference, so they must outlive
 * this object and keep their row counts.
 */
#include "query/FiltrosConsulta.h"

namespace norvane::consulta {

int columnaFiltro(Filtro f, Grilla g)
{
    if (g == Grilla::Usuario)
        return f == Filtro::Remision ? 0 : -1;
    if (g == Grilla::Factura)
        return f == Filtro::Ips ? 1 : f == Filtro::Factura ? 5 : 0;
    return f == Filtro::Ips ? 2 : f == Filtro::Factura ? 1 : 0;
}

FiltrosConsulta::FiltrosConsulta(const CeldasGrillas &celdas, const ListasFiltro &listas) : m_celdas(celdas)
{
    // Codes, not names, because the grids' compared column holds Cod_Ips.
    m_entradas[int(Filtro::Ips)] = listas.codigosIps();
    m_entradas[int(Filtro::Factura)] = listas.entradasFactura();
    m_entradas[int(Filtro::Remision)] = listas.entradasRemision();
    for (int g = 0; g < kNumGrillas; ++g)
        m_visibles[g] = QList<bool>(celdas[g].size(), true);
}

QString FiltrosConsulta::texto(Filtro f) const
{
    return m_entradas[int(f)].value(m_posicion[int(f)]);
}

void FiltrosConsulta::elegir(Filtro f, int posicion)
{
    if (posicion < 0 || posicion >= m_entradas[int(f)].size())
        return;
    // The others go back to "Todos" first, showing what they had hidden;
    // one never chosen stays unchosen.
    for (Filtro otro : {Filtro::Ips, Filtro::Factura, Filtro::Remision}) {
        if (otro == f || m_posicion[int(otro)] <= 0)
            continue;
        m_posicion[int(otro)] = 0;
        // Must run before the new choice is applied, or it would show rows again that the choice
        // hides.
        aplicar(otro);
    }
    m_posicion[int(f)] = posicion;
    aplicar(f);
}

void FiltrosConsulta::aplicar(Filtro f)
{
    const bool todos = m_posicion[int(f)] == 0;
    const QString buscado = texto(f);
    for (int g = 0; g < kNumGrillas; ++g) {
        const int col = columnaFiltro(f, static_cast<Grilla>(g));
        if (col < 0)
            continue;
        for (int fila = 0; fila < m_celdas[g].size(); ++fila)
            m_visibles[g][fila] = todos || m_celdas[g][fila].value(col) == buscado;
    }
}

int FiltrosConsulta::visibles(Grilla g) const
{
    return static_cast<int>(m_visibles[int(g)].count(true));
}

} // namespace norvane::consulta
