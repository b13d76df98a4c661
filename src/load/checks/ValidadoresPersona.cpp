/*
 * Validates the fields that identify a person, where the person lives, and the administrator and
 * provider codes of a record. Code fields are checked against the tables in the load context, and
 * the person's number can also be looked up in the store. The document type is weighed against age
 * and unit by rules that depend partly on the load variant, the municipality in use and whether
 * the run only validates. Most validators stop at the first failure, but ValidaNumId, ValidaMpio
 * and ValidaPrestador go on, so a later message can replace an earlier one.
 */
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane {

namespace {

const QString kMsgTipoDocInvalido = QStringLiteral("Valor inválido en el campo 'Tipo de Documento'");

// The number without any blank.
QString sinBlancos(QStringView s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace())
            r += c;
    return r;
}

// An identification number that is digits and sign only, without blanks.
bool numerico(QStringView s)
{
    return esNumero(sinBlancos(s));
}

} // namespace

// At most two characters are allowed, and the code must be in the document table. NI is further
// limited to the AF file, in upper or lower case.
Veredicto ValidaDocumento(const LoadContext &ctx, QStringView campo, TipoArchivo archivo)
{
    if (campo.isEmpty())
        return {QStringLiteral("No Contiene el Tipo de Documento"), true};
    if (campo.size() >= 3)
        return {QStringLiteral("Campo Excede su Tamaño 'Tipo de Documento'"), false};
    if (!ctx.codigos.tipoDocs.existe(campo))
        return {kMsgTipoDocInvalido, false};
    if (archivo != TipoArchivo::AF && campo.compare(u"NI", Qt::CaseInsensitive) == 0)
        return {kMsgTipoDocInvalido, false};
    return {};
}

// Hyphens are removed before the value is judged, so "123-45" is looked up as "12345". limpio is
// written only when that happens; a caller must keep its own value for a number without hyphens. A
// field made of hyphens alone becomes empty and is reported as required.
Veredicto ValidaNumId(LoadContext &ctx, QStringView campo, QStringView tipoDocumento, QStringView remision, bool cruce,
                      QString *limpio)
{
    Veredicto v;
    QString sinGuiones;
    // valor is a view that may come to point into sinGuiones, so that string must live, unchanged,
    // until the last test below.
    QStringView valor = campo;
    if (campo.size() > 15) {
        v.mensaje = QStringLiteral("Campo Excede su Tamaño «Número de Documento»");
    } else if (campo.contains(u'-')) {
        sinGuiones = sinCaracter(campo, u'-');
        valor = sinGuiones;
        if (limpio)
            *limpio = sinGuiones;
    }
    // Tested before the lookup so that "0" or "000" gets its own message and not that of an
    // unregistered patient.
    if (esNumero(valor) && valNumero(valor) == 0) {
        v.mensaje = QStringLiteral("Campo 'Número de Identificación' debe ser diferente de Cero");
    } else if (valor.trimmed().isEmpty()) {
        v.mensaje = QStringLiteral("Valor en Campo 'Número de Identificación' Requerido");
        v.vacio = true;
    } else if (cruce && !ctx.almacen().persona(tipoDocumento, valor, remision)) {
        v.mensaje = QStringLiteral("Paciente No Registrado en Base de Datos");
    }
    return v;
}

Veredicto ValidaCodEAS(const LoadContext &ctx, QStringView campo)
{
    if (campo.size() > 6)
        return {QStringLiteral("Campo Excede su Tamaño 'Código EAS'"), false};
    if (campo.trimmed().isEmpty())
        return {QStringLiteral("Requiere Valor en el campo 'Código EAS'"), false};
    // With RipsEAS set, the record must carry exactly the control file's code; the table lookup
    // that follows applies in either case.
    if (ctx.RipsEAS && campo != ctx.codigoControl())
        return {QStringLiteral("Código Administradora Diferente al del Archivo de Control"), false};
    if (!ctx.codigos.admsSalud.existe(campo))
        return {QStringLiteral("No se reconoce Administradora '") + campo + u'\'', false};
    return {};
}

// Each unit has its own limit: "1" years from 1 up, "2" months up to 11, "3" days up to 30. A baby
// of 12 months must therefore be given as 1 year. Any other unit passes here.
QString ValidaEdadRango(QStringView unidad, int edad)
{
    if (unidad == u"1" && edad <= 0)
        return QStringLiteral("Edad en Años no Valida (Menor que )");
    if (unidad == u"2" && edad >= 12)
        return QStringLiteral("Edad en Meses no Valida (Mayor de 11)");
    if (unidad == u"3" && edad >= 31)
        return QStringLiteral("Edad en Dias no Valida (Mayor de 30)");
    return {};
}

// Returns the first conflict between document, age and unit, or an empty text. The order matters:
// the age must suit its unit first, then the unit must suit the document, then come the age limits
// for everyone, and last the rules on the number's form, which apply to some municipalities only.
QString ValidaDocumentoEdad(const LoadContext &ctx, QStringView tipo, QStringView numero, int edad, QStringView unidad)
{
    const QString rango = ValidaEdadRango(unidad, edad);
    if (!rango.isEmpty())
        return rango;
    const DocumentoEdad &politica = ctx.variante.documentoEdad;
    // Age 0 in years has already been refused by the range check, so this exit concerns the other
    // units. Under such a variant a newborn skips all the document rules below.
    if (edad == 0 && politica.edadCeroTermina)
        return {};
    const bool anios = unidad == u"1";
    const bool cc = tipo.compare(u"CC", Qt::CaseInsensitive) == 0;
    const bool ce = tipo.compare(u"CE", Qt::CaseInsensitive) == 0;
    // CC, TI, CE and AS call for an age in years. After this block those types are known to be in
    // years, which is why the TI and CE branches further down do not test the unit again.
    if (!anios) {
        if (cc)
            return QStringLiteral("El Usuario presenta Cedula de Ciudadania. La Unidad de Medida deberia ser Años.");
        if (tipo == u"TI")
            return QStringLiteral("El Usuario presenta Tipo de Documento TI, la Unidad de Medida de la Edad deberia ser Años.");
        if (ce)
            return QStringLiteral("El Usuario presenta Tipo de Documento Cedula de Extranjeria, por lo cual la Unidad de "
                                  "Medida de la Edad deberia ser Años.");
        if (tipo == u"AS")
            return QStringLiteral("El Usuario presenta Tipo de Adulto Sin Identificar, la Unidad de Medida de la Edad "
                                  "deberia ser Años.");
    }
    if (anios && edad < 18) {
        if (tipo == u"AS")
            return QStringLiteral("Usuario como Adulto Sin Identificar y menor de 18 Años.");
        if (tipo == u"CC")
            return QStringLiteral("Usuario con Cedula de Ciudadania y menor de 18 Años.");
    }
    if (tipo == u"MS" && anios && edad > 18)
        return QStringLiteral("Usuario como Menor Sin Identificar y mayor de 18 Años.");
    // The remaining rules hold only where the municipality code begins with 05; elsewhere the
    // document has passed at this point.
    if (ctx.parametros.MunicipioUso.left(2) != QLatin1String("05"))
        return {};
    const bool validar = ctx.soloValidar();
    // RC and TI measure their length on this copy, without blanks, while CC, CE and PA measure the
    // number as written.
    const QString num = sinBlancos(numero);
    if (tipo == u"CC") {
        if (!numerico(numero))
            return QStringLiteral("El Numero Cedula de Ciudadania debe ser numerico.");
        if (numero.size() > 10)
            return QStringLiteral("Para el Documento Cedula, la longitud debe ser menor a 10 Caracteres.");
    } else if (tipo == u"RC") {
        if (!anios)
            return {};
        // A validation-only run is stricter: 17 is the highest age accepted, against 19 in a run
        // that stores.
        if (edad > (validar ? 17 : 19))
            return QStringLiteral("El tipo de Documento Registro Civil, no es valido para usuarios mayores de 19 años.");
        if (num.size() < politica.largoMinimoRC || num.size() > 11)
            return QStringLiteral("Para el Documento Registro Civil, su longitud debe ser de 7 a 11 Caracteres.");
        // The first three characters may be letters, so "ABC4567" satisfies this test; what
        // follows them must be numeric.
        if (!esNumero(QStringView(num).mid(3)))
            return QStringLiteral("Para el Documento Registro Civil, despues del tercer caracter debe ser numerico.");
    } else if (tipo == u"TI") {
        // Validation alone accepts up to 17 years and a storing run up to 22.
        if (edad >= (validar ? 18 : 23))
            return QStringLiteral("El Usuario presenta tipo de Documento Tarjeta de Identidad, la edad debe ser menor a 23 "
                                  "Años.");
        if (num.size() < 9 || num.size() > 11)
            return QStringLiteral("Para el Documento Tarjeta de Identidad, su longitud debe ser de 9 a 11 Caracteres.");
        if (!esNumero(QStringView(num).mid(3)))
            return QStringLiteral("Para el Documento Tarjeta de Identidad despues del tercer caracter debe ser numerico.");
    } else if (tipo == u"CE") {
        if (!numerico(numero))
            return QStringLiteral("El Numero Cedula de Extranjería debe ser numerico.");
        if (numero.size() != 6)
            return QStringLiteral("Para el Documento Cedula de Extranjeria, la longitud debe ser Igual a 6 Caracteres.");
        // The minimum age comes from the variant, so two variants can judge the same record
        // differently.
        if (edad < politica.edadMinimaCE)
            return QStringLiteral("Usuario con Cedula de Extranjeria y menor de 18 Años.");
    } else if (tipo == u"PA") {
        if (anios && edad > 18)
            return QStringLiteral("El Usuario presenta Tipo de Documento Pasaporte, el cual se aplica solo a menores de "
                                  "Edad.");
        if (numero.size() != 16)
            return QStringLiteral("Para el Documento Pasaporte, la Longitud debe Ser Igual a 16 Caracteres.");
    }
    return {};
}

// Only capital M and F are accepted, unlike the zone, which ignores case.
Veredicto ValidaTipoSexo(QStringView campo, bool requerido)
{
    if (campo.size() > 1)
        return {QStringLiteral("Campo Excede su Tamaño 'Tipo Sexo'"), false};
    if (campo.isEmpty())
        return requerido ? Veredicto{QStringLiteral("Se Requiere Campo 'Tipo Sexo'"), true} : Veredicto{};
    if (campo != u"M" && campo != u"F")
        return {QStringLiteral("Valor inválido en campo «Sexo» (M,F)"), false};
    return {};
}

Veredicto ValidaDepto(QStringView campo)
{
    if (campo.size() > 2)
        return {QStringLiteral("Campo Excede su Tamaño  'Cód. de Departamento'"), false};
    return {QString(), campo.isEmpty()};
}

// The table is keyed by department and municipality joined, so "05" and "001" are looked up as
// "05001". An unknown joined code replaces the size message, and two empty fields skip the lookup.
// vacio follows the municipality alone.
Veredicto ValidaMpio(const LoadContext &ctx, QStringView campo, QStringView departamento)
{
    Veredicto v;
    if (campo.size() > 3)
        v.mensaje = QStringLiteral("Campo Excede su Tamaño 'Código del Municipio'");
    const QString codigo = departamento + campo;
    if (!codigo.trimmed().isEmpty() && !ctx.codigos.municipios.existe(codigo))
        v.mensaje = QStringLiteral("Código Depto-Municipio «") + codigo + QStringLiteral("» No Reconocido");
    v.vacio = campo.isEmpty();
    return v;
}

Veredicto ValidaZona(QStringView campo)
{
    if (campo.size() > 1)
        return {QStringLiteral("Campo Excede su Tamaño 'Zona'"), false};
    if (campo.isEmpty())
        return {QString(), true};
    if (campo.compare(u"U", Qt::CaseInsensitive) != 0 && campo.compare(u"R", Qt::CaseInsensitive) != 0)
        return {QStringLiteral("Valor campo 'Zona de residencia' No Permitido (U, R)"), false};
    return {};
}

// The field is first translated through matrizCodIps, and the checks judge the translated code.
// almacenado receives that code even when a later check rejects it, but is left untouched when the
// field is blank.
Veredicto ValidaPrestador(const LoadContext &ctx, QStringView campo, bool identicoControl, QString *almacenado)
{
    if (campo.trimmed().isEmpty())
        return {QStringLiteral("Campo requerido 'Código del Prestador'"), false};
    const QString codigo = ctx.matrizCodIps.buscar(campo);
    if (almacenado)
        *almacenado = codigo;
    Veredicto v;
    if (codigo.size() > 12) {
        v.mensaje = QStringLiteral("Campo Excede su Tamaño 'Código del Prestador'");
    } else if (codigo.contains(u'\'')) {
        // The control file's code goes through the same translation before the comparison, so two
        // spellings that map to one provider agree. A control file with the consolidated code
        // covers several providers and is not compared.
        v.mensaje = QStringLiteral("Carácter inválido en el campo 'Código del prestador'");
    } else if (identicoControl && ctx.codigoControl() != kCodigoConsolidado &&
               ctx.matrizCodIps.buscar(ctx.codigoControl()) != codigo) {
        v.mensaje = QStringLiteral("Código del prestador Diferente al del Archivo de Control");
    }
    // Last on purpose: a code with no translation would otherwise be reported as different from
    // the control file's.
    if (codigo.isEmpty())
        v.mensaje = QStringLiteral("Código del prestador '") + campo + QStringLiteral("' No Reconocido");
    return v;
}

} // namespace norvane
