/*
 * Checks the column widths that CalcularAnchosGrilla gives the consultation grid and the layouts
 * that disenoGrilla returns for the nine grids. The design widths go in first and that result is
 * the input of both refits, so a change in the first fit shifts the later expectations too. The
 * layout test compares each grid with a table of names, column counts and total widths, then scans
 * the captions.
 */
#include "common/AjusteGrilla.h"
#include "query/DisenoGrillas.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::consulta;

namespace {

QList<int> anchosDiseno(Grilla g)
{
    QList<int> anchos;
    for (const ColumnaGrilla &c : disenoGrilla(g).columnas)
        anchos << c.ancho;
    return anchos;
}

MedidasGrilla medidasConsulta(const QList<int> &anchos, int filasDatos)
{
    MedidasGrilla m;
    m.ancho = 10545;
    m.alto = kAltoGrilla;
    // The header counts as a row, so 11 data rows are passed as 12.
    m.filas = 1 + filasDatos;
    // With no data rows the header is itself the last row, so its height is the one reported.
    m.altoUltimaFila = filasDatos == 0 ? kAltoEncabezado : kAltoFila;
    m.anchos = anchos;
    m.twipsPorPixel = 15;
    // In pixels, unlike the widths: 17 pixels at 15 twips each make the bar 255 twips wide.
    m.altoBarraPixeles = 17;
    return m;
}

} // namespace

// The consultation grid freshly laid out, then refitted with 11 rows (the
// rows no longer fit: room for the scroll bar) and with 10 (they do).
TEST(AjusteGrillas, ConsultaRecienInicializadaYLuegoLlena)
{
    const QList<int> diseno = anchosDiseno(Grilla::Consulta);
    const QList<int> primero = CalcularAnchosGrilla(medidasConsulta(diseno, 0));
    EXPECT_EQ(primero.mid(0, 10), diseno.mid(0, 10));
    // These eight widths add up to 10425, which is 120 less than the grid's 10545.
    EXPECT_EQ(primero.mid(10), (QList<int>{1233, 1233, 1233, 1233, 533, 1533, 1533, 1894}));

    const QList<int> once = CalcularAnchosGrilla(medidasConsulta(primero, 11));
    EXPECT_EQ(once.mid(0, 11), primero.mid(0, 11));
    // Columns 11 to 17 now add up to 10170, the earlier total of 10425 less the 255 twips of the
    // scroll bar.
    EXPECT_EQ(once.mid(11), (QList<int>{1330, 1330, 1330, 630, 1630, 1630, 2290}));

    // Starts again from primero, not from once, so the room taken by the bar is not carried over:
    // these seven widths add up to 10425.
    const QList<int> diez = CalcularAnchosGrilla(medidasConsulta(primero, 10));
    EXPECT_EQ(diez.mid(11), (QList<int>{1366, 1366, 1366, 666, 1666, 1666, 2329}));
}

TEST(AjusteGrillas, DisenosDeLasNueveGrillas)
{
    struct Caso
    {
        Grilla grilla;
        const char *nombre;
        int columnas;
        int anchoTotal;
    };
    const Caso casos[] = {
        {Grilla::Factura, "grdFactura", 18, 30200},        {Grilla::Usuario, "grdUsuario", 15, 21100},
        {Grilla::Consulta, "grdRConsulta", 18, 23200},     {Grilla::Procedimiento, "grdRProcedimiento", 16, 20500},
        {Grilla::Urgencia, "grdRUrgencia", 18, 25500},     {Grilla::Hospitalizacion, "grdRHospitalizacion", 20, 25900},
        {Grilla::Nacido, "grdNacido", 15, 16900},          {Grilla::Medicamentos, "grdRMedicamentos", 15, 23900},
        {Grilla::Servicios, "grdServicios", 12, 21100},
    };
    for (const Caso &c : casos) {
        const DisenoGrilla &d = disenoGrilla(c.grilla);
        EXPECT_EQ(d.nombre, QString::fromLatin1(c.nombre));
        EXPECT_EQ(d.columnas.size(), c.columnas) << c.nombre;
        int total = 0;
        for (const ColumnaGrilla &col : d.columnas)
            total += col.ancho;
        EXPECT_EQ(total, c.anchoTotal) << c.nombre;
    }
    // Captions spelt as Spanish writes them: no word left unaccented, no
    // double blank.
    const char *const sinTilde[] = {"Codigo", "Ambito", "Diagnostico", "Numero", "Via ", "Remision",
                                    "Identificacion", "Recien", "Razon", "Poliza", "Comision", "Generico"};
    // The grid values serve as indexes here, so they must run from 0 to kNumGrillas - 1 without
    // gaps. The word search is case-sensitive, and the blank in "Via " keeps it from matching
    // longer words that begin with those letters.
    for (int g = 0; g < kNumGrillas; ++g) {
        for (const ColumnaGrilla &col : disenoGrilla(Grilla(g)).columnas) {
            const std::string donde = disenoGrilla(Grilla(g)).nombre.toStdString() + ": " + col.titulo.toStdString();
            EXPECT_FALSE(col.titulo.contains(QLatin1String("  "))) << donde;
            for (const char *palabra : sinTilde)
                EXPECT_FALSE(col.titulo.contains(QLatin1String(palabra))) << donde;
        }
    }
    // Only the hospitalisation header is centred vertically.
    EXPECT_FALSE(disenoGrilla(Grilla::Hospitalizacion).encabezadoArriba);
    EXPECT_TRUE(disenoGrilla(Grilla::Urgencia).encabezadoArriba);
}
