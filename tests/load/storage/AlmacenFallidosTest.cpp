/*
 * Checks what the store keeps of records that failed their checks: a row in a table ending in _CM,
 * with the fields as they were read and the messages in its last column. fallido() builds a
 * refused record from a raw line, guardar() sends it through the store, and filas() or contar()
 * read the database back. The wording for surplus fields is checked on AlmacenFallidos::errores()
 * alone, without a database.
 */
#include "PruebaAlmacen.h"

#include "load/storage/AlmacenFallidos.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ColumnasAlmacen.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

constexpr Estructura IPS = Estructura::IPS;

// The messages get the numbers 1, 2, 3 from their place in the list, so these numbers do not point
// at the fields that failed.
ResultadoRegistro fallido(TipoArchivo tipo, int campos, const QString &linea, const QStringList &mensajes)
{
    ResultadoRegistro r = resultadoDe(tipo, IPS, campos, linea);
    r.aceptado = false;
    for (int i = 0; i < mensajes.size(); ++i)
        r.mensajes.append(MensajeCampo{i + 1, mensajes[i]});
    return r;
}

class Fallidos : public PruebaAlmacen
{
protected:
    // Gives back whether the record was kept. Load type 3 is the default because it is one that
    // keeps failed records; the refusal cases pass another type or a record that is not kept.
    bool guardar(const ResultadoRegistro &r, int tipoCargue = 3)
    {
        return unRegistro(contexto(parametros(tipoCargue, u"C"_qs)),
                          [&](AlmacenRegistros &a) { return a.AdicionaNoAceptados(r); });
    }
};

// A short consultation keeps its fields as read, filled with empty texts.
TEST_P(Fallidos, ConsultaCortaSeLlenaConVacios)
{
    // Three of 17 fields are given. The spaces around the second must go, while the quote inside
    // the third must reach the database unchanged.
    ASSERT_TRUE(guardar(fallido(TipoArchivo::AC, 17, u"F0001, 0500100001 ,C'C"_qs,
                                {u"Número de campos menor al esperado"_qs, u"Otro"_qs})));
    const QList<QStringList> f = filas(u"Rips_Consulta_CM"_qs);
    ASSERT_EQ(f.size(), 1);
    QStringList esperada = {u"remision="_qs + kRemIps, u"origen_rips=I"_qs, u"cod_eas=NULL"_qs,
                            u"num_factura=F0001"_qs, u"cod_ips=0500100001"_qs, u"tipo_documento=C'C"_qs};
    // The 14 fields the line lacks, 3 + 14 = 17, are expected as empty text and not as NULL;
    // cod_eas, which this layout does not have, is NULL.
    for (const char *c : {"num_documento", "fecha_consulta", "num_autorizacion", "cod_consulta",
                          "finalidad_consulta", "causa_externa", "cod_dx_principal", "cod_dx_relacionado1",
                          "cod_dx_relacionado2", "cod_dx_relacionado3", "tipo_dx_principal", "valor_consulta",
                          "valor_copago", "neto_pagar"})
        esperada << QString::fromLatin1(c) + u'=';
    const QStringList fila = f.at(0);
    EXPECT_EQ(fila.mid(0, esperada.size()), esperada);
    // The list above covers positions 0 to 19. Position 20 is passed over and the system columns
    // are checked from 21 on.
    EXPECT_EQ(fila.at(21), u"cod_usuario=ADMIN"_qs);
    EXPECT_EQ(fila.at(22), u"aceptado=0"_qs);
    EXPECT_EQ(fila.at(23), u"tipo_rips=C"_qs);
    EXPECT_EQ(fila.at(24), u"fecha_factura=2008-03-01"_qs);
    EXPECT_EQ(fila.at(25), u"errores_registro=Número de campos menor al esperado@@Otro"_qs);
}

// What the writer adds to the record's messages for surplus fields.
TEST(MensajesFallidos, CamposDeMas)
{
    struct Caso
    {
        TipoArchivo tipo;
        int campos;
        int enLinea;
        QStringList mensajes;
        QString errores;
    };
    const QString excede = u"&&Número de campos excede el esperado "_qs;
    const QString am = u"Error de Estructura, Numero de Campos mayor al esperado"_qs;
    // The general note comes once however many fields are left over (20 against 17 gives one), but
    // medicines get one note per surplus field: 16 against 14 gives two, joined by &&. The general
    // text brings its own leading &&, so it starts with it even when there are no messages before
    // it.
    const QList<Caso> casos = {
        {TipoArchivo::AF, 17, 17, {u"A"_qs}, u"A"_qs},
        {TipoArchivo::AF, 17, 20, {}, excede},
        {TipoArchivo::AF, 17, 18, {u"A"_qs, u"B"_qs}, u"A@@B"_qs + excede},
        {TipoArchivo::AM, 14, 16, {}, am + u"&&"_qs + am},
        {TipoArchivo::AM, 14, 16, {u"A"_qs}, u"A&&"_qs + am + u"&&"_qs + am},
        {TipoArchivo::US, 14, 15, {u"A"_qs}, u"A"_qs + excede},
    };
    for (const Caso &c : casos) {
        QStringList campos;
        for (int i = 1; i <= c.enLinea; ++i)
            campos << QString::number(i);
        ResultadoRegistro r = fallido(c.tipo, c.campos, campos.join(u','), c.mensajes);
        EXPECT_EQ(AlmacenFallidos::errores(r, c.campos), c.errores);
    }
}

// A line with more fields than its layout keeps the layout's fields.
TEST_P(Fallidos, FacturaConCamposDeMas)
{
    QStringList campos;
    for (int i = 1; i <= 20; ++i)
        campos << u"v"_qs + QString::number(i);
    ASSERT_TRUE(guardar(fallido(TipoArchivo::AF, 17, campos.join(u','), {})));
    const QStringList fila = filas(u"Rips_Servicios_Facturados_CM"_qs).value(0);
    ASSERT_EQ(fila.size(), 25);
    // Two columns come before the first field, so v1 is at 2 and v17 at 2 + 16 = 18; v18 to v20
    // are dropped and leave only the note.
    EXPECT_EQ(fila.at(2), u"cod_ips=v1"_qs);
    EXPECT_EQ(fila.at(18), u"neto_pagar_contratante=v17"_qs);
    EXPECT_EQ(fila.at(24), u"errores_registro=&&Número de campos excede el esperado "_qs);
}

// The medicine twin keeps the raw code and has no age columns.
TEST_P(Fallidos, MedicamentoGuardaElCodigoLeido)
{
    ResultadoRegistro r = fallido(TipoArchivo::AM, 14,
                                  u"F1,IPS1,CC,1,AUT,12345,1,ACETAMINOFEN,TAB,500,MG,20,150,3000"_qs, {u"X"_qs});
    // Field 6 now holds 19812345 in place of 12345, as for an accepted medicine; the failed row
    // must still show 12345.
    r.reescribir(6, u"19812345"_qs);
    ASSERT_TRUE(guardar(r));
    const QStringList fila = filas(u"Rips_Medicamentos_CM"_qs).value(0);
    EXPECT_EQ(fila.at(7), u"num_autorizacion=AUT"_qs);
    EXPECT_EQ(fila.at(8), u"cod_medicamento=12345"_qs);
}

// Only contracted loads keep failed records, and only of the provider layout.
TEST_P(Fallidos, SoloCargasContratadas)
{
    const QString linea = u"F1,IPS1,CC,1,16/03/2008"_qs;
    // The line has five fields, too few for any of these types, yet the AT record below is kept
    // with it; so the refusals come from the load type, the file type or the layout, not from the
    // length.
    EXPECT_FALSE(guardar(fallido(TipoArchivo::AC, 17, linea, {}), 1));
    EXPECT_FALSE(guardar(fallido(TipoArchivo::AN, 14, linea, {}), 3));
    EXPECT_FALSE(guardar(fallido(TipoArchivo::AD, 6, linea, {}), 3));
    ResultadoRegistro eas = fallido(TipoArchivo::AC, 17, linea, {});
    eas.estructura = Estructura::EAS;
    EXPECT_FALSE(guardar(eas, 4));
    EXPECT_TRUE(guardar(fallido(TipoArchivo::AT, 11, linea, {}), 4));
    EXPECT_EQ(contar(u"Rips_Consulta_CM"_qs), 0);
    EXPECT_EQ(contar(u"Rips_Otros_Servicios_CM"_qs), 1);
}

NORVANE_EN_AMBOS_MOTORES(Fallidos);

} // namespace
