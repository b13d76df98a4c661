// Where rejections go: the result grids and Rpt_Rechazos of a run of one
// control file, the .Err report of a mass run.

#include "ContextoPrueba.h"
#include "Fixtures.h"

#include "BaseDePrueba.h"
#include "db/CopiaPostgres.h"
#include "db/SqlQuery.h"
#include "load/checks/RechazosIndividual.h"
#include "load/checks/ReporteErr.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList fila(const GrillaRechazos &g, int r)
{
    QStringList l;
    for (int c = 0; c < g.columnas(); ++c)
        l << g.celda(r, c);
    return l;
}

// --- the text report of mass runs

class ReporteMasivo : public PruebaBD
{
protected:
    // The base set-up comes first because db() is used right after it. The institution is stored
    // with a current and a former code, so that both can be looked up in the header test.
    void SetUp() override
    {
        PruebaBD::SetUp();
        db().ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, "
                                     "Cod_Institucion_Ant) VALUES (?, ?, ?)"),
                      {QStringLiteral("050010000101"), QStringLiteral("HOSPITAL NIÑO JESÚS"),
                       QStringLiteral("0500100001")});
    }
    // Line 8 of a report header for the code.
    QString lineaNombre(const QString &codigo)
    {
        QTemporaryDir dir;
        ReporteErr r(dir.filePath(QStringLiteral("x.Err")));
        r.escribirEncabezado(QString(), codigo + QStringLiteral(", 15/03/2011, C:\\rips\\CT000001.txt"), &db());
        return QString::fromLatin1(leer(r.ruta())).split(QStringLiteral("\r\n")).value(7);
    }
};

// Builds a whole report the way a mass run does: create the file, write the header, then the
// control rejections and those of each data file after its iniciarArchivo(). The result is
// compared byte by byte with the reference, so order, spacing, encoding and line ends are all
// fixed by it.
TEST_P(ReporteMasivo, ArchivoIgualAlDeReferencia)
{
    QTemporaryDir dir;
    QString error;
    // The path is code / month_year / code_file.Err, so 15/03/2011 gives the folder 03_2011. It is
    // an ASSERT because everything below writes to this path.
    const QString relativa = ReporteErr::crear(dir.path(), QStringLiteral("050010000101"), QStringLiteral("15/03/2011"),
                                               QStringLiteral("CT000123.TXT"), &error);
    ASSERT_EQ(relativa, QStringLiteral("050010000101/03_2011/050010000101_CT000123.TXT.Err")) << error.toStdString();
    ReporteErr reporte(ReporteErr::rutaCompleta(dir.path(), relativa));
    reporte.escribirEncabezado(QStringLiteral("SECRETARÍA SECCIONAL DE SALUD"),
                               QStringLiteral("050010000101, 15/03/2011, /datos/rips/CT000123.TXT"), &db());

    ParametrosCarga p;
    p.TipoCargue = 2;
    p.CargueRipsMasivo = true;
    ContextoPrueba c(p);
    RechazosReporteErr sumidero(reporte);
    c.ctx->rechazos = &sumidero;
    sumidero.rechazarControl(*c.ctx, 3, QStringLiteral("Archivo AF000123.txt No se Encuentra"),
                             QStringLiteral("050010000101,15/03/2011,AF000123,2"));
    sumidero.iniciarArchivo(*c.ctx, TipoArchivo::AF);
    // Sixty letters and ten digits, 70 characters in all. The AC message further down has 71 once
    // its outer blanks are removed, so the two fall on either side of that length.
    const QString setenta = QString(60, u'M') + QStringLiteral("0123456789");
    sumidero.rechazar(*c.ctx, {TipoArchivo::AF, Estructura::IPS, 12, setenta,
                               QStringLiteral(" 050010000101,HOSPITAL NIÑO JESÚS,NI ")});
    sumidero.iniciarArchivo(*c.ctx, TipoArchivo::AC);
    // The line numbers of the two AC rejections have seven and eight digits, which puts two widths
    // of the number column into the comparison.
    sumidero.rechazar(*c.ctx, {TipoArchivo::AC, Estructura::IPS, 1234567,
                               QStringLiteral("  ") + QString(70, u'x') + QStringLiteral("Z  "),
                               QStringLiteral("F0001,050010000101")});
    sumidero.rechazar(*c.ctx, {TipoArchivo::AC, Estructura::IPS, 12345678, QStringLiteral("Registro Ya Reportado"), QString()});

    EXPECT_TRUE(reporte.ok());
    EXPECT_EQ(leer(reporte.ruta()), leer(rutaFixture(QStringLiteral("rechazos/reporte.Err"))));
    // No grid, no table, no report code in a mass run.
    EXPECT_EQ(c.ctx->CodReporte, QStringLiteral("2103160"));
    EXPECT_EQ(c.monitor.contador(MonitorProceso::Rechazados), 0);
}

// The name is found by current code, by former code or among the administrators, and the code is
// printed as it was given: the former one is not replaced by the current one. An unknown code
// gives "No Reconocida" without the code, on a line indented by five blanks instead of four.
TEST_P(ReporteMasivo, NombreDelEncabezado)
{
    db().ejecutar(QStringLiteral("INSERT INTO Administradoras_Salud (Cod_EAS, Nombre_EAS) VALUES ('ZZ0001', 'EPS DE PRUEBA')"));
    EXPECT_EQ(lineaNombre(QStringLiteral("050010000101")), QStringLiteral("    Nombre Institucion: 050010000101-HOSPITAL NIÑO JESÚS"));
    EXPECT_EQ(lineaNombre(QStringLiteral("0500100001")), QStringLiteral("    Nombre Institucion: 0500100001-HOSPITAL NIÑO JESÚS"));
    EXPECT_EQ(lineaNombre(QStringLiteral("ZZ0001")), QStringLiteral("    Nombre Institucion: ZZ0001-EPS DE PRUEBA"));
    EXPECT_EQ(lineaNombre(QStringLiteral("999")), QStringLiteral("     Nombre Institucion: No Reconocida"));
}

NORVANE_EN_AMBOS_MOTORES(ReporteMasivo);

TEST(ReporteErr, CrearYSoloValidar)
{
    QTemporaryDir dir;
    // A code that would leave the Rechazos folder stays inside it.
    const QString rel = ReporteErr::crear(dir.path(), QStringLiteral("../x"), QStringLiteral("01/12/2010"),
                                          QStringLiteral("CT1.txt"));
    // The slash becomes an underscore, so "../x" turns into the plain folder name ".._x". crear()
    // also leaves the file in place, empty, before any header is written.
    EXPECT_EQ(rel, QStringLiteral(".._x/12_2010/.._x_CT1.txt.Err"));
    const QString ruta = ReporteErr::rutaCompleta(dir.path(), rel);
    EXPECT_TRUE(QFileInfo(ruta).isFile());
    EXPECT_EQ(QFileInfo(ruta).size(), 0);

    ParametrosCarga p;
    // In a validation-only load the sink takes the calls and writes nothing, neither the file
    // heading nor the rejection, so the size stays 0.
    p.TipoCargue = 0;
    ContextoPrueba c(p, LoadVariant::SoloValidar());
    ReporteErr r(ruta);
    RechazosReporteErr s(r);
    s.iniciarArchivo(*c.ctx, TipoArchivo::AC);
    s.rechazar(*c.ctx, {TipoArchivo::AC, Estructura::IPS, 1, QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
}

// --- result grids and Rpt_Rechazos

TEST(GrillasRechazos, FilasSegunElArchivoYLaEstructura)
{
    // The first number caps the rows of the result grids and the second those of the control grid.
    // The null pointer leaves out Rpt_Rechazos, so only grids, log and counters are in play.
    ContextoPrueba c;
    GrillasRechazos grillas(4, 5);
    RechazosIndividual s(grillas, nullptr);
    // The AD grid has the line number, six field columns and the message. Fields are trimmed, and
    // the last field column takes all that is left of the record, commas included: "6,rem".
    s.rechazar(*c.ctx, {TipoArchivo::AD, Estructura::IPS, 7, QStringLiteral("m"),
                        QStringLiteral("F1, 0500 ,3,4,5,6,rem")});
    EXPECT_EQ(fila(grillas.grilla(TipoArchivo::AD), 1),
              (QStringList{"7", "F1", "0500", "3", "4", "5", "6,rem", "m"}));
    // The report code follows the file of the latest rejection, 2103166 for AD.
    EXPECT_EQ(c.ctx->CodReporte, QStringLiteral("2103166"));

    // The grids are laid out again for the administrator structure before its rejections arrive,
    // since the columns depend on it: US has 16 here.
    grillas.disponer(Estructura::EAS);
    s.rechazar(*c.ctx, {TipoArchivo::US, Estructura::EAS, 2, QStringLiteral("Número de campos menor al esperado"),
                        QStringLiteral("a,b,c,d,e,f,g,h,i,j,k,l,m")});
    const GrillaRechazos &us = grillas.grilla(TipoArchivo::US);
    ASSERT_EQ(us.columnas(), 16);
    // The twelfth field, "l", fills column 12 and column 13 stays blank, while column 14 holds the
    // rest of the record from that same field on, "l,m". The message goes last.
    EXPECT_EQ(us.celda(1, 12), QStringLiteral("l"));
    EXPECT_EQ(us.celda(1, 13), QString());
    EXPECT_EQ(us.celda(1, 14), QStringLiteral("l,m"));
    EXPECT_EQ(us.celda(1, 15), QStringLiteral("Número de campos menor al esperado"));

    // The cap: the grid stops growing and the last data row shows the
    // latest rejection.
    for (int i = 1; i <= 4; ++i)
        s.rechazar(*c.ctx, {TipoArchivo::AC, Estructura::EAS, i, QStringLiteral("m%1").arg(i), QStringLiteral("x")});
    const GrillaRechazos &ac = grillas.grilla(TipoArchivo::AC);
    // With a cap of 4, row 0 is the heading, rows 1 and 2 hold data and row 3 stays blank.
    // Rejection 1 goes to row 1, and 2, 3 and 4 in turn to row 2, which ends up showing m4.
    EXPECT_EQ(ac.filas(), 4);
    EXPECT_EQ(ac.celda(2, 0), QStringLiteral("4"));
    EXPECT_EQ(ac.celda(2, 18), QStringLiteral("m4"));
    EXPECT_EQ(ac.celda(3, 0), QString());
}

// Here the message comes second, before the fields, and only the first four fields of the control
// line are shown; "x" and "y" are left out.
TEST(GrillasRechazos, ArchivoDeControl)
{
    ContextoPrueba c;
    GrillasRechazos grillas(10, 4);
    RechazosIndividual s(grillas, nullptr);
    const QString linea = QStringLiteral("050010000101 , 15/03/2011,AF000123,2,x,y");
    // The bracketed driver prefixes are cut from the message, and the cleaned text is both
    // returned and shown in the grid.
    EXPECT_EQ(s.rechazarControl(*c.ctx, 5, QStringLiteral("[ODBC][SQL Server]Tabla inválida"), linea),
              QStringLiteral("Tabla inválida"));
    s.rechazarControl(*c.ctx, 5, QStringLiteral("Código no reconocido"), linea);
    // One control line counts once, however many rows it gets.
    EXPECT_EQ(c.monitor.contador(MonitorProceso::Rechazados), 1);
    const GrillaRechazos &g = grillas.control();
    EXPECT_EQ(fila(g, 1), (QStringList{"5", "Tabla inválida", "050010000101", "15/03/2011", "AF000123", "2"}));
    EXPECT_EQ(g.celda(2, 1), QStringLiteral("Código no reconocido"));
    // Past the cap: counted, not shown.
    s.rechazarControl(*c.ctx, 6, QStringLiteral("otro"), QStringLiteral("a"));
    EXPECT_EQ(g.filas(), 4);
    EXPECT_EQ(c.monitor.contador(MonitorProceso::Rechazados), 2);
}

// Adds nothing to the base; it gives the Rpt_Rechazos tests a suite name of their own.
class TablaRechazosBD : public PruebaBD
{
};

TEST_P(TablaRechazosBD, FilasDeRptRechazos)
{
    ParametrosCarga p;
    p.CodUsuarioActual = QStringLiteral("OPER1");
    ContextoPrueba c(p);
    GrillasRechazos grillas;
    TablaRechazos tabla(db());
    RechazosIndividual s(grillas, &tabla);
    // 22 characters with a quote in place 18, so the cut at 20 keeps the quote and drops "0X".
    // This covers both the width of the column and a quote inside a value.
    const QString largo = QStringLiteral("12345678901234567'890X");
    s.rechazar(*c.ctx, {TipoArchivo::AF, Estructura::IPS, 3, QStringLiteral("Valor en el campo 'Copago' debe ser numérico"),
                        largo + QStringLiteral(",b")});
    s.rechazar(*c.ctx, {TipoArchivo::AC, Estructura::IPS, 4, QStringLiteral("x"), largo});
    // Ordering by line number puts the AF row (3) before the AC row (4), so the checks can read
    // them in turn.
    SqlQuery q(db(), QStringLiteral("SELECT Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, Causa_Rechazo, "
                                    "Num_Linea, Tipo_Rechazo, Col0, Col1, Col9 FROM Rpt_Rechazos ORDER BY Num_Linea"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("OPER1"));
    EXPECT_EQ(q.value(1).toInt(), 2103165);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("00000"));
    EXPECT_EQ(q.value(3).toInt(), 0);
    // The stored message loses its quotes, whereas the field in Col0 keeps its own. The grid shows
    // the message with them.
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Valor en el campo Copago debe ser numérico"));
    EXPECT_EQ(q.value(5).toDouble(), 3.0);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("RE"));
    // Every file keeps the first 20 characters as written, quote included.
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("12345678901234567'89"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("b"));
    EXPECT_EQ(q.value(9).toString(), QString());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 2103168);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("12345678901234567'89"));
    // The grid keeps the field whole and the message as it was.
    EXPECT_EQ(grillas.grilla(TipoArchivo::AF).celda(1, 1), largo);
    EXPECT_EQ(grillas.grilla(TipoArchivo::AF).celda(1, 18), QStringLiteral("Valor en el campo 'Copago' debe ser numérico"));
    EXPECT_EQ(c.ctx->CodReporte, QStringLiteral("2103168"));
    // The SELECT is ended before the table is dropped, since an open result can keep a table
    // locked.
    q.terminar();

    // A failed insert loses only the table row, and says so.
    db().ejecutar(QStringLiteral("DROP TABLE Rpt_Rechazos"));
    s.rechazar(*c.ctx, {TipoArchivo::AP, Estructura::IPS, 9, QStringLiteral("m"), QStringLiteral("a")});
    EXPECT_EQ(grillas.grilla(TipoArchivo::AP).celda(1, 0), QStringLiteral("9"));
    EXPECT_TRUE(c.monitor.textoProceso().startsWith(QStringLiteral("\n     Línea 9, Error de base de datos")))
        << c.monitor.textoProceso().toStdString();
}

// Rejections handed over together leave the same rows of Rpt_Rechazos, grid
// rows and log lines as one by one, across several statements; a row the
// database refuses (a second message of one line, under a unique index on
// the line number) loses only itself.
TEST_P(TablaRechazosBD, VariasALaVezComoUnaAUna)
{
    db().ejecutar(QStringLiteral("CREATE UNIQUE INDEX UX_Prueba_Linea ON Rpt_Rechazos (Num_Linea)"));
    QList<Rechazo> l;
    for (int i = 1; i <= 1200; ++i)
        l << Rechazo{i % 3 ? TipoArchivo::AC : TipoArchivo::AP, Estructura::IPS, i,
                     QStringLiteral("Causa %1").arg(i), QStringLiteral("F%1,IPS,CC,%1").arg(i)};
    l.insert(700,
             Rechazo{TipoArchivo::AP, Estructura::IPS, 700, QStringLiteral("Otra"), QStringLiteral("x")});
    // Rows, log and grids of a run.
    auto correr = [&](bool juntos) {
        db().ejecutar(QStringLiteral("DELETE FROM Rpt_Rechazos"));
        ParametrosCarga p;
        p.CodUsuarioActual = QStringLiteral("OPER1");
        ContextoPrueba c(p);
        GrillasRechazos grillas;
        TablaRechazos tabla(db());
        RechazosIndividual s(grillas, &tabla);
        if (juntos) {
            // As the store hands them over: inside the file's transaction.
            Transaccion tx(db());
            s.rechazarVarios(*c.ctx, l);
            tx.confirmar();
        } else {
            for (const Rechazo &r : l)
                s.rechazar(*c.ctx, r);
        }
        QStringList salida;
        SqlQuery q(db(),
                   QStringLiteral("SELECT Cod_Usuario_Rpt, Cod_Reporte, Causa_Rechazo, Num_Linea, Col0, "
                                  "Col1, Col2, Col3, Col9, Cod_Municipio, Tipo_Registro, Tipo_Rechazo "
                                  "FROM Rpt_Rechazos ORDER BY Num_Linea"));
        q.exec();
        while (q.next()) {
            QStringList fila;
            for (int i = 0; i < 12; ++i)
                fila << q.value(i).toString();
            salida << fila.join(u'|');
        }
        salida << c.monitor.textoProceso();
        for (TipoArchivo t : {TipoArchivo::AC, TipoArchivo::AP}) {
            const GrillaRechazos &g = grillas.grilla(t);
            for (int f = 0; f < g.filas(); ++f)
                for (int k = 0; k < g.columnas(); ++k)
                    salida << g.celda(f, k);
        }
        return salida;
    };
    const QStringList unaAUna = correr(false);
    const QStringList juntas = correr(true);
    EXPECT_EQ(juntas, unaAUna);
    // 1200 rows, then the log: the second message of line 700 is the one lost.
    ASSERT_GT(unaAUna.size(), 1200);
    EXPECT_TRUE(unaAUna.at(699).startsWith(QStringLiteral("OPER1|2103168|Causa 700|")))
        << unaAUna.at(699).toStdString();
    EXPECT_TRUE(unaAUna.at(1200).startsWith(QStringLiteral("\n     Línea 700, ")))
        << unaAUna.at(1200).toStdString();

    // With no row refused, PostgreSQL takes them in one copy: the same rows,
    // texts that need escaping included.
    db().ejecutar(QStringLiteral("DROP INDEX UX_Prueba_Linea"));
    // Takes out the duplicate inserted above, which would no longer be refused but would still
    // give two rows with the same line number to sort.
    l.removeAt(700);
    // In the text format of COPY a tab separates columns, a backslash starts an escape, \N stands
    // for null and a carriage return can end a row, so each has to arrive as plain data. The quote
    // matters to ordinary SQL text instead.
    l[0].mensaje = QStringLiteral("Tab\tbarra \\ comilla ' eñe");
    l[1].registro = QStringLiteral("F2\t,IPS\\N,CC,Ñ\r");
    // The counter is shared by the whole process, so only its increase means anything. Both runs
    // lie between the two readings, and an increase of exactly 1 shows that the 1200 rows went in
    // one batch and that the one-by-one run used no copy.
    const qint64 copias = CopiaPostgres::lotesEnviados();
    EXPECT_EQ(correr(true), correr(false));
    if (CopiaPostgres::disponible() && db().producto() == Producto::PostgreSQL)
        EXPECT_EQ(CopiaPostgres::lotesEnviados(), copias + 1);
}

NORVANE_EN_AMBOS_MOTORES(TablaRechazosBD);

} // namespace
