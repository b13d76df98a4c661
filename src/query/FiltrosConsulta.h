#pragma once

#include "query/DisenoGrillas.h"
#include "query/ListasFiltro.h"

#include <QStringList>
#include <array>

namespace norvane::consulta {

enum class Filtro { Ips = 0, Factura, Remision };

// The cells of one look-up's grids, data rows only, by grid.
using CeldasGrillas = std::array<QList<QStringList>, kNumGrillas>;

// The column a filter compares in a grid; -1 when it leaves that grid alone
// (the institution and invoice filters do not touch the user rows).
int columnaFiltro(Filtro f, Grilla g);

// The three filters over a look-up's result. At most one is in force:
// choosing in one combo first returns the other chosen ones to "Todos".
// A row is shown or hidden, its cells never change.
class FiltrosConsulta
{
public:
    FiltrosConsulta(const CeldasGrillas &celdas, const ListasFiltro &listas);

    // Chooses the entry at posicion (0 is "Todos") of the filter's combo.
    void elegir(Filtro f, int posicion);

    // -1 while the combo was never chosen.
    int posicion(Filtro f) const { return m_posicion[static_cast<int>(f)]; }
    bool visible(Grilla g, int fila) const { return m_visibles[static_cast<int>(g)].value(fila, true); }
    // Number of shown data rows of a grid.
    int visibles(Grilla g) const;

private:
    void aplicar(Filtro f);
    QString texto(Filtro f) const;

    const CeldasGrillas &m_celdas;
    std::array<QStringList, 3> m_entradas;   // the compared texts, "Todos"/"0" first
    std::array<int, 3> m_posicion{-1, -1, -1};
    std::array<QList<bool>, kNumGrillas> m_visibles;
};

} // namespace norvane::consulta
