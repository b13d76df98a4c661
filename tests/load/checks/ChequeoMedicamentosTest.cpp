/*
 * Checks the medicine records in both layouts, kCheckRipsAM for providers and kCheckRipsAMEAS for
 * administrators. In the provider layout the invoice decides how the medicine code is read, and
 * the code found goes to the record value, the key and ctx->CodMedicamento, which the tests
 * compare with each other. The administrator layout doesn't read the code and identifies the
 * medicine by name and form. SetUp must store invoices and patient before a line is checked, since
 * the check looks them up.
 */
#include "BaseChequeos.h"

#include "load/checks/Chequeos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kAmIps = QStringLiteral("checks/ips/AM.txt");
const QString kAmEas = QStringLiteral("checks/eas/AM.txt");

// F0001 started before 30/06/2004 (old medicine codes are translated), F0002
// after.
class MedicamentosIps : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        guardarFactura(QStringLiteral("050010000101"), QStringLiteral("F0001"), QDate(2004, 5, 10));
        guardarFactura(QStringLiteral("050010000101"), QStringLiteral("F0002"), QDate(2004, 7, 1));
        guardarPaciente(kRemisionIps);
    }
};

TEST_P(MedicamentosIps, LineasDelArchivo)
{
    revisarArchivo(kCheckRipsAM, kAmIps, kRemisionIps,
                   {
                       {1, true, {}},
                       {2, false, {"Requiere Valor en el campo 'Medicamento'"}},
                       {3, true, {}},
                       {4, false, {"No se reconoce Medicamento '12345'"}},
                       // Type 2: any code, the four descriptions required.
                       {5, true, {}},
                       {6, false, {"Valor del Campo 'Concentración Medicamento' Es Requerido"}},
                       {7, false, {"Código 'Tipo Medicamento' No Permitido (1..2)"}},
                       {8,
                        false,
                        {"Campo Excede su Tamaño 'Código de Medicamento'",
                         "Formato Campo 'Número de unidades' No es numérico"}},
                       {9,
                        false,
                        {"Longitud del campo 'Nombre Genérico Medicamento' No permitida",
                         "Campo Excede su Tamaño 'Número de unidades'"}},
                       {10, false, {"Número de campos menor al esperado"}},
                   });
}

// A translated code replaces the written one in the value, the key and the context. Only
// original() still gives 12345, the text of the line.
TEST_P(MedicamentosIps, CodigoAntiguoSeTraduce)
{
    const ResultadoRegistro r = revisar(kCheckRipsAM, linea(kAmIps, 3), 3, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(ctx->CodMedicamento, QStringLiteral("19812345"));
    EXPECT_EQ(r.valor(6), QStringLiteral("19812345"));
    EXPECT_EQ(r.original(6), QStringLiteral("12345"));
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
                           "Num_Documento=1020304050", "Cod_Medicamento=19812345", "Tipo_Medicamento=1"}));
    EXPECT_EQ(r.clave.last().tipo, TipoTermino::Numero);
}

TEST_P(MedicamentosIps, ClaveDelTipoDos)
{
    const ResultadoRegistro r = revisar(kCheckRipsAM, linea(kAmIps, 5), 5, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(ctx->CodMedicamento, QStringLiteral("XYZ-99"));
    // mid(4) skips provider, invoice and the two document terms. Type 2 adds the generic name to
    // the key, which type 1 does not.
    EXPECT_EQ(claveComoTexto(r).mid(4),
              (QStringList{"Cod_Medicamento=XYZ-99", "Tipo_Medicamento=2", "Nombre_Generico=ACETAMINOFEN"}));
    // Without a code the key has none.
    const ResultadoRegistro s = revisar(kCheckRipsAM, linea(kAmIps, 9), 9, kRemisionIps);
    EXPECT_FALSE(claveComoTexto(s).join(u' ').contains(QLatin1String("Cod_Medicamento")));
}

TEST_P(MedicamentosIps, CuentaElCodigoVacioEnElTipo)
{
    revisar(kCheckRipsAM, linea(kAmIps, 2), 2, kRemisionIps);
    revisar(kCheckRipsAM, linea(kAmIps, 7), 7, kRemisionIps);
    EXPECT_EQ(ctx->calidad.nulos(51), 1);
    EXPECT_EQ(ctx->calidad.invalidos(51), 1);
    EXPECT_EQ(ctx->calidad.nulos(50), 0);
}

TEST_P(MedicamentosIps, ContratadoRechazaOtroMedicamentoDelMismoPaciente)
{
    // Here the conflict is with the same patient: CC-1020304050 already has a medicine on F0001.
    // The stay check, by contrast, is tested with an invoice held by another person.
    guardarDetalle("Rips_Medicamentos", QStringLiteral("F0001"), QStringLiteral("CC"),
                   QStringLiteral("1020304050"), QDate(2004, 5, 10));
    ParametrosCarga p;
    p.TipoCargue = 3;
    p.TipoRipsCargue = QStringLiteral("C");
    nuevoContexto(p);
    const ResultadoRegistro r = revisar(kCheckRipsAM, linea(kAmIps, 1), 1, kRemisionIps);
    ASSERT_EQ(r.mensajes.size(), 1);
    // The position and the number in the text are separate things: the message sits at field 4 and
    // its text says (3).
    EXPECT_EQ(r.mensajes.at(0).posicion, 4);
    EXPECT_EQ(
        r.mensajes.at(0).texto,
        QStringLiteral("(3) La Factura se encuentra asociada al Afiliado identinticado con : CC-1020304050"));
    // Another invoice of the patient is free.
    EXPECT_TRUE(revisar(kCheckRipsAM,
                        linea(kAmIps, 4).replace(QStringLiteral(",12345,"), QStringLiteral(",19812345,")), 4,
                        kRemisionIps)
                    .aceptado);
}

NORVANE_EN_AMBOS_MOTORES(MedicamentosIps);

class MedicamentosEas : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        conjunto(QStringLiteral("EPS001"));
        guardarPaciente(kRemisionEas);
    }
};

TEST_P(MedicamentosEas, LineasDelArchivo)
{
    revisarArchivo(kCheckRipsAMEAS, kAmEas, kRemisionEas,
                   {
                       {1, true, {}},
                       // 15 fields: no medicine code, which the check does not read.
                       {2, true, {}},
                       {3, false, {"Valor del Campo 'Nombre Genérico' Es Requerido"}},
                       {4,
                        false,
                        {"Formato Campo 'Edad' No es numérico", "Código 'Medida de Edad' No Permitido (1..3)",
                         "Valor del Campo 'Forma Farmacéutica' Es Requerido"}},
                       {5, true, {}},
                       {6, false, {"Número de campos menor al esperado"}},
                   });
}

TEST_P(MedicamentosEas, ClaveYCampos)
{
    const ResultadoRegistro r = revisar(kCheckRipsAMEAS, linea(kAmEas, 1), 1, kRemisionEas);
    ASSERT_TRUE(r.aceptado);
    // Generic name and pharmaceutical form stand in the key where the provider layout has medicine
    // code and type.
    EXPECT_EQ(claveComoTexto(r), (QStringList{"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001",
                                              "Tipo_Documento=CC", "Num_Documento=1020304050",
                                              "Nombre_Generico=ACETAMINOFEN", "Forma_Farmaceutica=TABLETA"}));
    EXPECT_EQ(r.valor(15), QStringLiteral("5000"));
    EXPECT_EQ(r.camposEnLinea(), 16);
    // The context keeps its empty code, as this check never sets it.
    EXPECT_EQ(ctx->CodMedicamento, QString());
}

NORVANE_EN_AMBOS_MOTORES(MedicamentosEas);

} // namespace
