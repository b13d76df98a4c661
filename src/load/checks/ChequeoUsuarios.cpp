// The users file (US): one record per person who received a service. It is
// read before the detail files, whose identification cross-checks find the
// persons it stored.

#include "load/checks/Chequeos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasDetalle.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

#include <cmath>
#include <optional>

namespace norvane {

namespace {

// A field read as a whole number (ties to even); 0 when it is no number.
int entero(QStringView s)
{
    if (!esNumero(s))
        return 0;
    return int(std::nearbyint(qBound(-1e9, valNumero(s), 1e9)));
}

// The highest user type of a set: it grew with the remission date of the
// users file in the control file. A date that cannot be read takes the
// types in force now.
int maximoTipoUsuario(const LoadContext &ctx, Estructura estructura)
{
    const QDate fecha = fechaDiaPrimero(ctx.fechaRemisionDe(u"US"));
    if (fecha.isValid() && fecha < QDate(2005, 7, 1))
        return 5;
    if (estructura == Estructura::EAS || (fecha.isValid() && fecha < QDate(2008, 5, 1)))
        return 6;
    return 8;
}

// Tipo Usuario: a range whose top depends on the remission date.
Veredicto tipoUsuario(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    ArgumentosRegla b = a;
    b.maximo = maximoTipoUsuario(r.ctx, r.resultado.estructura);
    return regla::rango(r, b);
}

// User type 3 (the linked population) must give this field.
std::optional<Veredicto> faltaVinculado(const RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor().isEmpty() && entero(r.valor(a.campoCondicion)) == 3)
        return Veredicto{a.etiqueta + QStringLiteral(" Requerido para Poblacion Vinculada"), false};
    return std::nullopt;
}

Veredicto nombreVinculado(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (auto f = faltaVinculado(r, a))
        return *f;
    return regla::soloVacio(r, a);
}

Veredicto deptoVinculado(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (auto f = faltaVinculado(r, a))
        return *f;
    return regla::depto(r, a);
}

Veredicto mpioVinculado(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (auto f = faltaVinculado(r, a))
        return *f;
    return regla::mpio(r, a);
}

// Edad of the provider layout: a number that may not be 0.
Veredicto edadMayorQueCero(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    Veredicto v = regla::numerico(r, a);
    if (v.ok() && valNumero(r.valor()) == 0)
        v.mensaje = QStringLiteral("Valor de la Edad debe ser mayor de 0.");
    return v;
}

// Medida de Edad: the unit, then the age against it and the document type
// against the age.
Veredicto medidaEdad(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    Veredicto v = regla::rango(r, a);
    if (v.ok())
        v.mensaje = ValidaDocumentoEdad(r.ctx, r.valor(a.campoTipoDoc), r.valor(a.campoNumDoc),
                                        entero(r.valor(a.campoEdad)), r.valor());
    return v;
}

// Zona of the provider layout: required.
Veredicto zonaRequerida(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor().isEmpty())
        return {QStringLiteral("Campo Zona Requerido "), false};
    return regla::zona(r, a);
}

// Tipo Afiliado of the administrator layout: judged for user type "1" only.
Veredicto tipoAfiliado(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor(a.campoCondicion) != u"1")
        return {};
    return regla::rango(r, a);
}

constexpr ArgumentosRegla kTipoUsuario{.requerido = true, .minimo = 1, .longitud = 1, .etiqueta = u"Tipo Usuario"};

// The identification number, cleaned of "-"; not looked up (the users file
// is what stores the persons). Type and number make the key.
constexpr ReglaCampo numeroIdentificacion(int posicion)
{
    return {.posicion = posicion,
            .columna = "Num_Documento",
            .validar = regla::numId,
            .args = {.campoTipoDoc = posicion - 1},
            .clave = {{{.columna = "Tipo_Documento", .campo = posicion - 1}, {.columna = "Num_Documento"}}}};
}

// Medida de Edad, with the document of fields tipo and tipo + 1 and the age
// of field edad.
constexpr ReglaCampo medidaDeEdad(int posicion, int tipo, int edad)
{
    ReglaCampo c = detalle::rango(posicion, "Tipo_Edad", true, 3, u"Medida de Edad");
    c.validar = medidaEdad;
    c.args.campoTipoDoc = tipo;
    c.args.campoNumDoc = tipo + 1;
    c.args.campoEdad = edad;
    return c;
}

// A field that user type 3 (field 4) must give.
constexpr ReglaCampo vinculado(int posicion, const char *columna, Validador v, QStringView etiqueta)
{
    return {.posicion = posicion, .columna = columna, .validar = v, .args = {.etiqueta = etiqueta, .campoCondicion = 4}};
}

// Provider layout: 14 fields (a consolidated set adds the remission).
const ReglaCampo kUsIps[] = {
    detalle::tipoDocumento(1, TipoArchivo::US),
    numeroIdentificacion(2),
    {.posicion = 3, .columna = "Cod_EAS", .validar = regla::codEAS},
    {.posicion = 4, .columna = "Tipo_Usuario", .validar = tipoUsuario, .args = kTipoUsuario},
    vinculado(5, "Primer_Apellido", nombreVinculado, u"Primer Apellido"),
    {.posicion = 6, .columna = "Segundo_Apellido", .validar = regla::soloVacio},
    vinculado(7, "Primer_Nombre", nombreVinculado, u"Primer Nombre"),
    {.posicion = 8, .columna = "Segundo_Nombre", .validar = regla::soloVacio},
    {.posicion = 9,
     .columna = "Edad",
     .validar = edadMayorQueCero,
     .args = {.requerido = true, .longitud = 3, .etiqueta = u"Edad"}},
    medidaDeEdad(10, 1, 9),
    detalle::sexo(11),
    vinculado(12, "Cod_Departamento", deptoVinculado, u"Codigo Departamento"),
    [] {
        ReglaCampo c = vinculado(13, "Cod_Municipio", mpioVinculado, u"Codigo Municipio");
        c.args.campoDepartamento = 12;
        return c;
    }(),
    {.posicion = 14, .columna = "Zona", .validar = zonaRequerida},
};

// Administrator layout: 12 fields, the administrator first (it must be the
// control file's).
const ReglaCampo kUsEas[] = {
    {.posicion = 1, .columna = "Cod_EAS", .validar = regla::codEAS},
    detalle::tipoDocumento(2, TipoArchivo::US),
    numeroIdentificacion(3),
    {.posicion = 4, .columna = "Tipo_Usuario", .validar = tipoUsuario, .args = kTipoUsuario},
    [] {
        ReglaCampo c = detalle::rango(5, "Tipo_Afiliado", true, 5, u"Tipo Afiliado");
        c.validar = tipoAfiliado;
        c.args.campoCondicion = 4;
        return c;
    }(),
    {.posicion = 6, .columna = "Cod_Ocupacion"},
    {.posicion = 7, .columna = "Edad", .validar = regla::numerico, .args = {.longitud = 3, .etiqueta = u"Edad"}},
    medidaDeEdad(8, 2, 7),
    detalle::sexo(9),
    {.posicion = 10, .columna = "Cod_Departamento", .validar = regla::depto},
    {.posicion = 11, .columna = "Cod_Municipio", .validar = regla::mpio, .args = {.campoDepartamento = 10}},
    {.posicion = 12, .columna = "Zona", .validar = regla::zona},
};

} // namespace

const TablaCampos kCheckRipsUS{TipoArchivo::US, Estructura::IPS, 14, kUsIps};
const TablaCampos kCheckRipsUSEAS{TipoArchivo::US, Estructura::EAS, 12, kUsEas};

} // namespace norvane
