/*
 * Follows control-file rejections from the grid to Rpt_Rechazos, then checks, without a database,
 * the report selection and the layout and row caps of the grids. The database tests share a
 * fixture whose sink writes into its own grids. A test that registers rows finishes the grid with
 * AjustarGrilla first, and filasTabla reads the stored rows back as text.
 */
#include "PruebaAlmacen.h"

#include "load/checks/GrillaRechazos.h"
#include "load/checks/RechazosIndividual.h"
#include "load/storage/GrillasResultado.h"
#include "load/storage/ListadoRechazos.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class TablaDeRechazos : public PruebaAlmacen
{
protected:
    void SetUp() override
    {
        PruebaAlmacen::SetUp();
        // A fatal failure or skip in the base set-up returns only from that function, so without
        // this check the lines below would run on a context with no usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        ctx = &contexto();
        ctx->estado = [this](const QString &t) { estados << t; };
        sumidero = std::make_unique<RechazosIndividual>(grillas, nullptr);
        // contexto() has pointed this at the base class's capturing sink; it is replaced so that
        // rejections land in grillas.
        ctx->rechazos = sumidero.get();
    }

    // Gives one operator's rows by line number, fields joined by bars, as in 2103160|5.01|Segundo
    // della. Only Col4 tells a null from an empty text; in the other text columns both print as
    // nothing.
    QStringList filasTabla(const QString &operador = u"ADMIN"_qs)
    {
        QStringList l;
        SqlQuery q(db(), u"SELECT Cod_Reporte, Num_Linea, Causa_Rechazo, Col0, Col1, Col2, Col3, Col4 "
                         "FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ? ORDER BY Num_Linea"_qs);
        q.bind(operador).exec();
        while (q.next())
            l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(q.value(0).toString(), textoNumero(q.value(1).toDouble()), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                          q.value(6).toString(), q.value(7).isNull() ? u"NULL"_qs : q.value(7).toString());
        return l;
    }

    LoadContext *ctx = nullptr;
    // Declared before the sink built on it, so it is destroyed after it.
    GrillasRechazos grillas;
    std::unique_ptr<RechazosIndividual> sumidero;
    QStringList estados;
};

// The control-file rejections of a run reach the table once the grid is
// finished: repeated lines numbered n, n.01, n.02; texts cut; no apostrophe.
TEST_P(TablaDeRechazos, RegistraLasFilasDeLaGrillaDeControl)
{
    const QString largo = QString(120, u'x');
    // The fourth field has 23 digits, of which the table keeps 20; the 120 letters of largo come
    // back as 100.
    const QString linea = u"050010000101,01/03/2008,AF000123,12345678901234567890123"_qs;
    for (const QString &m : {u"Primero"_qs, u"Segundo d'ella"_qs, largo})
        ctx->rechazos->rechazarControl(*ctx, 5, m, linea);
    ctx->rechazos->rechazarControl(*ctx, 7, u"Otro"_qs, u"US000123"_qs);
    AjustarGrilla(grillas.control());
    // Finishing a finished grid must change nothing: it still has five rows, the heading and four
    // rejections.
    AjustarGrilla(grillas.control());
    EXPECT_EQ(grillas.control().filas(), 5);

    EXPECT_EQ(RegistraRechazos(*ctx, grillas.control()), 4);
    // The four comma-separated fields fill Col0 to Col3 and Col4 stays null. US000123, having no
    // comma, fills Col0 alone.
    const QString cols = u"050010000101|01/03/2008|AF000123|12345678901234567890|NULL"_qs;
    EXPECT_EQ(filasTabla(), (QStringList{u"2103160|5|Primero|"_qs + cols, u"2103160|5.01|Segundo della|"_qs + cols,
                                         u"2103160|5.02|"_qs + QString(100, u'x') + u'|' + cols,
                                         u"2103160|7|Otro|US000123||||NULL"_qs}));
    EXPECT_EQ(estados.first(), u"Registrando Rechazos..."_qs);
    EXPECT_EQ(estados.at(estados.size() - 2), u"Registrando Rechazos 4..."_qs);
    EXPECT_EQ(estados.last(), u"Listo"_qs);
}

// A run without control-file rejections still registers its one row.
TEST_P(TablaDeRechazos, SinRechazosRegistraUnaFila)
{
    AjustarGrilla(grillas.control());
    EXPECT_EQ(grillas.control().celda(1, 1), kMsgSinRechazos);
    // The notice counts as a row, so a result of 1 does not by itself show that something was
    // rejected.
    EXPECT_EQ(RegistraRechazos(*ctx, grillas.control()), 1);
    EXPECT_EQ(filasTabla(), QStringList{u"2103160|0.01|No han sido rechazados registros en el cargue|||||NULL"_qs});
}

// BorrarRechazos takes the operator's rows of every code, and nobody else's.
TEST_P(TablaDeRechazos, BorrarSoloLasDelOperador)
{
    // The name with leading blanks counts as the same operator, so only OTRO's row is left. The
    // rows carry 2103168, not the control listing's 2103160, so a deletion limited to that code
    // would miss them.
    for (const char *op : {"ADMIN", "  ADMIN", "OTRO"})
        db().ejecutar(u"INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, "
                      "Causa_Rechazo, Num_Linea, Tipo_Rechazo) VALUES (?, 2103168, '00000', 0, 'X', 1, 'RE')"_qs,
                      {QString::fromLatin1(op)});
    ctx->rechazos->rechazarControl(*ctx, 1, u"X"_qs, u"Y"_qs);
    // Clears the operator's rows from the table and also drops the rejection just written to the
    // grid, so it belongs before a run's rejections, not after them.
    IniciarGrillaRech(grillas, *ctx);
    EXPECT_EQ(grillas.control().filas(), 2);
    EXPECT_EQ(grillas.control().celda(0, 5), u"Registros En Control"_qs);
    EXPECT_EQ(contar(u"Rpt_Rechazos"_qs), 1);
    EXPECT_EQ(filasTabla(u"OTRO"_qs).size(), 1);
}

NORVANE_EN_AMBOS_MOTORES(TablaDeRechazos);

TEST(ImprimeRechazos, TituloYSeleccion)
{
    ImpresionRechazos i;
    ImprimeRechazos(i, 1, u"2103160"_qs, u"ADMIN"_qs);
    EXPECT_EQ(i.ReporteRechazos, u"RechazosImportacion.rpt"_qs);
    EXPECT_EQ(i.TituloReporte, u"Listado de Rechazos en Importación"_qs);
    EXPECT_EQ(i.SeleccionReporte,
              u"{Rpt_Rechazos.Cod_Reporte} = 2103160 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"_qs);

    // A title already chosen stays, whatever the kind.
    const ListadoRechazos ac = listadoRechazos(TipoArchivo::AC);
    i.ReporteRechazos = ac.plantilla;
    i.TituloReporte = ac.titulo;
    ImprimeRechazos(i, 2, QString::number(ac.codigoReporte), u"O'NEIL"_qs);
    EXPECT_EQ(i.ReporteRechazos, u"RechazosAC.rpt"_qs);
    EXPECT_EQ(i.TituloReporte, u"Listado de Rechazos Consulta"_qs);
    // The name stands between single quotes in the selection, so its apostrophe is doubled; a
    // single one would end the text early.
    EXPECT_EQ(i.SeleccionReporte,
              u"{Rpt_Rechazos.Cod_Reporte} = 2103168 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'O''NEIL'"_qs);

    // A fresh object is needed, since the title already held by i would hide the default for kind
    // 2.
    ImpresionRechazos otra;
    ImprimeRechazos(otra, 2, u"2103160"_qs, u"ADMIN"_qs);
    EXPECT_EQ(otra.ReporteRechazos, u"noactualizados.rpt"_qs);
    EXPECT_EQ(otra.TituloReporte, u"Listado de Registros No Actualizados en Importación"_qs);
}

// Every grid's captions fit the columns the rejection writer fills.
TEST(GrillasResultado, CaptionesSegunLaDisposicion)
{
    for (Estructura e : {Estructura::IPS, Estructura::EAS}) {
        for (const PestanaRechazos &p : pestanasRechazos()) {
            const QList<ColumnaGrilla> d = disenoGrilla(p.tipo, e);
            const DisposicionGrilla disp = disposicionGrilla(p.tipo, e);
            // A message column of zero marks a file type without a rejection grid in this layout,
            // so its design must be empty too.
            if (!disp.mensaje) {
                EXPECT_TRUE(d.isEmpty()) << p.grilla;
                continue;
            }
            // Columns count from 0 and the message comes last: with the message in column 18, as
            // for AC under IPS, there are 19 captions.
            ASSERT_EQ(d.size(), disp.mensaje + 1) << p.grilla;
            EXPECT_EQ(d.first().titulo, u"Registro"_qs);
            EXPECT_EQ(d.last().titulo, u"Causal de Rechazo"_qs);
            EXPECT_EQ(d.last().ancho, 6000);
        }
    }
    GrillasRechazos g;
    AjustaGrillasRIPS(g, Estructura::IPS);
    EXPECT_EQ(g.grilla(TipoArchivo::AT).celda(0, 10), u"Valor  Unitario"_qs);
    // Lays out the same grids again, so captions of the earlier layout must not linger.
    AjustaGrillasRIPS(g, Estructura::EAS);
    EXPECT_EQ(g.grilla(TipoArchivo::AF).celda(0, 2), u"Año"_qs);
    // The administrator's users have no department name column: the zone,
    // their field 12, stands in column 12 under its own caption, and column
    // 13, which no field fills, has none.
    const GrillaRechazos &us = g.grilla(TipoArchivo::US);
    QStringList titulos;
    for (int c = 10; c <= 14; ++c)
        titulos << us.celda(0, c);
    EXPECT_EQ(titulos.join(u'|'), u"Cod. Depto|Cod. Municipio|Zona||"_qs);
    // Going from 13 to 14 takes one more 255 from the width: 3350 - 255 = 3095.
    EXPECT_EQ(anchoUltimaColumnaControl(13, 255), 3350);
    EXPECT_EQ(anchoUltimaColumnaControl(14, 255), 3095);
    EXPECT_FALSE(filaSombreada(1));
    EXPECT_TRUE(filaSombreada(2));
    EXPECT_FALSE(filaSombreada(3));
}

// The caps of the grids, with small caps for the test.
TEST(GrillasResultado, TopesDeFilas)
{
    // The cap of 5 applies to the file grids and 6 to the control grid; both include the heading
    // row.
    GrillasRechazos g(5, 6);
    AjustaGrillasRIPS(g, Estructura::IPS);
    GrillaRechazos &ac = g.grilla(TipoArchivo::AC);
    while (ac.filas() < ac.tope())
        ac.agregarFila();
    // Marks the last row, index 4 under a cap of 5, to show that the closing message takes the row
    // over and blanks its number.
    ac.fijarCelda(4, 0, u"9"_qs);
    AjustarGrillasRips(g);
    EXPECT_EQ(ac.celda(4, 0), QString());
    EXPECT_EQ(ac.celda(4, 18), kMsgDemasiadosRegistros);
    // AF has not reached its cap, so it gets no message.
    EXPECT_EQ(g.grilla(TipoArchivo::AF).celda(1, 18), QString());

    GrillaRechazos &c = g.control();
    while (c.filas() < c.tope())
        c.agregarFila();
    AjustarGrilla(c);
    // The notice overwrites the last row instead of adding one, so the count stays at the cap.
    EXPECT_EQ(c.filas(), 6);
    EXPECT_EQ(c.celda(5, 1), kMsgDemasiadosErrores);
}

} // namespace
