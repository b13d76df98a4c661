#include "FixturaAfiliacion.h"
#include "export/afiliacion/CargueExportacion.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace norvane;
using namespace norvane::afiliacion;
using norvane::prueba::leerArchivo;

namespace {

class Escritores : public fixtura::PruebaExportacion
{
protected:
    CargueExportacion::Resultado correr(const CriteriosExportacion &c, const QString &destino)
    {
        monitor.reiniciar();
        monitor.fijarRotulos(MonitorProceso::Rotulos::Exportacion);
        CargueExportacion run(db(), monitor, entorno);
        return run.Cargue(c, destino);
    }
    static CriteriosExportacion acuerdo217()
    {
        CriteriosExportacion c;
        c.tipo = 100;
        c.fechaInicialElegida = true;
        c.fechaInicial = QDate(2006, 3, 17);
        return c;
    }
    static CriteriosExportacion saludPublica()
    {
        CriteriosExportacion c;
        c.tipo = 101;
        c.posPeriodoInformado = 2;
        c.posAnioInformado = 2;
        c.textoAnioInformado = QStringLiteral("2005");
        return c;
    }
    static CriteriosExportacion fosyga()
    {
        CriteriosExportacion c;
        c.tipo = 57;
        return c;
    }
    void totales(qint64 leidos, qint64 exportados)
    {
        EXPECT_TRUE(monitor.textoProceso().endsWith(
            QStringLiteral("\nEstadístico Final\n   Total Registros Leídos                             :%1"
                           "\n   Total Registros Exportados                      :%2")
                .arg(leidos)
                .arg(exportados)))
            << monitor.textoProceso().toStdString();
    }
};

} // namespace

// Medicines and procedures under alarm of the month, per affiliate and
// event, with the vital state and the time in the system; the control file
// beside it counts the lines.
TEST_P(Escritores, Acuerdo217YSuArchivoDeControl)
{
    afiliados();
    const QString destino = ruta("AD217025000.txt");
    const auto r = correr(acuerdo217(), destino);
    ASSERT_EQ(r.fin, CargueExportacion::Fin::Exportado) << r.mensaje.toStdString();
    EXPECT_EQ(leerArchivo(destino), leerArchivo(fixtura::rutaEsperada("AD217025000.txt")));
    EXPECT_EQ(leerArchivo(ruta("AC2170250000503200601.txt")),
              leerArchivo(fixtura::rutaEsperada("AC2170250000503200601.txt")));
    EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("\nGuardando archivo de control:\n")));
    totales(3, 3);

    // A month without events: empty file, control record of 0 lines, and
    // the control file of the same day replaced.
    CriteriosExportacion c = acuerdo217();
    c.fechaInicial = QDate(2005, 3, 1);
    ASSERT_EQ(correr(c, destino).fin, CargueExportacion::Fin::Exportado);
    EXPECT_TRUE(leerArchivo(destino).isEmpty());
    EXPECT_EQ(leerArchivo(ruta("AC2170250000503200601.txt")),
              QByteArray("025000,03/2005,000000,01\r\n025000,03/2005,000000,01\r\n"));
}

// A death count that cannot be read stops the export: no guessed vital
// state, no control file.
TEST_P(Escritores, Acuerdo217SinConteoDeMuertesNoEscribeControl)
{
    afiliados();
    db().ejecutar(QStringLiteral("DROP TABLE Rips_Urgencia"));
    const auto r = correr(acuerdo217(), ruta("AD217025000.txt"));
    EXPECT_EQ(r.fin, CargueExportacion::Fin::Error);
    EXPECT_FALSE(r.mensaje.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ruta("AC2170250000503200601.txt")));
    EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("Error En Proceso: ")));
    EXPECT_FALSE(monitor.animando());
}

// One line per municipality with 31 indicator columns; a repeated indicator
// opens a second line; rows no column can take are passed over and logged.
TEST_P(Escritores, SaludPublica)
{
    indicadores();
    const QString destino = ruta("0250002.txt");
    const auto r = correr(saludPublica(), destino);
    ASSERT_EQ(r.fin, CargueExportacion::Fin::Exportado) << r.mensaje.toStdString();
    const QByteArray escrito = leerArchivo(destino);
    EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada("0250002.txt")));
    for (const QByteArray &l : escrito.split('\n')) {
        if (!l.isEmpty()) {
            EXPECT_EQ(l.count(','), 34);
        }
    }
    EXPECT_EQ(monitor.textoPasos().count(QStringLiteral("Indicador omitido")), 2);
    totales(10, 4);

    // No results for the quarter: an empty file all the same.
    CriteriosExportacion c = saludPublica();
    c.posPeriodoInformado = 4;
    ASSERT_EQ(correr(c, destino).fin, CargueExportacion::Fin::Exportado);
    EXPECT_TRUE(QFileInfo::exists(destino));
    EXPECT_TRUE(leerArchivo(destino).isEmpty());
}

TEST_P(Escritores, FOSYGA)
{
    eps();
    const QString destino = ruta("FF.txt");
    const auto r = correr(fosyga(), destino);
    ASSERT_EQ(r.fin, CargueExportacion::Fin::Exportado) << r.mensaje.toStdString();
    EXPECT_EQ(leerArchivo(destino), leerArchivo(fixtura::rutaEsperada("FF.txt")));
    totales(3, 3);
}

// A sum that fails stops the export instead of adding a stale base.
TEST_P(Escritores, FOSYGAConSumaFallidaSeDetiene)
{
    eps();
    db().ejecutar(QStringLiteral("DROP TABLE Contributivo_Independiente"));
    const auto r = correr(fosyga(), ruta("FF.txt"));
    EXPECT_EQ(r.fin, CargueExportacion::Fin::Error);
    EXPECT_FALSE(leerArchivo(ruta("FF.txt")).contains("473"));
}

// No row found: message, no file, windows closed. Kind 75 and unknown
// kinds, or no chosen path, write nothing at all.
TEST_P(Escritores, SinFilasOTipoSinArchivoNoCreaNada)
{
    const QString destino = ruta("FF.txt");
    auto r = correr(fosyga(), destino);
    EXPECT_EQ(r.fin, CargueExportacion::Fin::SinResultados);
    EXPECT_EQ(r.mensaje, kMsgSinResultados);
    EXPECT_FALSE(QFileInfo::exists(destino));

    for (int tipo : {75, 12, 0}) {
        CriteriosExportacion c;
        c.tipo = tipo;
        EXPECT_EQ(correr(c, destino).fin, CargueExportacion::Fin::NoDisponible) << tipo;
        EXPECT_FALSE(QFileInfo::exists(destino));
    }
    eps();
    EXPECT_EQ(correr(fosyga(), QString()).fin, CargueExportacion::Fin::NoDisponible);
}

// A folder that cannot be written: the error is told, nothing crashes.
TEST_P(Escritores, ArchivoQueNoSePuedeCrear)
{
    eps();
    const auto r = correr(fosyga(), ruta("no/existe/FF.txt"));
    EXPECT_EQ(r.fin, CargueExportacion::Fin::Error);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("No se pudo crear el archivo")));
}

NORVANE_EN_AMBOS_MOTORES(Escritores);
