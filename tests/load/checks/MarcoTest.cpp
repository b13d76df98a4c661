// The record-check frame on a small table of four required fields: how a
// line is cut, when it is short, what counts as empty or invalid.

#include "ContextoPrueba.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/checks/LectorCampos.h"
#include "load/checks/ReglasValidadores.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// A required text of at most 20 characters; the other arguments keep their defaults. The label is
// the name that the "Es Requerido" message quotes.
constexpr ArgumentosRegla requerido(QStringView etiqueta)
{
    ArgumentosRegla a;
    a.longitud = 20;
    a.etiqueta = etiqueta;
    return a;
}

// Four required texts of the AD file type (quality variables 16, 17, 77, 49).
const ReglaCampo kReglas[] = {
    {.posicion = 1, .columna = "A", .validar = regla::texto, .args = requerido(u"A"), .clave = {{{.columna = "A"}}}},
    {.posicion = 2, .columna = "B", .validar = regla::texto, .args = requerido(u"B")},
    {.posicion = 3, .columna = "C", .validar = regla::texto, .args = requerido(u"C")},
    {.posicion = 4, .columna = "D", .validar = regla::texto, .args = requerido(u"D"), .clave = {{{.columna = "D"}}}},
};
// Both tables share the same rules and file type and differ only in the structure, so any
// difference in outcome between them comes from the frame and not from the fields.
const TablaCampos kIps{TipoArchivo::AD, Estructura::IPS, 4, kReglas};
const TablaCampos kEas{TipoArchivo::AD, Estructura::EAS, 4, kReglas};

// Turns each message into "position:text", so a case can compare place and wording together.
QStringList mensajes(const ResultadoRegistro &r)
{
    QStringList l;
    for (const MensajeCampo &m : r.mensajes)
        l << QString::number(m.posicion) + u':' + m.texto;
    return l;
}

// A short line is reported at the last position of the table, 4, however many fields are missing:
// "a,b" and an empty line give this same text.
const QString kCorto = QStringLiteral("4:Número de campos menor al esperado");

QString requeridoMsg(const char *c)
{
    return QStringLiteral("Valor del Campo '") + QLatin1String(c) + QStringLiteral("' Es Requerido");
}

// Each case gives the full list of messages expected, and a record is accepted exactly when that
// list is empty. "a,b,c," is not short, because the closing comma opens a fourth field, which is
// then empty.
TEST(MarcoRegistro, CorteDeLaLinea)
{
    struct Caso
    {
        const char *linea;
        const TablaCampos *tabla;
        QStringList esperados;
    };
    const QList<Caso> casos = {
        {"a, b ,c,d", &kIps, {}},
        {"a,b,c,d,e,f", &kIps, {}},                        // surplus fields are not read
        {"", &kIps, {kCorto}},                             // an empty line: one message
        {"a,b", &kIps, {kCorto}},                          // short by two
        {"a,b,cc", &kIps, {QStringLiteral("4:") + requeridoMsg("D")}}, // short by one: field 4 empty
        {"a,b,c", &kIps, {kCorto}},                        // one-character last field: short
        {"a,b,c,", &kIps, {QStringLiteral("4:") + requeridoMsg("D")}},
        {"a,b,cc", &kEas, {kCorto}},                       // the administrator frame is strict
        {"a,,c,d", &kEas, {QStringLiteral("2:") + requeridoMsg("B")}},
        {"a,b,c,d,e", &kEas, {}},
    };
    for (const Caso &c : casos) {
        ContextoPrueba p;
        const ResultadoRegistro r = CheckRips(*p.ctx, *c.tabla, QString::fromLatin1(c.linea), 1, QStringLiteral("R"));
        EXPECT_EQ(mensajes(r), c.esperados) << c.linea;
        EXPECT_EQ(r.aceptado, c.esperados.isEmpty()) << c.linea;
    }
}

// Values are trimmed at the ends but keep inner blanks ("d d"). The surplus fifth field counts in
// camposEnLinea() and is left out of valores(). The key holds the two fields whose rules declare
// one, A and D, and the context keeps the line number and the raw, untrimmed line.
TEST(MarcoRegistro, ValoresYClaveDelRegistro)
{
    ContextoPrueba p;
    const ResultadoRegistro r = CheckRips(*p.ctx, kIps, QStringLiteral(" a , b,c,d d ,e"), 7, QStringLiteral("R"));
    EXPECT_EQ(r.valores(), (QStringList{"a", "b", "c", "d d"}));
    EXPECT_EQ(r.camposEnLinea(), 5);
    ASSERT_EQ(r.clave.size(), 2);
    EXPECT_EQ(r.clave.at(1).valor, QStringLiteral("d d"));
    EXPECT_EQ(p.ctx->NumRegistro, 7);
    EXPECT_EQ(p.ctx->RegistroActual, QStringLiteral(" a , b,c,d d ,e"));
}

// A position indexes the AD variable list, 1, 16, 17, 77, 49 and so on, counted from zero: field 1
// is variable 16 and field 4 is 49. An empty field counts as empty and not also as invalid.
TEST(MarcoRegistro, ConteoDeVaciosEInvalidos)
{
    ContextoPrueba p;
    CheckRips(*p.ctx, kIps, QStringLiteral(",b,c,d"), 1, QStringLiteral("R")); // empty A: empty (16)
    CheckRips(*p.ctx, kIps, QStringLiteral("a,b"), 2, QStringLiteral("R"));    // short: invalid at 4 (49)
    CheckRips(*p.ctx, kEas, QStringLiteral(",b,c,d"), 3, QStringLiteral("R")); // administrator: nothing
    const ContadoresCalidad &c = p.ctx->calidad;
    // Still 1 although the third line has an empty A as well, since the administrator structure
    // feeds no quality counters. That line is rejected all the same, which makes 3 rejections.
    EXPECT_EQ(c.nulos(16), 1);
    EXPECT_EQ(c.invalidos(16), 0);
    EXPECT_EQ(c.invalidos(49), 1);
    EXPECT_EQ(p.monitor.contador(MonitorProceso::Rechazados), 3);

    // A variant that counts nothing.
    ContextoPrueba v(ParametrosCarga{}, LoadVariant::SoloValidar());
    CheckRips(*v.ctx, kIps, QStringLiteral(",b,c,d"), 1, QStringLiteral("R"));
    EXPECT_EQ(v.ctx->calidad.nulos(16), 0);
}

// An empty field between commas and a read past the end both return an empty string, so a caller
// must ask alFinal() to tell them apart. Reading on after the end is allowed and keeps returning
// empty.
TEST(MarcoRegistro, LeerCampo)
{
    LectorCampos l(u"uno,  dos  ,,cuatro");
    EXPECT_EQ(l.LeerCampo(), QStringLiteral("uno"));
    EXPECT_EQ(l.LeerCampo(), QStringLiteral("dos"));
    EXPECT_EQ(l.LeerCampo(), QString());
    EXPECT_FALSE(l.alFinal());
    EXPECT_EQ(l.LeerCampo(), QStringLiteral("cuatro"));
    EXPECT_TRUE(l.alFinal());
    EXPECT_EQ(l.LeerCampo(), QString());
    EXPECT_EQ(l.LeerCampo(), QString());
}

} // namespace
