/*
 * Checks the hospital stay records in both layouts, kCheckRipsAH for providers and kCheckRipsAHEAS
 * for administrators. The check compares each line with stored data, so SetUp first stores the
 * patient under the remission the lines are checked with, and for the provider layout also the
 * invoice. The tests then compare messages, key terms and quality counters. The layouts differ in
 * what they look up and when they judge the cause of death, so each has its own fixture class and
 * expectations.
 */
#include "BaseChequeos.h"

#include "load/checks/Chequeos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kAhIps = QStringLiteral("checks/ips/AH.txt");
const QString kAhEas = QStringLiteral("checks/eas/AH.txt");

const QString kInconsistencia = QStringLiteral("Inconsistencia Fecha Egreso Con Ingreso");

class HospitalizacionIps : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        guardarFactura(QStringLiteral("050010000101"), QStringLiteral("F0001"), QDate(2004, 5, 10));
        guardarPaciente(kRemisionIps);
    }
};

TEST_P(HospitalizacionIps, LineasDelArchivo)
{
    revisarArchivo(
        kCheckRipsAH, kAhIps, kRemisionIps,
        {
            {1, true, {}},
            {2, false, {"Hora Ingreso mayor a Hora Egreso"}},
            {3, false, {"Fecha Egreso menor que Fecha Ingreso"}},
            // An invalid entry date: its own message, then the discharge date and time.
            {4, false, {"Valor en el campo Fecha Ingreso No Válido", kInconsistencia, kInconsistencia}},
            // Alive: the cause of death is not looked at.
            {5, true, {}},
            {6, false, {"Requiere Valor en campo Diagnóstico 'causa de muerte'"}},
            {7, true, {}},
            {8,
             false,
             {"Formato del campo 'Hora Ingreso' No Válido", "Valor en el campo 'Hora Salida' No Válido"}},
            {9,
             false,
             {"Código 'Via de Ingreso' No Permitido (1..4)", "Código 'Estado Salida' No Permitido (1..2)"}},
            {10,
             false,
             {"Paciente No Registrado en Base de Datos",
              "Imposible Validar Sexo, Edad en Dx. [Ppal Ingreso] Usuario No Registrado ",
              "Imposible Validar Sexo, Edad en Dx. [Ppal Egreso] Usuario No Registrado "}},
            // A stay of 2002: the older coding.
            {11, false, {"No se reconoce Diagnostico CIE9 «J189»"}},
            {12,
             false,
             {"Longitud inválida en campo 'Número de Autorización'",
              "Valor inválido en el campo 'Causa Externa'",
              "El tipo de sexo no corresponde al diagnóstico N40X"}},
            {13, false, {"Número de campos menor al esperado"}},
        });
}

TEST_P(HospitalizacionIps, ClaveDelRegistroAceptado)
{
    const ResultadoRegistro r = revisar(kCheckRipsAH, linea(kAhIps, 1), 1, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
                           "Num_Documento=1020304050", "Fecha_Ingreso=10/05/2004"}));
    EXPECT_EQ(r.clave.last().tipo, TipoTermino::Fecha);
    // The record keeps all 19 fields, although only five of them make up the key.
    EXPECT_EQ(r.valores().size(), 19);
}

TEST_P(HospitalizacionIps, CausaDeMuerteIgnoradaNoSeCuenta)
{
    revisar(kCheckRipsAH, linea(kAhIps, 1), 1, kRemisionIps); // alive, empty cause
    revisar(kCheckRipsAH, linea(kAhIps, 6), 6, kRemisionIps); // died, empty cause
    // Both lines leave the cause of death empty, but the field is judged only for the patient who
    // died, so the count is 1 and not 2.
    EXPECT_EQ(ctx->calidad.nulos(43), 1);
    EXPECT_EQ(ctx->calidad.invalidos(43), 0);
    EXPECT_EQ(ctx->calidad.nulos(19), 2); // the empty authorisations
}

TEST_P(HospitalizacionIps, ContratadoRechazaLaFacturaDeOtroPaciente)
{
    guardarDetalle("Rips_Hospitalizacion", QStringLiteral("F0001"), QStringLiteral("TI"),
                   QStringLiteral("98"), QDate(2004, 5, 10));
    // A general load makes no such test.
    EXPECT_TRUE(revisar(kCheckRipsAH, linea(kAhIps, 1), 1, kRemisionIps).aceptado);

    ParametrosCarga p;
    p.TipoCargue = 3;
    p.TipoRipsCargue = QStringLiteral("C");
    // Only the load parameters change here. The invoice, patient and stay remain in the database,
    // so the same line now gives the ownership message.
    nuevoContexto(p);
    const ResultadoRegistro r = revisar(kCheckRipsAH, linea(kAhIps, 1), 1, kRemisionIps);
    ASSERT_EQ(r.mensajes.size(), 1);
    EXPECT_EQ(r.mensajes.at(0).posicion, 6);
    EXPECT_EQ(r.mensajes.at(0).texto,
              QStringLiteral("(6) La Factura se encuentra asociada al Afiliado identinticado con : TI-98"));
}

NORVANE_EN_AMBOS_MOTORES(HospitalizacionIps);

class HospitalizacionEas : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        conjunto(QStringLiteral("EPS001"));
        guardarPaciente(kRemisionEas);
    }
};

TEST_P(HospitalizacionEas, LineasDelArchivo)
{
    revisarArchivo(kCheckRipsAHEAS, kAhEas, kRemisionEas,
                   {
                       {1, true, {}},
                       // Another provider of the administrator, an invoice not stored.
                       {2, true, {}},
                       // The cause of death is always judged here.
                       {3, false, {"No se reconoce Diagnostico CIE10 «XXXX»"}},
                       {4, false, {"Requiere Valor en campo Diagnóstico 'Causa Muerte'"}},
                       {5, false, {"Hora Ingreso mayor a Hora Egreso"}},
                       {6, false, {"Código Administradora Diferente al del Archivo de Control"}},
                       {7, false, {"Número de campos menor al esperado"}},
                   });
    // The administrator layout counts no quality values, although several lines above were
    // rejected.
    EXPECT_EQ(ctx->calidad.nulos(19), 0);
    EXPECT_EQ(ctx->calidad.invalidos(45), 0);
}

TEST_P(HospitalizacionEas, ClaveDelRegistroAceptado)
{
    const ResultadoRegistro r = revisar(kCheckRipsAHEAS, linea(kAhEas, 1), 1, kRemisionEas);
    ASSERT_TRUE(r.aceptado);
    // The administrator code leads the key; the other five terms are those of the provider layout,
    // in the same order.
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
                           "Num_Documento=1020304050", "Fecha_Ingreso=10/05/2004"}));
    EXPECT_EQ(r.remision, kRemisionEas);
}

NORVANE_EN_AMBOS_MOTORES(HospitalizacionEas);

} // namespace
