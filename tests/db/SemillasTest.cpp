#include "db/Semillas.h"
#include "db/DbError.h"
#include "db/Migraciones.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;

class Semillas : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

// A malformed seed file stops the creation with its name and line, and
// leaves nothing of the failed step behind.
TEST_P(Semillas, ArchivoMalFormadoNombraArchivoYLinea)
{
    struct Caso
    {
        const char *contenido;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"codigo,nombre\nA1,Uno\nA2,Dos,de mas\n", "malo.csv, línea 3: se esperaban 2 columnas y hay 3"},
        {"codigo,nombre\nA1,Uno\nA2\n", "malo.csv, línea 3: se esperaban 2 columnas y hay 1"},
        {"codigo,nombre\nA1,\"Uno\nA2,Dos\n", "malo.csv, línea 2: comillas sin cerrar"},
        {"codigo,otra\nA1,Uno\n", "malo.csv, línea 1: falta la columna 'nombre'"},
    };
    for (const Caso &c : casos) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("malo.csv"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();

        const QList<Migracion> lista{Migracion{
            QStringLiteral("9999_semilla"), QStringLiteral("semilla de prueba"),
            [ruta](ContextoMigracion &ctx) {
                ctx.ejecutar(QStringLiteral("INSERT INTO Tipo_Documento (Cod_Tipo_Documento) VALUES ('ZZ')"));
                cargarSemilla(ctx,
                              Semilla{ruta,
                                      QStringLiteral("Tipo_Documento"),
                                      {{QStringLiteral("Cod_Tipo_Documento"), QStringLiteral("codigo")},
                                       {QStringLiteral("Nombre_Tipo_Documento"), QStringLiteral("nombre")}},
                                      {}});
            }}};
        const ResultadoMigracion r = ActualizarEsquema(db(), lista);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.mensaje))) << r.error.toStdString();
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Documento")).toInt(), 0)
            << c.mensaje;
    }
}

NORVANE_EN_AMBOS_MOTORES(Semillas);
