/*
 * Runs lines of consultation fixture files through CheckRips and compares verdict, messages, key
 * terms and quality counters with what each line should give. A ContextoPrueba supplies an
 * in-memory store, a monitor and a capture of rejections, so invoices and patients exist only if a
 * test puts them there. One fixture is set up for a provider's file and the other for an
 * administrator's, each with its own field table. Rejections, counters and monitor totals build up
 * over successive checks in the same context, which some tests rely on and others clear.
 */
#include "ContextoPrueba.h"
#include "Fixtures.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Each remission is the sender's code followed by six digits that also appear in the fixture's
// file name: 050010000101 with 000123, and EPS001 with 000457.
const QString kRemIps = QStringLiteral("050010000101000123");
const QString kRemEas = QStringLiteral("EPS001000457");

// The messages must be listed in the order the check reports them, since the lists are compared
// whole; an accepted line has none.
struct CasoLinea
{
    int linea; // 1-based line of the fixture
    bool aceptado;
    QStringList mensajes;
};

// Keeps the terms in their original order, so comparing the list also checks the order of the key.
QStringList claveComoTexto(const ResultadoRegistro &r)
{
    QStringList l;
    for (const TerminoClave &t : r.clave)
        l << QString(t.columna) + u'=' + t.valor;
    return l;
}

class ConsultasIps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.almacen->facturas.insert(QStringLiteral("F0001|050010000101"));
        p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("1020304050"), kRemIps, 30, 1,
                                  QStringLiteral("F"));
        lineas = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt"));
        // A fatal failure in SetUp keeps the test body from running, so the indexing in revisar is
        // never reached with a file of the wrong length.
        ASSERT_EQ(lineas.size(), 10);
    }
    // Takes the line number as counted in the file, from 1, and passes it on as the record number.
    ResultadoRegistro revisar(int n) { return CheckRips(*p.ctx, kCheckRipsAC, lineas.at(n - 1), n, kRemIps); }

    ContextoPrueba p;
    QStringList lineas;
};

TEST_F(ConsultasIps, LineasDelArchivoDePrueba)
{
    const QList<CasoLinea> casos = {
        {1, true, {}},
        {2, false, {QStringLiteral("Código del prestador '0500100001' No Reconocido")}},
        {3, false, {QStringLiteral("Factura No Encontrada en 'Servicios Facturados'")}},
        {4,
         false,
         {QStringLiteral("Paciente No Registrado en Base de Datos"),
          QStringLiteral("Imposible Validar Sexo, Edad en Dx. [Principal] Usuario No Registrado "),
          QStringLiteral("Imposible Validar Sexo, Edad en Dx. [Relacionado 1] Usuario No Registrado ")}},
        {5, true, {}},
        {6, false, {QStringLiteral("Número de campos menor al esperado")}},
        {7,
         false,
         {QStringLiteral("Longitud inválida en campo 'Número de Autorización'"),
          QStringLiteral("Código 'Tipo Diagnostico' No Permitido (1..3)"),
          QStringLiteral("Se requiere Valor en campo 'Valor Consulta'")}},
        {8, false, {QStringLiteral("El tipo de sexo no corresponde al diagnóstico N40X")}},
        {9,
         false,
         {QStringLiteral("Valor inválido en el campo 'Tipo de Documento'"),
          QStringLiteral("Paciente No Registrado en Base de Datos"),
          QStringLiteral("Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha Consulta'"),
          QStringLiteral("Código Consulta '999999' No Reconocido"),
          QStringLiteral("Valor inválido en el campo 'Finalidad de la Consulta'"),
          QStringLiteral("Campo 'Causa Externa' Requerido"),
          QStringLiteral("No se reconoce Diagnostico CIE9 «J069»"),
          QStringLiteral("Campo Excede su Tamaño 'Tipo Diagnostico'"),
          QStringLiteral("Valor campo 'Valor Consulta' debe ser numérico"),
          QStringLiteral("Valor en el campo 'Valor Cuota Moderadora' debe ser positivo"),
          QStringLiteral("Se requiere Valor en campo diferente de 0. 'Valor Neto a Pagar'")}},
        {10, false, {QStringLiteral("Número de campos menor al esperado")}},
    };
    for (const CasoLinea &c : casos) {
        // Captured rejections pile up from one check to the next, so they are emptied to leave
        // only those of this line. The monitor's counter is left alone, because its total is
        // checked after the loop.
        p.rechazos.filas.clear();
        const ResultadoRegistro r = revisar(c.linea);
        EXPECT_EQ(r.aceptado, c.aceptado) << "línea " << c.linea;
        EXPECT_EQ(p.rechazos.mensajes(), c.mensajes) << "línea " << c.linea;
        // The same messages joined with @@ into one text; an accepted line gives an empty one.
        EXPECT_EQ(r.ErroresRegistro(), c.mensajes.join(QStringLiteral("@@"))) << "línea " << c.linea;
    }
    // One rejected-records count per failed line, not per message.
    EXPECT_EQ(p.monitor.contador(MonitorProceso::Rechazados), 8);
}

TEST_F(ConsultasIps, ClaveYValoresDelRegistroAceptado)
{
    const ResultadoRegistro r = revisar(1);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
                           "Num_Documento=1020304050", "Fecha_Consulta=16/03/2008", "Cod_Consulta=890201"}));
    // The date term carries its own type, so it can be told apart from plain text even though its
    // value is held as 16/03/2008.
    EXPECT_EQ(r.clave.at(4).tipo, TipoTermino::Fecha);
    EXPECT_EQ(r.remision, kRemIps);
    EXPECT_EQ(r.valores().size(), 17);
    // Positions passed to valor count from 1, so 17 is the last of the 17 fields.
    EXPECT_EQ(r.valor(17), QStringLiteral("25000"));
    EXPECT_EQ(r.camposEnLinea(), 17);
}

TEST_F(ConsultasIps, DocumentoConGuionesYCodigoDeCincoCifras)
{
    const ResultadoRegistro r = revisar(8);
    EXPECT_EQ(r.valor(4), QStringLiteral("1020304050"));
    EXPECT_EQ(r.original(4), QStringLiteral("1020-304050"));
    const QStringList clave = claveComoTexto(r);
    EXPECT_TRUE(clave.contains(QStringLiteral("Num_Documento=1020304050")));
    EXPECT_TRUE(clave.contains(QStringLiteral("Cod_Consulta=001234")));
}

TEST_F(ConsultasIps, PrestadorRechazadoDejaLaFacturaFueraDeLaClave)
{
    const ResultadoRegistro r = revisar(2);
    EXPECT_FALSE(claveComoTexto(r).join(u' ').contains(QLatin1String("Num_Factura")));
    EXPECT_EQ(r.valor(2), QString()); // not registered: nothing to store
}

TEST_F(ConsultasIps, CuentaVaciosEInvalidosPorVariable)
{
    revisar(7);  // authorisation (19) invalid, diagnosis type (27) invalid, value (28) empty
    revisar(9);  // external cause (22) empty and failing: empty only
    revisar(10); // short line: invalid value of field 17 (29)
    revisar(1);  // accepted; its empty authorisation still counts as empty
    const ContadoresCalidad &c = p.ctx->calidad;
    EXPECT_EQ(c.invalidos(19), 1);
    EXPECT_EQ(c.nulos(19), 3);
    EXPECT_EQ(c.nulos(24), 0); // an empty optional diagnosis is not counted
    EXPECT_EQ(c.invalidos(27), 2);
    EXPECT_EQ(c.nulos(28), 1);
    EXPECT_EQ(c.invalidos(28), 1);
    EXPECT_EQ(c.nulos(22), 1);
    EXPECT_EQ(c.invalidos(22), 0);
    EXPECT_EQ(c.invalidos(29), 2);
}

TEST_F(ConsultasIps, ContratadoRechazaLaFacturaDeOtroAfiliado)
{
    ParametrosCarga params;
    params.TipoCargue = 3;
    params.TipoRipsCargue = QStringLiteral("C");
    // A context of its own is needed because the load parameters are given on construction. It
    // starts with an empty store, so the invoice and the patient are added again; without them
    // other messages would join the one expected here.
    ContextoPrueba c(params);
    c.almacen->facturas.insert(QStringLiteral("F0001|050010000101"));
    c.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("1020304050"), kRemIps, 30, 1, QStringLiteral("F"));
    // Links invoice F0001 to another person, TI 98, while the line names CC 1020304050. That
    // mismatch is the only reason for the rejection, and the message shows the linked document as
    // TI-98.
    c.almacen->asociadas.insert(QStringLiteral("1|F0001"), DocumentoAsociado{QStringLiteral("TI"), QStringLiteral("98")});
    const ResultadoRegistro r = CheckRips(*c.ctx, kCheckRipsAC, lineas.at(0), 1, kRemIps);
    EXPECT_FALSE(r.aceptado);
    ASSERT_EQ(r.mensajes.size(), 1);
    EXPECT_EQ(r.mensajes.at(0).posicion, 5);
    EXPECT_EQ(r.mensajes.at(0).texto,
              QStringLiteral("(1) La Factura se encuentra asociada al Afiliado identinticado con : TI-98"));
    // A general load makes no such test.
    EXPECT_TRUE(revisar(1).aceptado);
}

TEST_F(ConsultasIps, ConsolidadoTomaLaRemisionDelUltimoCampo)
{
    const QString rem = QStringLiteral("9999999999000001");
    p.ctx->MatrizControl.first().codigo = QStringLiteral("9999999999");
    // The patient is registered under the remission carried in the line's extra last field, not
    // under the one passed to CheckRips, because in a consolidated file the former is used for the
    // lookup and for the result.
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("1020304050"), QStringLiteral("050010000101000777"),
                              30, 1, QStringLiteral("F"));
    const QString base = lineas.at(0);
    ResultadoRegistro r = CheckRips(*p.ctx, kCheckRipsAC, base + QStringLiteral(",050010000101000777"), 1, rem);
    EXPECT_TRUE(r.aceptado) << r.ErroresRegistro().toStdString();
    EXPECT_EQ(r.remision, QStringLiteral("050010000101000777"));
    EXPECT_TRUE(r.consolidado);

    // Blanks only: the remission message, at the extra position. A missing
    // or one-character remission field: the record is short (and its
    // patient is looked up under whatever followed the last comma).
    const QList<QPair<QString, QString>> casos = {
        {base + QStringLiteral(",  "), kMsgRemisionConsolidado},
        {base, kMsgCamposMenor},
        {base + QStringLiteral(",7"), kMsgCamposMenor},
        {base + u',', kMsgCamposMenor},
    };
    // Only the last message is compared, since the failed patient lookup can put others before it.
    for (const auto &c : casos) {
        r = CheckRips(*p.ctx, kCheckRipsAC, c.first, 2, rem);
        ASSERT_FALSE(r.mensajes.isEmpty());
        EXPECT_EQ(r.mensajes.last().texto, c.second) << c.first.toStdString();
    }
}

TEST_F(ConsultasIps, FallaDeLaBaseRechazaElRegistroYSeRegistra)
{
    // Switched on after SetUp, so the store is complete and the failure alone causes the
    // rejection. The error has to come back as a message on the field being checked and also reach
    // the monitor, without an exception leaving CheckRips.
    p.almacen->fallar = true;
    const ResultadoRegistro r = revisar(1);
    EXPECT_FALSE(r.aceptado);
    ASSERT_FALSE(r.mensajes.isEmpty());
    EXPECT_EQ(r.mensajes.first().texto, QStringLiteral("Error de base de datos al validar el campo 'Cod_IPS'"));
    EXPECT_TRUE(p.monitor.textoPasos().startsWith(QLatin1String("\n      Error En Proceso: Error de base de datos")))
        << p.monitor.textoPasos().toStdString();
}

class ConsultasEas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.ctx->MatrizControl.first().codigo = QStringLiteral("EPS001");
        p.ctx->RipsIPS = false;
        p.ctx->RipsEAS = true;
        p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("1020304050"), kRemEas, 30, 1,
                                  QStringLiteral("F"));
        lineas = lineasFixture(QStringLiteral("consultas/AC000457_eas.txt"));
        ASSERT_EQ(lineas.size(), 3);
    }
    ContextoPrueba p;
    QStringList lineas;
};

TEST_F(ConsultasEas, LineasDelArchivoDePrueba)
{
    const QList<CasoLinea> casos = {
        {1, true, {}},
        {2, false, {QStringLiteral("Código Administradora Diferente al del Archivo de Control")}},
        {3, false, {QStringLiteral("Número de campos menor al esperado")}},
    };
    for (const CasoLinea &c : casos) {
        // Uses the administrator's field table, and reads the messages from the result itself
        // instead of the captured rejections.
        const ResultadoRegistro r = CheckRips(*p.ctx, kCheckRipsACEAS, lineas.at(c.linea - 1), c.linea, kRemEas);
        EXPECT_EQ(r.aceptado, c.aceptado) << "línea " << c.linea;
        QStringList m;
        for (const MensajeCampo &x : r.mensajes)
            m << x.texto;
        EXPECT_EQ(m, c.mensajes) << "línea " << c.linea;
    }
    const ResultadoRegistro r = CheckRips(*p.ctx, kCheckRipsACEAS, lineas.at(0), 1, kRemEas);
    // This key has eight terms against six for a provider: the administrator's code comes first
    // and the principal diagnosis last.
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
                           "Num_Documento=1020304050", "Fecha_Consulta=16/03/2008", "Cod_Consulta=890201",
                           "Cod_Dx_Principal=J069"}));
    // The administrator layout counts nothing.
    EXPECT_EQ(p.ctx->calidad.invalidos(29), 0);
    EXPECT_EQ(p.ctx->calidad.nulos(24), 0);
}

} // namespace
