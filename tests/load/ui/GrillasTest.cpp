// The result grids of the load window as models, their layouts, the
// listings they print, and the windows of the affiliation loads.

#include "load/checks/GrillaRechazos.h"
#include "load/ui/FrmCargueImportar.h"
#include "load/ui/FrmInstitucion.h"
#include "load/storage/GrillasResultado.h"
#include "load/ui/ModeloGrilla.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace norvane;
using namespace norvane::ui;

namespace {

void llenar(GrillaRechazos &g, int rechazos)
{
    // As the rejection writers do: past the cap the last data row is reused.
    for (int i = 1; i <= rechazos; ++i) {
        if (g.filas() < g.tope())
            g.agregarFila();
        const int fila = g.filas() - 2;
        g.fijarCelda(fila, 0, QString::number(i));
        g.fijarCelda(fila, g.columnas() - 1, QStringLiteral("causa %1").arg(i));
    }
}

} // namespace

// The view shows the rejection rows, not the free row below them; a grid
// that reached its cap shows its cap message.
TEST(Grillas, ModeloSinFilaLibreYConTope)
{
    GrillaRechazos g(4, 6);
    ModeloGrilla m;
    QAbstractItemModelTester probador(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    const QList<ColumnaGrilla> columnas{{QStringLiteral("Registro")}, {QStringLiteral("A"), 1000},
                                        {QStringLiteral("B"), 1000}, {QStringLiteral("Causal de Rechazo"), 6000}};
    m.mostrar(&g, columnas, false);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 4);

    llenar(g, 2);
    m.refrescar();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(1, 3).data().toString(), QStringLiteral("causa 2"));
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Causal de Rechazo"));
    EXPECT_TRUE(m.index(0, 0).data(Qt::BackgroundRole).isValid()) << "column 0 looks fixed";
    EXPECT_FALSE(m.index(1, 1).data(Qt::BackgroundRole).isValid()) << "data grids are not shaded";

    // At its cap a grid shows rows 1 to 4, later rejections replacing row
    // 4; after the final layout row 5 shows the cap message.
    GrillasRechazos todas(6, 10);
    llenar(todas.grilla(TipoArchivo::AC), 7);
    m.mostrar(&todas.grilla(TipoArchivo::AC), disenoGrilla(TipoArchivo::AC, Estructura::IPS), false);
    ASSERT_EQ(m.rowCount(), 4) << "the free row is not shown";
    EXPECT_EQ(m.index(3, 18).data().toString(), QStringLiteral("causa 7"));
    AjustarGrillasRips(todas);
    m.refrescar();
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.index(4, 0).data().toString(), QString());
    EXPECT_EQ(m.index(4, 18).data().toString(), kMsgDemasiadosRegistros);

    // The control file's grid: every second row shaded, fields centred.
    GrillaRechazos control(6, 100);
    llenar(control, 3);
    m.mostrar(&control, disenoGrillaControl(), true);
    EXPECT_FALSE(m.index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m.index(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(m.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

// The load window is closed by "&Aceptar" only, never by its close box.
TEST(Grillas, VentanaDeCargueNoCierraPorLaCaja)
{
    FrmCargueImportar v(EntornoCargue{}, ParametrosVentanaCargue{});
    v.show();
    EXPECT_FALSE(v.close());
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.TabRechazosRips->count(), FrmCargueImportar::kPestanas);
    EXPECT_EQ(v.TabRechazosRips->tabText(8), QStringLiteral("Medicamentos"));
    EXPECT_FALSE(v.BtnDetalles->isVisible());
}

// The statistics window of the novelty loads: back to its design values,
// with the EPS captions for EPS novelties.
TEST(Grillas, EstadisticoDeNovedades)
{
    FrmImportacion v;
    v.txtLeidos->setText(QStringLiteral("12"));
    v.txtNovedad[3]->setText(QStringLiteral("4"));
    v.LimpiarCampos(49);
    EXPECT_EQ(v.txtLeidos->text(), QStringLiteral("0"));
    EXPECT_EQ(v.txtNovedad[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(v.TxtARS->text(), QStringLiteral("Desconocido"));
    EXPECT_EQ(v.LblARSEPS->text(), QStringLiteral("ARS que Reporta"));
    EXPECT_EQ(v.LblNovedad[0]->text(), QStringLiteral("Cambio de Identificación"));
    v.LimpiarCampos(12);
    EXPECT_EQ(v.LblARSEPS->text(), QStringLiteral("EPS que Reporta"));
    EXPECT_EQ(v.LblNovedad[0]->text(), QStringLiteral("Cambio de Documento"));
    EXPECT_EQ(v.LblNovedad[15]->text(), QStringLiteral("Retiro por Doble Afiliación"));
}
