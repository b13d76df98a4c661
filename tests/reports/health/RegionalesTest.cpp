// A new database groups its municipalities in one regional per department,
// so that the public-health reports count from the first load; an upgrade
// keeps an office's own grouping; without any regional the reports say so.

#include "BaseDePrueba.h"
#include "db/schema/Esquema.h"
#include "reports/health/RegionalesSalud.h"
#include "reports/health/TablasFrecuencia.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

class Regionales : public PruebaBD
{
protected:
    qint64 contar(const QString &sql, const QVariantList &v = {}) { return db().escalar(sql, v).toLongLong(); }
    void sembrar()
    {
        ContextoMigracion ctx(db());
        esquema::sembrarRegionales(ctx);
    }
};

TEST_P(Regionales, BaseNuevaTieneUnaRegionalPorDepartamentoYLosReportesCuentan)
{
    const qint64 departamentos = contar(QStringLiteral("SELECT COUNT(*) FROM Departamento"));
    ASSERT_GT(departamentos, 30);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Regional")), departamentos);
    // Each regional carries its department's name and code.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Regional R INNER JOIN Departamento D "
                                    "ON D.Nombre_Departamento = R.Descripcion_Regional")),
              departamentos);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Descripcion_Regional FROM Regional WHERE Cod_Regional = 5")).toString(),
              QStringLiteral("ANTIOQUIA"));
    // Every municipality of a department is in that department's regional.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Municipio M INNER JOIN Departamento D "
                                    "ON D.Cod_Departamento = M.Cod_Departamento WHERE M.Num_Regional IS NULL")),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT Num_Regional FROM Municipio WHERE Cod_Municipio = '05001'")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT Num_Regional FROM Municipio WHERE Cod_Municipio = '11001'")), 11);
    EXPECT_TRUE(AvisoSinRegionales(db()).isEmpty());

    // A consultation of a person of Medellín counts in the frequency table.
    insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Edad, Tipo_Edad, "
             "Sexo, Cod_Departamento, Cod_Municipio, Zona)",
             {QStringLiteral("R1"), QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("1"), QStringLiteral("1"),
              30, 1, QStringLiteral("F"), QStringLiteral("05"), QStringLiteral("001"), QStringLiteral("U")});
    insertar("Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, Cod_Dx_Principal)",
             {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("1"), QStringLiteral("050010000101"),
              db().dialecto().valorFecha(QDate(2024, 3, 10)), QStringLiteral("A000")});
    CreaTablaReporte(db(), QStringLiteral("OPA"), PeticionFrecuencia{});
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(Total) FROM Rpt_Frecuencia_Sexo_Zona WHERE Usuario = 'OPA' "
                                    "AND Cod_Municipio = '05001' AND Cod_Dx_Principal = 'A000'")),
              1);
}

// An upgrade seeds only a database where no municipality has a regional and
// Regional is empty; an office's own grouping, even of one municipality, or
// its own regionals stay as they are; a second run changes nothing.
TEST_P(Regionales, LaActualizacionNoTocaLoQueLaOficinaAgrupo)
{
    const auto asignadas = [this] {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Municipio WHERE Num_Regional IS NOT NULL"));
    };
    const qint64 todas = asignadas();
    ASSERT_GT(todas, 1000);

    // An office's grouping of two municipalities.
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = NULL"));
    db().ejecutar(QStringLiteral("DELETE FROM Regional"));
    insertar("Regional (Cod_Regional, Descripcion_Regional)", {7, QStringLiteral("VALLE DE ABURRÁ")});
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = 7 WHERE Cod_Municipio IN ('05001', '05088')"));
    sembrar();
    EXPECT_EQ(asignadas(), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Regional")), 1);

    // Regionals of its own, no municipality in them yet.
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = NULL"));
    sembrar();
    EXPECT_EQ(asignadas(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Regional")), 1);
    EXPECT_FALSE(AvisoSinRegionales(db()).isEmpty());

    // Nothing at all: the departments again, once.
    db().ejecutar(QStringLiteral("DELETE FROM Regional"));
    sembrar();
    sembrar();
    EXPECT_EQ(asignadas(), todas);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Regional")),
              contar(QStringLiteral("SELECT COUNT(*) FROM Departamento")));
}

NORVANE_EN_AMBOS_MOTORES(Regionales);

} // namespace
