/*
 * Tests the filter logic on hand-made cells and lists, with no database or window. ListasFiltro
 * collects the entries of the combos, and FiltrosConsulta takes the cells and those lists,
 * receives choices by position through elegir, and answers which rows are visible and where each
 * combo stands. A choice is a position in a list, so the order in which the lists are loaded
 * decides what each case selects.
 */
#include "query/FiltrosConsulta.h"

#include <gtest/gtest.h>

using namespace norvane::consulta;

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Column order of the record grids: remission, invoice, institution. The invoice grid has its own
// order, so the two helpers are not interchangeable.
QStringList fila(const char *remision, const char *factura, const char *ips)
{
    return {s(remision), s(factura), s(ips)};
}

// Invoice grid: remission, institution, ..., invoice in column 5.
QStringList factura(const char *remision, const char *ips, const char *numero)
{
    return {s(remision), s(ips), {}, {}, {}, s(numero)};
}

struct Eleccion
{
    Filtro filtro;
    int posicion;
};

} // namespace

// Lists: institutions [0, A, B], invoices [Todos, F1, F2], remissions
// [Todos, R1, R2]. Expected: shown rows of grdFactura, grdUsuario and
// grdRConsulta after the choices, '1' shown, '0' hidden.
TEST(FiltrosConsulta, EleccionesSucesivas)
{
    CeldasGrillas celdas;
    celdas[int(Grilla::Factura)] = {factura("R1", "A", "F1"), factura("R2", "B", "F2")};
    // User rows carry a remission only, so an institution or invoice choice leaves both of them
    // shown.
    celdas[int(Grilla::Usuario)] = {{s("R1")}, {s("R2")}};
    // The last two rows differ from the first only in case or trailing blanks. They must stay
    // hidden under any specific choice, which proves that the comparison is exact.
    celdas[int(Grilla::Consulta)] = {fila("R1", "F1", "A"), fila("R2", "F2", "B"), fila("R2", "F1", "A"),
                                     fila("r1", "f1", "a"), fila("R1 ", "F1 ", "A ")};
    ListasFiltro listas;
    listas.CargarMatrixIPS(s("A"), s("IPS A"));
    listas.CargarMatrixIPS(s("B"), s("IPS B"));
    for (const char *f : {"F1", "F2"})
        listas.CargarMatrixFactura(s(f));
    for (const char *r : {"R1", "R2"})
        listas.CargarMatrixRemision(s(r));

    struct Caso
    {
        const char *nombre;
        QList<Eleccion> elecciones;
        const char *factura, *usuario, *consulta;
        int ips, numFactura, remision;  // combo positions afterwards
    };
    const Caso casos[] = {
        {"institucion", {{Filtro::Ips, 1}}, "10", "11", "10100", 1, -1, -1},
        {"factura", {{Filtro::Factura, 2}}, "01", "11", "01000", -1, 2, -1},
        {"remision filtra usuarios", {{Filtro::Remision, 2}}, "01", "01", "01100", -1, -1, 2},
        {"todos", {{Filtro::Ips, 2}, {Filtro::Ips, 0}}, "11", "11", "11111", 0, -1, -1},
        {"institucion tras factura", {{Filtro::Factura, 2}, {Filtro::Ips, 1}}, "10", "11", "10100", 1, 0, -1},
        {"remision tras institucion", {{Filtro::Ips, 2}, {Filtro::Remision, 1}}, "10", "10", "10000", 0, -1, 1},
        {"factura tras remision devuelve usuarios", {{Filtro::Remision, 1}, {Filtro::Factura, 1}}, "10", "11",
         "10100", -1, 1, 0},
        {"posicion inexistente no cambia nada", {{Filtro::Factura, 7}}, "11", "11", "11111", -1, -1, -1},
    };
    auto mostradas = [](const FiltrosConsulta &f, Grilla g, int filas) {
        QString r;
        for (int i = 0; i < filas; ++i)
            r += f.visible(g, i) ? u'1' : u'0';
        return r;
    };
    for (const Caso &c : casos) {
        // A new filter for each case, so no choice leaks into the next one; the cells and lists
        // are shared.
        FiltrosConsulta f(celdas, listas);
        for (const Eleccion &e : c.elecciones)
            f.elegir(e.filtro, e.posicion);
        EXPECT_EQ(mostradas(f, Grilla::Factura, 2), s(c.factura)) << c.nombre;
        EXPECT_EQ(mostradas(f, Grilla::Usuario, 2), s(c.usuario)) << c.nombre;
        EXPECT_EQ(mostradas(f, Grilla::Consulta, 5), s(c.consulta)) << c.nombre;
        EXPECT_EQ(f.posicion(Filtro::Ips), c.ips) << c.nombre;
        EXPECT_EQ(f.posicion(Filtro::Factura), c.numFactura) << c.nombre;
        EXPECT_EQ(f.posicion(Filtro::Remision), c.remision) << c.nombre;
    }
}

TEST(FiltrosConsulta, ListasSinRepetidosEnOrdenDeLlegada)
{
    ListasFiltro l;
    l.CargarMatrixIPS(s("A"), s("PRIMERO"));
    l.CargarMatrixIPS(s("B"), s("OTRA"));
    // A repeated code is ignored and the first name stays. The code "a" counts as a different one,
    // and an empty code adds no entry.
    l.CargarMatrixIPS(s("A"), s("SEGUNDO"));
    l.CargarMatrixIPS(s("a"), s("MINUSCULA"));
    l.CargarMatrixIPS({}, s("SIN CODIGO"));
    EXPECT_EQ(l.entradasIps(), (QStringList{s("Todos"), s("PRIMERO"), s("OTRA"), s("MINUSCULA")}));
    EXPECT_EQ(l.codigosIps(), (QStringList{s("0"), s("A"), s("B"), s("a")}));

    // No 16-bit limit on the number of entries.
    for (int i = 0; i < 40000; ++i)
        l.CargarMatrixFactura(QString::number(i));
    l.CargarMatrixFactura(s("7"));
    EXPECT_EQ(l.entradasFactura().size(), 40001);
    EXPECT_EQ(l.entradasFactura().last(), s("39999"));
    EXPECT_TRUE(l.entradasRemision().isEmpty());
}
