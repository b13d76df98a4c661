// One table of cases per validator family: value, context, expected message
// and whether the value counts as empty.

#include "ContextoPrueba.h"

#include "load/checks/Validadores.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// A row holds the call itself and not its result, so nothing is validated until revisar() walks
// the list. Rows therefore run in list order, which matters where several of them write to the
// same output variable.
struct Caso
{
    const char *nombre;
    // std::function lets lambdas with different captures share one list. Those that capture by
    // reference stay valid because revisar() runs them before the test's locals go out of scope.
    std::function<Veredicto()> validar;
    QString mensaje;
    // Independent of the message: an empty authorization passes with the flag set, while an empty
    // provider code is refused with the flag clear. Rows that leave it out expect false.
    bool vacio = false;
};

// Uses EXPECT and not ASSERT, so one wrong row does not hide the ones after it, and the row's name
// identifies it in the output.
void revisar(const QList<Caso> &casos)
{
    for (const Caso &c : casos) {
        // Called once per row, so both checks look at the same verdict and output parameters are
        // written a single time.
        const Veredicto v = c.validar();
        // The comparison is exact: accents, quote styles, doubled spaces and trailing spaces all
        // count. QString() converts to an empty string, which is how a row says that no message is
        // expected.
        EXPECT_EQ(v.mensaje.toStdString(), c.mensaje.toStdString()) << c.nombre;
        EXPECT_EQ(v.vacio, c.vacio) << c.nombre;
    }
}

// The literals hold accented letters and angle quotes, so they must be read as UTF-8; fromLatin1
// would turn each such letter into two characters.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// The rows also fix which check answers first when a value breaks several rules. "12" is outside
// 1..5 and longer than one character, and ValidaRango reports the size. "abcd" is not a number and
// is longer than three characters, and ValidaNumerico reports the format.
TEST(Validadores, Genericos)
{
    const QString tu = QStringLiteral("Tipo Usuario");
    // With this column name an empty text passes when the last argument is 4 and is required when
    // it is 1.
    const QString aseg = QStringLiteral("Razon social o Nombre y Apellido Asegurador");
    // In ValidaRango the numbers are minimum, maximum and, last, the longest text allowed: "1.5"
    // fits three characters and lies within 1..5. With a minimum of 2 the value 1 is refused, and
    // the expected text still reads (1..5). ValidaNumerico takes one point but not two:
    // "1.500.000" has nine characters, which the limit of 9 allows, so its refusal is about the
    // format. Being optional does not excuse a wrong value, as "x" shows. An authorization number
    // may have 15 characters but not 16.
    revisar({
        {"rango 0", [&] { return ValidaRango(u"0", true, 1, 5, tu, 1); }, s("Código 'Tipo Usuario' No Permitido (1..5)")},
        {"rango largo", [&] { return ValidaRango(u"12", true, 1, 5, tu, 1); }, s("Campo Excede su Tamaño 'Tipo Usuario'")},
        {"rango letra", [&] { return ValidaRango(u"a", true, 1, 5, tu, 1); }, s("Valor Campo 'Tipo Usuario' debe ser numérico")},
        {"rango vacío", [&] { return ValidaRango(u"", true, 1, 5, tu, 1); }, s("Requiere Valor en el campo 'Tipo Usuario'"), true},
        {"rango opcional", [&] { return ValidaRango(u"", false, 1, 5, tu, 1); }, QString()},
        {"rango decimal", [&] { return ValidaRango(u"1.5", true, 1, 5, tu, 3); }, QString()},
        {"rango mínimo 2", [&] { return ValidaRango(u"1", true, 2, 5, tu, 1); }, s("Código 'Tipo Usuario' No Permitido (1..5)")},
        {"numérico letras", [] { return ValidaNumerico(u"abcd", true, u"Edad", 3); }, s("Formato Campo 'Edad' No es numérico")},
        {"numérico largo", [] { return ValidaNumerico(u"1234", true, u"Edad", 3); }, s("Campo Excede su Tamaño 'Edad'")},
        {"numérico negativo", [] { return ValidaNumerico(u"-5", true, u"Edad", 3); }, QString()},
        {"numérico opcional", [] { return ValidaNumerico(u"x", false, u"Edad", 3); }, s("Formato Campo 'Edad' No es numérico")},
        {"numérico vacío", [] { return ValidaNumerico(u"", true, u"Edad", 3); }, s("Requiere Valor en Campo 'Edad'"), true},
        {"miles", [] { return ValidaNumerico(u"1.500", false, u"Edad", 9); }, QString()},
        {"miles dos puntos", [] { return ValidaNumerico(u"1.500.000", false, u"Edad", 9); }, s("Formato Campo 'Edad' No es numérico")},
        {"texto asegurador 4", [&] { return ValidaTexto(u"", 30, aseg, 4); }, QString()},
        {"texto asegurador 1", [&] { return ValidaTexto(u"", 30, aseg, 1); }, s("Valor del Campo 'Razon social o Nombre y Apellido Asegurador' Es Requerido"), true},
        {"texto largo", [] { return ValidaTexto(u"abcd", 3, u"Nombre", 0); }, s("Longitud del campo 'Nombre' No permitida")},
        {"autorización 16", [] { return ValidaAutorizacion(u"1234567890123456"); }, s("Longitud inválida en campo 'Número de Autorización'")},
        {"autorización 15", [] { return ValidaAutorizacion(u"123456789012345"); }, QString()},
        {"autorización vacía", [] { return ValidaAutorizacion(u""); }, QString(), true},
    });
}

TEST(Validadores, FechasHorasYValores)
{
    // Stands in for the current date. The 15th is still accepted as an invoice date and the 16th
    // is refused, so today is the last day allowed.
    const QDate hoy(2008, 6, 15);
    const QString fc = QStringLiteral("Fecha Consulta");
    const QString hi = QStringLiteral("Hora Ingreso");
    // Dates are read day first, so "12/31/2005" fails on its month, while "31/02/2005" has a valid
    // month and fails as a value. The character given to ValidaFecha picks the comparison with the
    // last date: N sets death against birth, H sets discharge against admission, and 0 makes none,
    // so 09/06 passes beside a reference of 10/06. Equal dates pass. In ValidaHora, 08:00 is
    // refused against an admission at 09:00 when both dates are written 01/02/2005, but passes
    // when one is written 1/2/2005. Amounts allow 15 digits, and zero only where the field is
    // optional.
    revisar({
        {"factura vacía", [&] { return ValidaFechaFactura(hoy, u""); }, s("Formato de 'Fecha Factura' No Permitido"), true},
        {"factura larga", [&] { return ValidaFechaFactura(hoy, u"01/01/20051"); }, s("Campo Excede su Tamaño 'Fecha Factura'")},
        {"factura 31/02", [&] { return ValidaFechaFactura(hoy, u"31/02/2005"); }, s("Valor en el campo 'Fecha Factura' No Válido'")},
        {"factura mes", [&] { return ValidaFechaFactura(hoy, u"01/13/2005"); }, s("Mes del campo 'Fecha Factura' No Válido")},
        {"factura hoy", [&] { return ValidaFechaFactura(hoy, u"15/06/2008"); }, QString()},
        {"factura mañana", [&] { return ValidaFechaFactura(hoy, u"16/06/2008"); }, s("Fecha De Facturación mayor a la Fecha Actual")},
        {"inicio futuro", [&] { return ValidaFechaInicioFactura(hoy, u"16/06/2008"); }, s("Fecha De Inicio mayor a la Fecha Actual")},
        {"inicio valor", [&] { return ValidaFechaInicioFactura(hoy, u"aa/bb/cccc"); }, s("Valor en el campo 'Fecha Inicio' No Válido")},
        {"final futuro", [&] { return ValidaFechaFinFactura(hoy, u"16/06/2008", u"01/06/2008"); }, s("Fecha Final mayor a la Fecha Actual")},
        {"final sin inicio", [&] { return ValidaFechaFinFactura(hoy, u"10/06/2008", u"1/6/2008x"); }, s("Inconsistencia Fecha Final Con Inicial")},
        {"final antes", [&] { return ValidaFechaFinFactura(hoy, u"10/06/2008", u"11/06/2008"); }, s("Fecha De Inicio mayor a la Fecha Final")},
        {"final mismo día", [&] { return ValidaFechaFinFactura(hoy, u"10/06/2008", u"10/06/2008"); }, QString()},
        {"fecha vacía", [&] { return ValidaFecha(hoy, 0, u"", true, fc, u""); }, s("Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha Consulta'")},
        {"fecha corta", [&] { return ValidaFecha(hoy, 0, u"1/1/2005", true, fc, u""); }, s("Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha Consulta'")},
        {"fecha mes", [&] { return ValidaFecha(hoy, 0, u"01/13/2005", true, fc, u""); }, s("Mes del campo Fecha Consulta No Válido")},
        {"fecha mes primero", [&] { return ValidaFecha(hoy, 0, u"12/31/2005", true, fc, u""); }, s("Mes del campo Fecha Consulta No Válido")},
        {"fecha no es fecha", [&] { return ValidaFecha(hoy, 0, u"31/02/2005", true, fc, u""); }, s("Valor en el campo Fecha Consulta No Válido")},
        {"fecha futura", [&] { return ValidaFecha(hoy, 0, u"16/06/2008", true, fc, u""); }, s("Fecha Consulta mayor a la Fecha Actual")},
        {"muerte antes", [&] { return ValidaFecha(hoy, u'N', u"09/06/2008", false, u"Fecha Muerte", u"10/06/2008"); }, s("Fecha de Muerte menor que Fecha Nacimiento ")},
        {"muerte mismo día", [&] { return ValidaFecha(hoy, u'N', u"10/06/2008", false, u"Fecha Muerte", u"10/06/2008"); }, QString()},
        {"egreso sin ingreso", [&] { return ValidaFecha(hoy, u'H', u"10/06/2008", true, u"Fecha Egreso", u"xx"); }, s("Inconsistencia Fecha Egreso Con Ingreso")},
        {"sin clase", [&] { return ValidaFecha(hoy, 0, u"09/06/2008", true, fc, u"10/06/2008"); }, QString()},
        {"hora 7:30", [&] { return ValidaHora(0, u"7:30", true, hi, u"", u"", u""); }, s("Formato del campo 'Hora Ingreso' No Válido")},
        {"hora 25:00", [&] { return ValidaHora(0, u"25:00", true, hi, u"", u"", u""); }, s("Valor en el campo 'Hora Ingreso' No Válido")},
        {"hora larga", [&] { return ValidaHora(0, u"07:300", true, hi, u"", u"", u""); }, s("Campo Excede su Tamaño 'Hora Ingreso'")},
        {"hora vacía", [&] { return ValidaHora(0, u"", true, hi, u"", u"", u""); }, s("Requiere Valor en el campo 'Hora Ingreso'"), true},
        {"egreso antes", [&] { return ValidaHora(u'U', u"08:00", true, u"Hora Egreso", u"01/02/2005", u"01/02/2005", u"09:00"); }, s("Hora Ingreso mayor a Hora Egreso")},
        {"egreso otra escritura", [&] { return ValidaHora(u'U', u"08:00", true, u"Hora Egreso", u"01/02/2005", u"1/2/2005", u"09:00"); }, QString()},
        {"muerte hora sin nacimiento", [&] { return ValidaHora(u'N', u"08:00", false, u"Hora Muerte", u"01/02/2005", u"01/02/2005", u"x"); }, s("Inconsistencia Hora de Muerte con Hora Nacimiento ")},
        {"muerte antes de nacer", [&] { return ValidaHora(u'N', u"08:00", false, u"Hora Muerte", u"01/02/2005", u"01/02/2005", u"08:01"); }, s("Hora Nacimiento mayor a Hora Muerte")},
        {"valor cero req", [] { return ValidaValorFactura(u"0", u"Neto a Pagar", true); }, s("Se requiere Valor en campo diferente de 0. 'Neto a Pagar'")},
        {"valor cero opc", [] { return ValidaValorFactura(u"0", u"Copago", false); }, QString()},
        {"valor abc req", [] { return ValidaValorFactura(u"abc", u"Neto a Pagar", true); }, s("Valor campo 'Neto a Pagar' debe ser numérico")},
        {"valor abc opc", [] { return ValidaValorFactura(u"abc", u"Copago", false); }, s("Valor en el campo 'Copago' debe ser numérico")},
        {"valor negativo", [] { return ValidaValorFactura(u"-1", u"Neto a Pagar", true); }, s("Valor en el campo 'Neto a Pagar' debe ser positivo")},
        {"valor vacío", [] { return ValidaValorFactura(u"", u"Neto a Pagar", true); }, s("Se requiere Valor en campo 'Neto a Pagar'"), true},
        {"valor 15", [] { return ValidaValorFactura(u"123456789012345", u"Neto a Pagar", true); }, QString()},
        {"valor 16", [] { return ValidaValorFactura(u"1234567890123456", u"Neto a Pagar", true); }, s("Campo Excede su Tamaño 'Neto a Pagar'")},
        {"valor con miles", [] { return ValidaValorFactura(u"1.500.000", u"Neto a Pagar", true); }, s("Valor campo 'Neto a Pagar' debe ser numérico")},
    });
}

// Letter case is treated field by field: "cc", "eps001" and zone "u" are accepted, but sex "m" is
// not. NI depends on the file being loaded, refused in US and accepted in AF.
TEST(Validadores, PersonaYLugar)
{
    ContextoPrueba p;
    LoadContext &c = *p.ctx;
    // The one person on record: 30 years old, male, in shipment R1. "12-345" must reach this entry
    // once its dash is removed.
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("12345"), QStringLiteral("R1"), 30, 1, QStringLiteral("M"));
    // Filled by the "número con guion" row alone; the other ValidaNumId rows pass nullptr, so they
    // cannot overwrite it before the check at the end.
    QString limpio;
    // "1234567890123-56" has 16 characters with its dash and 15 digits without it. Without the
    // cross-check against registered people it is refused for its size; with the cross-check it
    // gets past the size and fails because nobody has that number. Department and municipality are
    // joined as written, without padding: "05" and "001" are recognised, while "5" and "001" give
    // 5001, which is not. An empty municipality passes if the department is empty too, and is
    // refused if a department is given; both cases set the empty flag.
    revisar({
        {"doc vacío", [&] { return ValidaDocumento(c, u"", TipoArchivo::US); }, s("No Contiene el Tipo de Documento"), true},
        {"doc largo", [&] { return ValidaDocumento(c, u"CCC", TipoArchivo::US); }, s("Campo Excede su Tamaño 'Tipo de Documento'")},
        {"doc minúsculas", [&] { return ValidaDocumento(c, u"cc", TipoArchivo::US); }, QString()},
        {"doc desconocido", [&] { return ValidaDocumento(c, u"XX", TipoArchivo::US); }, s("Valor inválido en el campo 'Tipo de Documento'")},
        {"NI en US", [&] { return ValidaDocumento(c, u"NI", TipoArchivo::US); }, s("Valor inválido en el campo 'Tipo de Documento'")},
        {"NI en AF", [&] { return ValidaDocumento(c, u"NI", TipoArchivo::AF); }, QString()},
        {"número con guion", [&] { return ValidaNumId(c, u"12-345", u"CC", u"R1", true, &limpio); }, QString()},
        {"número cero", [&] { return ValidaNumId(c, u"0-0", u"CC", u"R1", false, nullptr); }, s("Campo 'Número de Identificación' debe ser diferente de Cero")},
        {"número vacío", [&] { return ValidaNumId(c, u"", u"CC", u"R1", false, nullptr); }, s("Valor en Campo 'Número de Identificación' Requerido"), true},
        {"número 16", [&] { return ValidaNumId(c, u"1234567890123-56", u"CC", u"R1", false, nullptr); }, s("Campo Excede su Tamaño «Número de Documento»")},
        {"número 16 cruce", [&] { return ValidaNumId(c, u"1234567890123-56", u"CC", u"R1", true, nullptr); }, s("Paciente No Registrado en Base de Datos")},
        {"EAS largo", [&] { return ValidaCodEAS(c, u"EPS0011"); }, s("Campo Excede su Tamaño 'Código EAS'")},
        {"EAS vacío", [&] { return ValidaCodEAS(c, u""); }, s("Requiere Valor en el campo 'Código EAS'")},
        {"EAS desconocido", [&] { return ValidaCodEAS(c, u"EPS999"); }, s("No se reconoce Administradora 'EPS999'")},
        {"EAS conocido", [&] { return ValidaCodEAS(c, u"eps001"); }, QString()},
        {"sexo m", [] { return ValidaTipoSexo(u"m", true); }, s("Valor inválido en campo «Sexo» (M,F)")},
        {"sexo vacío", [] { return ValidaTipoSexo(u"", true); }, s("Se Requiere Campo 'Tipo Sexo'"), true},
        {"depto largo", [] { return ValidaDepto(u"055"); }, s("Campo Excede su Tamaño  'Cód. de Departamento'")},
        {"depto vacío", [] { return ValidaDepto(u""); }, QString(), true},
        {"mpio conocido", [&] { return ValidaMpio(c, u"001", u"05"); }, QString()},
        {"mpio 5-001", [&] { return ValidaMpio(c, u"001", u"5"); }, s("Código Depto-Municipio «5001» No Reconocido")},
        {"mpio vacío con depto", [&] { return ValidaMpio(c, u"", u"05"); }, s("Código Depto-Municipio «05» No Reconocido"), true},
        {"mpio vacío", [&] { return ValidaMpio(c, u"", u""); }, QString(), true},
        {"zona u", [] { return ValidaZona(u"u"); }, QString()},
        {"zona X", [] { return ValidaZona(u"X"); }, s("Valor campo 'Zona de residencia' No Permitido (U, R)")},
    });
    // Checked after revisar(), since the row that fills it runs inside that call.
    EXPECT_EQ(limpio, QStringLiteral("12345"));
}

TEST(Validadores, DocumentoContraEdad)
{
    ContextoPrueba antioquia;      // installation 05001
    ParametrosCarga bogota;
    // Tarjeta de Identidad at 23 years passes with this municipality and is refused with the
    // default one.
    bogota.MunicipioUso = QStringLiteral("25001");
    ContextoPrueba otra(bogota);
    ParametrosCarga validar;
    // With load type 0 the same document is refused at 18 already, with the message that speaks of
    // 23 years.
    validar.TipoCargue = 0;
    ContextoPrueba soloValidar(validar);
    struct C
    {
        // Not owned: the ContextoPrueba locals above hold the contexts and outlive the list.
        LoadContext *ctx;
        const char *tipo, *numero;
        int edad;
        // The unit travels as text here: 1 for years, 2 for months, 3 for days.
        const char *unidad;
        const char *mensaje;
    };
    // Pairs of rows mark where each rule turns, and the limit is not always the one a reader would
    // take from the message. CC passes from 18, CE fails at 18 and passes at 19, RC passes at 19
    // and fails at 20, PA passes at 18 and fails at 19. A CC number of ten digits passes and one
    // of eleven fails. "ABCD12345" fails on its fourth character, which must be a digit. The month
    // range is checked before the unit: a CC holder of 12 months gets the range message, one of 5
    // months the unit message. Zero years is refused, zero months is not.
    const QList<C> casos = {
        {antioquia.ctx.get(), "CC", "123456", 17, "1", "Usuario con Cedula de Ciudadania y menor de 18 Años."},
        {antioquia.ctx.get(), "CC", "123456", 18, "1", ""},
        {antioquia.ctx.get(), "CC", "123456", 5, "2", "El Usuario presenta Cedula de Ciudadania. La Unidad de Medida deberia ser Años."},
        {antioquia.ctx.get(), "CC", "123456", 12, "2", "Edad en Meses no Valida (Mayor de 11)"},
        {antioquia.ctx.get(), "CC", "12345678901", 30, "1", "Para el Documento Cedula, la longitud debe ser menor a 10 Caracteres."},
        {antioquia.ctx.get(), "CC", "1234567890", 30, "1", ""},
        {antioquia.ctx.get(), "CC", "12A", 30, "1", "El Numero Cedula de Ciudadania debe ser numerico."},
        {antioquia.ctx.get(), "TI", "123456789", 23, "1", "El Usuario presenta tipo de Documento Tarjeta de Identidad, la edad debe ser menor a 23 Años."},
        {otra.ctx.get(), "TI", "123456789", 23, "1", ""},
        {soloValidar.ctx.get(), "TI", "123456789", 18, "1", "El Usuario presenta tipo de Documento Tarjeta de Identidad, la edad debe ser menor a 23 Años."},
        {antioquia.ctx.get(), "RC", "AB1234567", 20, "1", "El tipo de Documento Registro Civil, no es valido para usuarios mayores de 19 años."},
        {antioquia.ctx.get(), "RC", "AB1234567", 19, "1", ""},
        {antioquia.ctx.get(), "RC", "ABCD12345", 10, "1", "Para el Documento Registro Civil, despues del tercer caracter debe ser numerico."},
        {antioquia.ctx.get(), "RC", "12345", 10, "1", "Para el Documento Registro Civil, su longitud debe ser de 7 a 11 Caracteres."},
        {antioquia.ctx.get(), "CE", "123456", 18, "1", "Usuario con Cedula de Extranjeria y menor de 18 Años."},
        {antioquia.ctx.get(), "CE", "123456", 19, "1", ""},
        {antioquia.ctx.get(), "PA", "1234567890123456", 19, "1", "El Usuario presenta Tipo de Documento Pasaporte, el cual se aplica solo a menores de Edad."},
        {antioquia.ctx.get(), "PA", "1234567890123456", 18, "1", ""},
        {antioquia.ctx.get(), "MS", "1", 19, "1", "Usuario como Menor Sin Identificar y mayor de 18 Años."},
        {antioquia.ctx.get(), "AS", "1", 5, "3", "El Usuario presenta Tipo de Adulto Sin Identificar, la Unidad de Medida de la Edad deberia ser Años."},
        {antioquia.ctx.get(), "CC", "1", 0, "1", "Edad en Años no Valida (Menor que )"},
        {antioquia.ctx.get(), "CC", "1", 0, "2", ""},
    };
    // ValidaDocumentoEdad gives back the message itself and not a Veredicto, so these rows cannot
    // go through revisar().
    for (const C &x : casos)
        EXPECT_EQ(ValidaDocumentoEdad(*x.ctx, QString::fromLatin1(x.tipo), QString::fromLatin1(x.numero), x.edad,
                                      QString::fromLatin1(x.unidad)),
                  QString::fromUtf8(x.mensaje))
            << x.tipo << " " << x.numero << " " << x.edad << " " << x.unidad;
}

// Where the loads differ on identification against age, each preset with
// the parameters of its runs (validate-only runs are TipoCargue 0).
TEST(Validadores, DocumentoContraEdadPorVariante)
{
    ParametrosCarga validar;
    validar.TipoCargue = 0;
    ContextoPrueba general;
    // Needs both the load type 0 parameters and its own variant; the other contexts differ from
    // the general one by variant alone.
    ContextoPrueba soloValidar(validar, LoadVariant::SoloValidar());
    ContextoPrueba sinDuplicados({}, LoadVariant::SinControlDuplicados());
    ContextoPrueba consolidada({}, LoadVariant::Consolidada());
    // The position in this array selects the entry of mensajes, so the order here and in every row
    // of the table must stay the same.
    LoadContext *const variantes[] = {general.ctx.get(), soloValidar.ctx.get(), sinDuplicados.ctx.get(),
                                      consolidada.ctx.get()};
    // Texts used in several rows are named once, so a row shows at a glance which loads refuse and
    // for which rule.
    const char *const rc = "El tipo de Documento Registro Civil, no es valido para usuarios mayores de 19 años.";
    const char *const rcLargo = "Para el Documento Registro Civil, su longitud debe ser de 7 a 11 Caracteres.";
    const char *const ti = "El Usuario presenta tipo de Documento Tarjeta de Identidad, la edad debe ser menor a 23 Años.";
    const char *const ce = "Usuario con Cedula de Extranjeria y menor de 18 Años.";
    const char *const ccUnidad = "El Usuario presenta Cedula de Ciudadania. La Unidad de Medida deberia ser Años.";
    struct C
    {
        const char *tipo, *numero;
        int edad;
        const char *unidad;
        const char *mensajes[4]; // general, validate-only, no duplicate control, consolidated
    };
    // RC "AB1234" has six characters: the first two loads take it and the last two refuse it,
    // while seven characters pass in all four. At 18 years, RC and TI are refused by the
    // validate-only load alone. CE at 18 is refused by the first two loads, and at 17 by all of
    // them. A CC holder of 0 months or 0 days passes in the general load and gets the unit message
    // in the others. MS at 0 days passes everywhere, so the unit rule is not applied to that
    // document.
    const C casos[] = {
        {"RC", "AB1234", 10, "1", {"", "", rcLargo, rcLargo}},
        {"RC", "AB12345", 10, "1", {"", "", "", ""}},
        {"RC", "AB12345", 18, "1", {"", rc, "", ""}},
        {"TI", "123456789", 18, "1", {"", ti, "", ""}},
        {"CE", "123456", 18, "1", {ce, ce, "", ""}},
        {"CE", "123456", 17, "1", {ce, ce, ce, ce}},
        {"CC", "1", 0, "2", {"", ccUnidad, ccUnidad, ccUnidad}},
        {"CC", "1020304050", 0, "3", {"", ccUnidad, ccUnidad, ccUnidad}},
        {"MS", "1", 0, "3", {"", "", "", ""}},
    };
    // Every row runs against all four contexts, and the printed index tells which load disagreed.
    for (const C &x : casos)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(ValidaDocumentoEdad(*variantes[v], QString::fromLatin1(x.tipo), QString::fromLatin1(x.numero), x.edad,
                                          QString::fromLatin1(x.unidad)),
                      QString::fromUtf8(x.mensajes[v]))
                << "variante " << v << ": " << x.tipo << " " << x.numero << " " << x.edad << "/" << x.unidad;
}

// The provider code is first looked up and then compared with the one in the control file.
// "0500100001" fails as unknown; "050010000201" is known but different, which is refused when the
// third argument is true and accepted when it is false.
TEST(Validadores, PrestadorYCodigos)
{
    ContextoPrueba p;
    LoadContext &c = *p.ctx;
    QString almacenado;
    // Procedure codes may be shorter than six digits: "1234", "0345" and "888" are all found,
    // while nine digits fail on size and "999999" fails as unknown. For the surgical form, a code
    // that is absent from the tables, 777, passes; 5432 is refused. External cause runs up to 15:
    // "16", "0" and "-1" count as numbers and fail on the range, unlike "AB", which fails as not
    // numeric, and "123", which fails on its length.
    revisar({
        {"prestador vacío", [&] { return ValidaPrestador(c, u"", true, &almacenado); }, s("Campo requerido 'Código del Prestador'")},
        {"prestador del control", [&] { return ValidaPrestador(c, u"050010000101", true, &almacenado); }, QString()},
        {"prestador viejo", [&] { return ValidaPrestador(c, u"0500100001", true, &almacenado); }, s("Código del prestador '0500100001' No Reconocido")},
        {"prestador diferente", [&] { return ValidaPrestador(c, u"050010000201", true, &almacenado); }, s("Código del prestador Diferente al del Archivo de Control")},
        {"prestador diferente EAS", [&] { return ValidaPrestador(c, u"050010000201", false, &almacenado); }, QString()},
        {"cups de cuatro cifras", [&] { return ValidaProcActInt(c, u"1234", true, u"Código Procedimiento"); }, QString()},
        {"soat con cero", [&] { return ValidaProcActInt(c, u"0345", true, u"Código Procedimiento"); }, QString()},
        {"iss", [&] { return ValidaProcActInt(c, u"888", true, u"Código Procedimiento"); }, QString()},
        {"nueve cifras", [&] { return ValidaProcActInt(c, u"123456789", true, u"Código Procedimiento"); }, s("Campo Excede su Tamaño 'Código Procedimiento'")},
        {"letras", [&] { return ValidaProcActInt(c, u"12AB", true, u"Código Procedimiento"); }, s("Se esperaba valor Numérico en 'Código Procedimiento'")},
        {"vacío", [&] { return ValidaProcActInt(c, u"", true, u"Código Procedimiento"); }, s("Requiere Valor en campo 'Código Procedimiento'"), true},
        {"desconocido", [&] { return ValidaProcActInt(c, u"999999", true, u"Código Procedimiento"); }, s("Código Procedimiento '999999' No Reconocido")},
        {"quirúrgico 00", [&] { return ValidaGrupoQuirurgico(c, u"1", u"902210"); }, QString()},
        {"quirúrgico otra", [&] { return ValidaGrupoQuirurgico(c, u"1", u"5432"); }, s("Forma de realización de Acto Quirúrgico no aplica para el procedimiento. ")},
        {"quirúrgico ausente", [&] { return ValidaGrupoQuirurgico(c, u"1", u"777"); }, QString()},
        {"causa vacía", [&] { return ValidaCausaExterna(c, u""); }, s("Campo 'Causa Externa' Requerido"), true},
        {"causa 123", [&] { return ValidaCausaExterna(c, u"123"); }, s("Campo Excede su Tamaño 'Causa Externa'")},
        {"causa AB", [&] { return ValidaCausaExterna(c, u"AB"); }, s("Campo 'Causa Externa' debe ser Numérico")},
        {"causa 0", [&] { return ValidaCausaExterna(c, u"0"); }, s("Valor inválido en el campo 'Causa Externa'")},
        {"causa -1", [&] { return ValidaCausaExterna(c, u"-1"); }, s("Valor inválido en el campo 'Causa Externa'")},
        {"causa 15", [&] { return ValidaCausaExterna(c, u"15"); }, QString()},
        {"causa 16", [&] { return ValidaCausaExterna(c, u"16"); }, s("Valor inválido en el campo 'Causa Externa'")},
        {"finalidad vacía", [&] { return ValidaFinConsulta(c, u""); }, s("Formato inválido en el campo 'Finalidad de la Consulta'"), true},
        {"finalidad 100", [&] { return ValidaFinConsulta(c, u"100"); }, s("Campo Excede su Tamaño 'Finalidad Consulta'")},
        {"finalidad 01", [&] { return ValidaFinConsulta(c, u"01"); }, QString()},
    });
}

TEST(Validadores, DiagnosticosYMedicamentos)
{
    ContextoPrueba p;
    LoadContext &c = *p.ctx;
    const QString r = QStringLiteral("R1");
    // The document number repeats the age to keep the rows readable: 2 is two years, 11 and 12 are
    // months, and 0 is a person whose age, unit and sex are all null.
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("2"), r, 2, 1, QStringLiteral("F"));
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("11"), r, 11, 2, QStringLiteral("M"));
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("12"), r, 12, 2, QStringLiteral("M"));
    p.almacen->agregarPersona(QStringLiteral("CC"), QStringLiteral("0"), r, QVariant(), QVariant(), QVariant());
    // The key is provider code and invoice number joined by a bar. The two invoices start on
    // consecutive days, 29 and 30 June 2004, to pin the day on which the old medicine codes stop
    // being accepted. F9 is deliberately not entered.
    p.almacen->inicios.insert(QStringLiteral("050010000101|F1"), InicioFactura{true, QDate(2004, 6, 29)});
    p.almacen->inicios.insert(QStringLiteral("050010000101|F2"), InicioFactura{true, QDate(2004, 6, 30)});
    // Builds the deferred call for a diagnosis row. The inner lambda runs after dx() has returned,
    // so it must copy the parameters; capturing them by reference would leave it reading dead
    // variables. The context is captured by reference, as it lives until the end of the test.
    const auto dx = [&](const char *codigo, const char *num, bool req, const char *col, bool cie9) {
        return [=, &c] {
            return ValidaDiagnostico(c, QString::fromLatin1(codigo), QString::fromLatin1(num), u"CC", r, req,
                                     QString::fromLatin1(col), cie9);
        };
    };
    // Shared by several medicine rows, so their order matters: the last one to receive it is the
    // one for 29/06.
    QString traducido;
    // The last dx argument picks the code table: J069 is refused as CIE9. Under CIE9, months are
    // turned into whole years, so 11 months count as 0 and fail for 4011, while 12 count as 1 and
    // pass. A person without age or sex skips those limits, but an unregistered one is an error,
    // except in the column "Recien Nacido", which needs no person and has its own refusal. Old
    // medicine code 12345 passes for F1, fails for F2, and passes for F9, whose start date is
    // unknown. An optional medicine may be unknown but not longer than 20 characters.
    revisar({
        {"opcional vacío", dx("", "2", false, "Relacionado 1", false), QString()},
        {"requerido vacío", dx("", "2", true, "Principal", false), s("Requiere Valor en campo Diagnóstico 'Principal'"), true},
        {"cinco caracteres", dx("J0699", "2", true, "Principal", false), s("No se reconoce Diagnostico CIE10 «J0699»")},
        {"cero cuatro veces", dx("0000", "2", true, "Principal", false), s("No se reconoce Diagnostico CIE10 «0000»")},
        {"CIE9", dx("4650", "2", true, "Principal", true), QString()},
        {"CIE9 desconocido", dx("J069", "2", true, "Principal", true), s("No se reconoce Diagnostico CIE9 «J069»")},
        {"menor de 5 años", dx("F900", "2", true, "Principal", false), s("La edad es menor a la permitida para el diagnóstico F900")},
        {"11 meses hasta un año", dx("P219", "11", true, "Principal", false), QString()},
        {"sexo", dx("N40X", "2", true, "Principal", false), s("El tipo de sexo no corresponde al diagnóstico N40X")},
        {"sin usuario", dx("J069", "99", true, "Principal", false), s("Imposible Validar Sexo, Edad en Dx. [Principal] Usuario No Registrado ")},
        {"recién nacido", dx("Z380", "99", true, "Recien Nacido", false), QString()},
        {"recién nacido no aplica", dx("F900", "99", true, "Recien Nacido", false), s("El Diagnostico no aplica a recien Nacidos F900")},
        {"CIE9 11 meses son 0 años", dx("4011", "11", true, "Principal", true), s("La edad es menor a la permitida para el diagnóstico 4011")},
        {"CIE9 12 meses son 1 año", dx("4011", "12", true, "Principal", true), QString()},
        {"persona sin edad ni sexo", dx("N40X", "0", true, "Principal", false), QString()},
        {"medicamento 21", [&] { return ValidaMedicamento(c, u"123456789012345678901", u"x", u"F1", false, &traducido); }, s("Campo Excede su Tamaño 'Código de Medicamento'")},
        {"medicamento opcional", [&] { return ValidaMedicamento(c, u"zz", u"x", u"F1", false, &traducido); }, QString()},
        {"medicamento vacío", [&] { return ValidaMedicamento(c, u"", u"x", u"F1", true, &traducido); }, s("Requiere Valor en el campo 'Medicamento'"), true},
        {"medicamento actual", [&] { return ValidaMedicamento(c, u"19812345", u"050010000101", u"F2", true, &traducido); }, QString()},
        {"medicamento viejo 29/06", [&] { return ValidaMedicamento(c, u"12345", u"050010000101", u"F1", true, &traducido); }, QString()},
        {"medicamento viejo 30/06", [&] { return ValidaMedicamento(c, u"12345", u"050010000101", u"F2", true, nullptr); }, s("No se reconoce Medicamento '12345'")},
        {"medicamento sin factura", [&] { return ValidaMedicamento(c, u"12345", u"050010000101", u"F9", true, nullptr); }, QString()},
        {"medicamento desconocido", [&] { return ValidaMedicamento(c, u"55555", u"050010000101", u"F9", true, nullptr); }, s("No se reconoce Medicamento '55555'")},
    });
    // Old code 12345 must come back as the current 19812345. The rows after it pass nullptr, so
    // they cannot disturb this value.
    EXPECT_EQ(traducido, QStringLiteral("19812345"));
}

} // namespace
