// The validators against the code tables a fresh install ships: medicines,
// the CUPS editions, tariff manuals and the diagnosis limits, as real
// submissions use them.

#include "ContextoPrueba.h"

#include "BaseDePrueba.h"
#include "load/checks/TablasCodigo.h"
#include "load/checks/Validadores.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// usuario() stores people under this shipment number and ValidaDiagnostico searches with it, so
// both must use the same value.
const QString kRem = QStringLiteral("050010000101000123");
const QString kIps = QStringLiteral("050010000101");

class TablasReferencia : public PruebaBD
{
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        // A fatal failure or a skip in the base SetUp leaves that function alone, so without this
        // check the lines below would still run and use db().
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosCarga p;
        // A fixed system date keeps the results the same whatever day the tests run.
        p.FechaSistema = QDate(2022, 6, 15);
        p.MunicipioUso = QStringLiteral("05001");
        ctx = std::make_unique<LoadContext>(LoadVariant::General(), p, &db(), monitor);
        // An empty text means the codes loaded. A failure is fatal here, so GoogleTest does not go
        // on to the test body.
        ASSERT_EQ(cargarCodigosCarga(*ctx), QString());
    }

    // The document type is fixed to CC, so a lookup must pass CC along with the same number and
    // kRem to find the person.
    void usuario(const QString &num, int edad, int unidad, const QString &sexo)
    {
        insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Edad, Tipo_Edad, Sexo)",
                 {kRem, QStringLiteral("CC"), num, edad, unidad, sexo});
    }

    MonitorSinVentanas monitor;
    // Declared after monitor so that it is destroyed first, as the context is built on that
    // monitor.
    std::unique_ptr<LoadContext> ctx;
};

TEST_P(TablasReferencia, TamanoDeLasTablas)
{
    const auto cuenta = [&](const char *sql) { return db().escalar(QString::fromLatin1(sql)).toInt(); };
    // Lower bounds let the shipped tables grow without breaking the test, while Medicamento1830
    // must be exactly empty.
    EXPECT_GE(cuenta("SELECT COUNT(*) FROM Medicamento"), 35000);
    EXPECT_GE(cuenta("SELECT COUNT(*) FROM Cups WHERE Cod_seccion IS NOT NULL"), 13000);
    EXPECT_GE(cuenta("SELECT COUNT(*) FROM Soat"), 3000);
    EXPECT_GE(cuenta("SELECT COUNT(*) FROM TarifaISS"), 5000);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Medicamento1830"), 0);
}

TEST_P(TablasReferencia, MedicamentosYProcedimientosDeEnviosReales)
{
    QString traducido;
    EXPECT_EQ(ValidaMedicamento(*ctx, u"19940399-2", kIps, u"F1", true, &traducido).mensaje, QString());
    // The suffix decides: 19940399-2 is known and 19940399-99 is not, and traducido must still be
    // empty after both calls.
    EXPECT_EQ(ValidaMedicamento(*ctx, u"19940399-99", kIps, u"F1", true, &traducido).mensaje,
              QStringLiteral("No se reconoce Medicamento '19940399-99'"));
    EXPECT_TRUE(traducido.isEmpty());

    const QString col = QStringLiteral("Código Procedimiento");
    // Older editions, a laboratory code, codes written with leading zeros
    // beyond six digits.
    for (const char *c : {"965200", "735300", "902212", "0902210", "00902210", "0890201", "1101"})
        EXPECT_EQ(ValidaProcActInt(*ctx, QString::fromLatin1(c), true, col).mensaje, QString()) << c;
    // Six digits long and numeric, so the refusal comes from the code being absent and not from
    // its format.
    EXPECT_EQ(ValidaProcActInt(*ctx, u"870120", true, col).mensaje,
              QStringLiteral("Código Procedimiento '870120' No Reconocido"));

    // A surgical-act form only fits the surgical section.
    const QString forma = QStringLiteral("Forma de realización de Acto Quirúrgico no aplica para el procedimiento. ");
    EXPECT_EQ(ValidaGrupoQuirurgico(*ctx, u"1", u"010101").mensaje, QString());
    EXPECT_EQ(ValidaGrupoQuirurgico(*ctx, u"1", u"890201").mensaje, forma);
    EXPECT_EQ(ValidaGrupoQuirurgico(*ctx, u"2", u"902212").mensaje, forma);
}

TEST_P(TablasReferencia, LimitesDeEdadYSexoDeLosDiagnosticos)
{
    struct Caso
    {
        const char *dx;
        int edad;
        int unidad; // 1 years, 2 months, 3 days
        const char *sexo;
        const char *mensaje;
    };
    // Neighbouring rows change one thing at a time. O800 passes for a woman of 25 and fails for a
    // man of 25 or for a woman of 9 or 55. P073 passes at 20 days, 3 months and 11 months but
    // fails at 2 years, so the unit has to be weighed together with the number.
    const Caso casos[] = {
        {"O800", 25, 1, "M", "El tipo de sexo no corresponde al diagnóstico O800"},
        {"O800", 25, 1, "F", ""},
        {"O800", 9, 1, "F", "La edad es menor a la permitida para el diagnóstico O800"},
        {"O800", 55, 1, "F", "La edad es mayor a la permitida para el diagnóstico O800"},
        {"N951", 5, 1, "F", "La edad es menor a la permitida para el diagnóstico N951"},
        {"N40X", 60, 1, "F", "El tipo de sexo no corresponde al diagnóstico N40X"},
        {"N40X", 60, 1, "M", ""},
        {"P073", 3, 2, "F", ""},
        {"P073", 11, 2, "M", ""},
        {"P073", 20, 3, "M", ""},
        {"P073", 2, 1, "M", "La edad es mayor a la permitida para el diagnóstico P073"},
        {"A09X", 80, 1, "M", ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        // A fresh number per case, from 1 upwards, keeps the lookup from finding the person of an
        // earlier row.
        const QString num = QString::number(++n);
        usuario(num, c.edad, c.unidad, QString::fromLatin1(c.sexo));
        EXPECT_EQ(ValidaDiagnostico(*ctx, QString::fromLatin1(c.dx), num, u"CC", kRem, true, u"Diagnóstico principal",
                                    false)
                      .mensaje,
                  QString::fromUtf8(c.mensaje))
            << c.dx << " " << c.edad << "/" << c.unidad << " " << c.sexo;
    }
}

// TEST_P bodies run only for instantiated parameters, so the suite depends on this line.
NORVANE_EN_AMBOS_MOTORES(TablasReferencia);

} // namespace
