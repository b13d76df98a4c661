/*
 * Exercises CopiaReportes on real files: two temporary folders stand for the template source and
 * the data directory, and what ends up under Reportes is read back and compared.
 */
#include "app/Plantillas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace norvane;

namespace {
void escribir(const QString &ruta, const QByteArray &texto)
{
    // Opening a QFile for writing creates the file but not its folder, and neither Salud nor
    // Reportes exists beforehand.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(texto);
}
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    // A file that did not open reads as empty, so a missing copy fails its comparison.
    return f.readAll();
}
} // namespace

TEST(Plantillas, SeReemplazanSoloLasQueTienenFuente)
{
    QTemporaryDir fuente, datos;
    escribir(fuente.filePath(QStringLiteral("RechazosCtrl.rpt")), "nueva");
    escribir(fuente.filePath(QStringLiteral("Salud/Morbilidad.rpt")), "morbilidad");
    const QString reportes = datos.filePath(QStringLiteral("Reportes"));
    escribir(reportes + QStringLiteral("/RechazosCtrl.rpt"), "vieja");
    escribir(reportes + QStringLiteral("/Propia.rpt"), "de la oficina");

    // Two: RechazosCtrl.rpt replaced and Salud/Morbilidad.rpt added; Propia.rpt, without a source,
    // is not counted.
    EXPECT_EQ(CopiaReportes(datos.path(), fuente.path()), 2);
    EXPECT_EQ(leer(reportes + QStringLiteral("/RechazosCtrl.rpt")), "nueva");
    EXPECT_EQ(leer(reportes + QStringLiteral("/Salud/Morbilidad.rpt")), "morbilidad");
    EXPECT_EQ(leer(reportes + QStringLiteral("/Propia.rpt")), "de la oficina");
    // Matching contents would not reveal a copy left read-only.
    EXPECT_TRUE(QFileInfo(reportes + QStringLiteral("/RechazosCtrl.rpt")).isWritable());

    // Without a source nothing is deleted.
    EXPECT_EQ(CopiaReportes(datos.path(), datos.filePath(QStringLiteral("no-existe"))), 0);
    EXPECT_EQ(leer(reportes + QStringLiteral("/RechazosCtrl.rpt")), "nueva");
}
