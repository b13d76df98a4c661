/*
 * Prints rejection listings through the report launcher and checks the text that comes out. The
 * fixture's tests load a listing into slot 1, have its document built, and look for the expected
 * texts and, in some, for the absence of other operators' rows. The last test stands apart: it
 * fills a SQLite database of its own with 50,000 rows and puts time limits on building, drawing
 * and exporting the listing.
 */
#include "reporting/ControlReportes.h"

#include "db/SqlQuery.h"

#include "ComunReporte.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

using namespace norvane;
using namespace norvane::reporte;

namespace {

const QString kFormulaAF = QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 2103165 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'");

class Rechazos : public prueba::PruebaListados
{
protected:
    // The document comes from the report in slot 1, and a further call replaces that report, so
    // finish with the reference before loading again.
    const DocumentoReporte &listado(const QString &codigo, const QString &plantilla, const QString &titulo)
    {
        cargarListado(1, codigo, plantilla, titulo);
        // EXPECT, because GoogleTest's fatal assertions cannot be used in a function that returns
        // a value; a caller that must stop checks fallas itself.
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        return control->reporte(1).documento();
    }
};

} // namespace

// The invoice file's listing: the operator's rows of that code only, one
// block per rejected record with its fields, each cause under it, and the
// counts at the end; the same in the PDF.
TEST_P(Rechazos, ListadoDeUnArchivoDelOperador)
{
    const DocumentoReporte &doc = listado(QStringLiteral("2103165"), QStringLiteral("RechazosAF.rpt"),
                                          QStringLiteral("Listado de Rechazos Servicios Facturados"));
    ASSERT_EQ(doc.paginas(), 1);
    const QStringList t = doc.textosPagina(0);
    const QStringList esperados = {
        QStringLiteral("Listado de Rechazos Servicios Facturados"),
        QStringLiteral("IPS / EAS: 760010000101 CLINICA DE OCCIDENTE S.A."),
        QStringLiteral("Registro"), QStringLiteral("Código"), QStringLiteral("Prestador"), QStringLiteral("Causal de rechazo"),
        QStringLiteral("3"), QStringLiteral("760010000101"), QStringLiteral("FV-000123"), QStringLiteral("EPS002"),
        QStringLiteral("Fecha De Facturación mayor a la Fecha Actual"),
        QStringLiteral("Fecha De Inicio mayor a la Fecha Final"),
        QStringLiteral("12"), QStringLiteral("FV-000131"),
        QStringLiteral("Número de Identificación inválido"),
        QStringLiteral("Registros rechazados: 2        Causales de rechazo: 3"),
        QStringLiteral("Norvane RIPS · Impreso el 02/04/2004 a las 09:15"),
        QStringLiteral("Página 1 de 1"),
    };
    // Record 3 carries two causes and record 12 one, which gives the 2 records and 3 causes of the
    // closing line.
    EXPECT_TRUE(prueba::enOrden(t, esperados));
    const QString todo = t.join(u'|');
    EXPECT_FALSE(todo.contains(QStringLiteral("OTRO"))) << "filas de otro operador";
    EXPECT_FALSE(todo.contains(QStringLiteral("Código de consulta no existe"))) << "filas de otro archivo";

    const QString pdf = base().carpeta() + QStringLiteral("/RechazosAF.pdf");
    QString error;
    ASSERT_TRUE(doc.exportarPdf(pdf, &error)) << error.toStdString();
    // The engine's name goes into the file name so that runs on different engines do not share an
    // output file.
    prueba::guardarSalida(pdf, QStringLiteral("RechazosAF_%1.pdf").arg(nombreMotor(GetParam()).c_str()));
    const QStringList lineas = prueba::lineasPdf(pdf);
    // The checks on the page have already run by this point; without the tool only the PDF's text
    // goes unchecked.
    if (lineas.isEmpty())
        GTEST_SKIP() << "pdftotext no está instalado";
    const QString texto = lineas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de Rechazos Servicios Facturados")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fecha De Inicio mayor a la Fecha Final")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Registros rechazados: 2")));
}

// The control file's listing: one line per cause, the repeated rejections of
// a line numbered n, n.01, n.02, in order.
TEST_P(Rechazos, ListadoDelArchivoDeControl)
{
    const DocumentoReporte &doc = listado(QStringLiteral("2103160"), QStringLiteral("RechazosCtrl.rpt"),
                                          QStringLiteral("Listado de Rechazos Archivo de Control"));
    const QStringList t = doc.textosPagina(0);
    const QStringList esperados = {
        QStringLiteral("Registros"), QStringLiteral("en Control"),
        QStringLiteral("5"), QStringLiteral("Archivo AC000123.txt No se Encuentra"),
        QStringLiteral("5,01"), QStringLiteral("Fecha De Inicio mayor a la Fecha Actual"),
        QStringLiteral("7"), QStringLiteral("Nombre de archivo inválido"), QStringLiteral("XX000123"),
        QStringLiteral("Causales de rechazo: 3"),
    };
    EXPECT_TRUE(prueba::enOrden(t, esperados));
    EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("No han sido rechazados"))) << "fila de otro operador";
}

// Every listing the loads print opens from the program's resources, reads
// the rejection table and carries its title.
TEST_P(Rechazos, CadaListadoDeLaCargaAbreYMuestraSusFilas)
{
    // Code 2103165 appears three times because three templates print the rows of that code. Titles
    // can have accents and go through fromUtf8; codes and file names are plain ASCII, for which
    // fromLatin1 is enough.
    const struct
    {
        const char *codigo;
        const char *plantilla;
        const char *titulo;
    } listados[] = {
        {"2103160", "RechazosCtrl.rpt", "Listado de Rechazos Archivo de Control"},
        {"2103165", "RechazosAF.rpt", "Listado de Rechazos Servicios Facturados"},
        {"2103166", "RechazosAD.rpt", "Listado de Rechazos Archivo Descripción"},
        {"2103167", "RechazosUS.rpt", "Listado de Rechazos Usuario"},
        {"2103168", "RechazosAC.rpt", "Listado de Rechazos Consulta"},
        {"2103169", "RechazosAP.rpt", "Listado de Rechazos Procedimientos"},
        {"2103205", "RechazosAU.rpt", "Listado de Rechazos Urgencias"},
        {"2103206", "RechazosAH.rpt", "Listado de Rechazos Hospitalización"},
        {"2103207", "RechazosAN.rpt", "Listado de Rechazos Recién Nacidos"},
        {"2103208", "RechazosAM.rpt", "Listado de Rechazos Medicamentos"},
        {"2103209", "RechazosAT.rpt", "Listado de Rechazos Otros Servicios"},
        {"2103165", "RechazosImportacion.rpt", "Listado de Rechazos en Importación"},
        {"2103165", "noactualizados.rpt", "Listado de Registros No Actualizados en Importación"},
    };
    for (const auto &l : listados) {
        SCOPED_TRACE(l.plantilla);
        const DocumentoReporte &doc =
            listado(QString::fromLatin1(l.codigo), QString::fromLatin1(l.plantilla), QString::fromUtf8(l.titulo));
        // listado records a failure and goes on, so the loop has to be stopped here; fallas is not
        // emptied between listings in this loop.
        ASSERT_TRUE(fallas.isEmpty());
        const QStringList t = doc.textosPagina(0);
        EXPECT_TRUE(t.contains(QString::fromUtf8(l.titulo)));
        // The launch passes the title in, so finding it on the page would not show that the
        // template carries it too.
        EXPECT_EQ(control->reporte(1).plantilla()->titulo, QString::fromUtf8(l.titulo));
        EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("No hay rechazos")));
    }
}

NORVANE_EN_AMBOS_MOTORES(Rechazos);

// 50,000 rejection rows: the data and the pages are ready in well under the
// bound, a page in the middle draws at once, and the whole PDF streams out
// page by page. The bounds catch a slide into quadratic work, not noise.
TEST(RechazosVolumen, CincuentaMilFilas)
{
    auto base = prueba::BaseTemporal::crear(prueba::MotorPrueba::SQLite, false);
    const Database &db = base->db();
    {
        // One transaction holds all the inserts, since SQLite would otherwise commit each row
        // separately; it is confirmed before the report reads the table.
        Transaccion t(db);
        SqlQuery q(db, QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Causa_Rechazo, Num_Linea, "
                                      "Col0, Col1, Col2, Col3, Col4) VALUES ('ADMIN', 2103165, ?, ?, '760010000101', "
                                      "'CLINICA DE OCCIDENTE', 'NI', ?, ?)"));
        for (int i = 0; i < 50000; ++i) {
            q.bind(i % 2 ? QStringLiteral("Fecha De Inicio mayor a la Fecha Final")
                         : QStringLiteral("Número de Identificación inválido"));
            q.bind(i / 2 + 1).bind(QString::number(890300000 + i / 2)).bind(QStringLiteral("FV-%1").arg(i / 2)).exec();
        }
        t.confirmar();
    }
    ControlReportes control(db, base->carpeta());
    QElapsedTimer reloj;
    // The clock starts after the inserts, which are not part of what is measured. restart()
    // returns the time so far and begins again, so each bound covers just the steps since the
    // previous one.
    reloj.start();
    CargarReporteEnVisor(control, 1, kFormulaAF, QStringLiteral("Reportes\\RechazosAF.rpt"), QStringLiteral("Listado"), {}, {},
                         {}, {}, {}, {});
    const DocumentoReporte &doc = control.reporte(1).documento();
    EXPECT_LT(reloj.restart(), 10000);
    EXPECT_GT(doc.paginas(), 500);
    const QStringList ultima = doc.textosPagina(doc.paginas() - 1);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Registros rechazados: 25.000        Causales de rechazo: 50.000")));
    // The image is discarded; only the time taken to draw it counts.
    doc.imagenPagina(doc.paginas() / 2, 96);
    EXPECT_LT(reloj.restart(), 2000);
    ASSERT_TRUE(doc.exportarPdf(base->carpeta() + QStringLiteral("/grande.pdf")));
    EXPECT_LT(reloj.elapsed(), 60000);
}
