// The validate-only load against the general load, set by set: every
// difference in rejections, counters, totals and quality rows must be one
// the validate-only mode intends.

#include "Diferencias.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

void preparar(Database &db)
{
    db.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001")});
    db.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES (?)"), {QStringLiteral("19812345")});
}

ParametrosCarga parametros(bool validar)
{
    ParametrosCarga p;
    p.TipoCargue = validar ? 0 : 1;
    p.TipoRipsCargue = validar ? QStringLiteral("V") : QStringLiteral("G");
    p.FechaSistema = QDate(2008, 6, 15);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    return p;
}

class SoloValidar : public ::testing::TestWithParam<MotorPrueba>
{
protected:
    void SetUp() override
    {
        if (GetParam() != MotorPrueba::SQLite && !postgresDisponible()) {
            if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
                FAIL() << "El servidor PostgreSQL de pruebas no responde";
            GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
        }
    }

    // The set through the general load and through the validate-only load.
    QStringList comparar(const QString &conjunto, const QString &control)
    {
        const Aspectos general =
            correr(GetParam(), Corrida{LoadVariant::General(), parametros(false), conjunto, {control}}, preparar);
        const Aspectos validar =
            correr(GetParam(), Corrida{LoadVariant::SoloValidar(), parametros(true), conjunto, {control}}, preparar);
        return diferencias(general, validar,
                           {QStringLiteral("error"), QStringLiteral("rechazo"), QStringLiteral("contador"),
                            QStringLiteral("proceso"), QStringLiteral("calidad")});
    }
};

TEST_P(SoloValidar, SoloLasDiferenciasDelModo)
{
    const struct
    {
        const char *conjunto;
        const char *control;
        QStringList esperadas;
    } casos[] = {
        {"ips", "CT000123.txt", {}},
        {"eas", "CT000457.txt", {}},
        {"consolidado", "CT000777.txt", {}},
    };
    for (const auto &c : casos) {
        const QStringList d = comparar(QLatin1String(c.conjunto), QLatin1String(c.control));
        const QStringList fuera = inesperadas(d, c.esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
    }
}

NORVANE_EN_AMBOS_MOTORES(SoloValidar);

} // namespace
