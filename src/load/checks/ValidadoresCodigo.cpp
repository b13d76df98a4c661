/*
 * Checks the coded fields of a record: procedures, surgical act, external cause, consultation
 * purpose, diagnosis and medicine. Simple codes are looked up only in the tables of ctx.codigos,
 * which must be loaded beforehand. Diagnoses and medicines may also need stored rows through
 * ctx.almacen(): the person for the age and sex rules, the invoice for the translation of old
 * codes. An empty message in the Veredicto means that the field passed.
 */
#include "load/checks/LoadContext.h"
#include "load/checks/MensajesComunes.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

#include <algorithm>
#include <cmath>

namespace norvane {

bool ValidaCups(const TablasCodigo &t, QStringView campo)
{
    // Plain digits: zero-filled on the stack; anything else goes through the
    // number.
    if (!campo.isEmpty() && campo.size() <= 16 &&
        std::all_of(campo.begin(), campo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // "00890201" loses two zeros and is looked up as "890201"; "1234567" has none to lose and
        // is looked up with its seven digits.
        if (campo.size() >= 6) {
            // Written as a number of six digits: leading zeros beyond those go.
            while (campo.size() > 6 && campo.front() == u'0')
                campo = campo.mid(1);
            return t.cups.buscar(campo) != nullptr;
        }
        char16_t buf[6];
        // "12" gets four zeros in front and is looked up as "000012".
        const qsizetype ceros = 6 - campo.size();
        std::fill(buf, buf + ceros, u'0');
        for (qsizetype i = 0; i < campo.size(); ++i)
            buf[ceros + i] = campo[i].unicode();
        return t.cups.buscar(QStringView(buf, 6)) != nullptr;
    }
    return t.cups.buscar(formatoSeisDigitos(campo)) != nullptr;
}

bool ValidaSoat(const TablasCodigo &t, QStringView campo)
{
    return t.soat.contiene(formaEntera(campo));
}

bool ValidaMapipos(const TablasCodigo &t, QStringView campo)
{
    return t.mapipos.contiene(formaEntera(campo));
}

bool ValidaIss(const TablasCodigo &t, QStringView campo)
{
    return t.iss.contiene(formaEntera(campo));
}

Veredicto ValidaProcActInt(const LoadContext &ctx, QStringView campo, bool requerido, QStringView columna)
{
    if (campo.size() > 8)
        return {mensajeTamano(columna), false};
    // Blanks alone count as no value. This has to come before the numeric test, so that an
    // optional blank field passes.
    if (campo.trimmed().isEmpty()) {
        if (requerido)
            return {QStringLiteral("Requiere Valor en campo '") + columna + u'\'', true};
        return {};
    }
    if (!esNumero(campo))
        return {QStringLiteral("Se esperaba valor Numérico en '") + columna + u'\'', false};
    const TablasCodigo &t = ctx.codigos;
    // One table that knows the code is enough; the later ones are then not asked.
    if (ValidaCups(t, campo) || ValidaSoat(t, campo) || ValidaMapipos(t, campo) || ValidaIss(t, campo))
        return {};
    return {columna + QStringLiteral(" '") + campo + QStringLiteral("' No Reconocido"), false};
}

Veredicto ValidaGrupoQuirurgico(const LoadContext &ctx, QStringView campo, QStringView codProcedimiento)
{
    Q_UNUSED(campo);
    const QString *seccion = ctx.codigos.cups.buscar(codProcedimiento);
    // A code missing from Cups, a NULL section and section "00" raise no objection; any other
    // section gives the message.
    if (seccion && !seccion->isNull() && *seccion != QLatin1String("00"))
        return {QStringLiteral("Forma de realización de Acto Quirúrgico no aplica para el procedimiento. "), false};
    return {};
}

Veredicto ValidaCausaExterna(const LoadContext &ctx, QStringView campo)
{
    Veredicto v;
    v.vacio = campo.isEmpty();
    // The first test that fails gives the message. The position is asked last, since valNumero()
    // is meant for a text that esNumero() has accepted.
    if (campo.size() >= 3)
        v.mensaje = QStringLiteral("Campo Excede su Tamaño 'Causa Externa'");
    else if (campo.trimmed().isEmpty())
        v.mensaje = QStringLiteral("Campo 'Causa Externa' Requerido");
    else if (!esNumero(campo))
        v.mensaje = QStringLiteral("Campo 'Causa Externa' debe ser Numérico");
    else if (!ctx.codigos.causaExterna.existePosicion(valNumero(campo)))
        v.mensaje = QStringLiteral("Valor inválido en el campo 'Causa Externa'");
    return v;
}

Veredicto ValidaFinConsulta(const LoadContext &ctx, QStringView campo)
{
    Veredicto v;
    v.vacio = campo.isEmpty();
    if (campo.size() >= 3)
        v.mensaje = QStringLiteral("Campo Excede su Tamaño 'Finalidad Consulta'");
    else if (!esNumero(campo))
        v.mensaje = QStringLiteral("Formato inválido en el campo 'Finalidad de la Consulta'");
    else if (!ctx.codigos.tipoConsulta.existePosicion(valNumero(campo)))
        v.mensaje = QStringLiteral("Valor inválido en el campo 'Finalidad de la Consulta'");
    return v;
}

namespace {

// The age of a CIE-10 limit in hours: unit 1 hours, 2 days, 3 months, 4 years.
double limiteEnHoras(int unidad, double valor)
{
    // A month counts as 30 days and a year as 365, so 12 months (8640 hours) are less than 1 year
    // (8760 hours). An unknown unit gives 0.
    switch (unidad) {
    case 1: return valor;
    case 2: return valor * 24;
    case 3: return valor * 24 * 30;
    case 4: return valor * 24 * 365;
    default: return 0;
    }
}

} // namespace

// Rules run from the code itself to the person's age and then sex. Messages are assigned, not
// collected, so a later rule replaces an earlier one: a person who fails both age and sex gets
// only the message about the sex.
Veredicto ValidaDiagnostico(LoadContext &ctx, QStringView codigo, QStringView numDocumento, QStringView tipoDocumento,
                            QStringView remision, bool requerido, QStringView columna, bool cie9)
{
    Veredicto v;
    if (codigo.size() > 4) {
        v.mensaje = QStringLiteral("Campo Excede su Tamaño 'Diagnostico'");
    } else if (requerido && codigo.isEmpty()) {
        v.mensaje = QStringLiteral("Requiere Valor en campo Diagnóstico '") + columna + u'\'';
        v.vacio = true;
    }
    // An empty code ends here, with a message only if the field is required.
    if (codigo.isEmpty())
        return v;
    const LimitesDiagnostico *dx = cie9 ? ctx.codigos.cie9.buscar(codigo) : ctx.codigos.cie10.buscar(codigo);
    if (!dx) {
        v.mensaje = (cie9 ? QStringLiteral("No se reconoce Diagnostico CIE9 «") : QStringLiteral("No se reconoce Diagnostico CIE10 «")) +
                    codigo + QStringLiteral("»");
        return v;
    }
    // The column title chooses the rule, so changing the title a caller passes also changes the
    // check. No stored person is needed on this path.
    if (columna == u"Recien Nacido" || columna == u"Causa de Muerte") {
        // The person is the mother: only a diagnosis that applies from age 0.
        if (!std::isnan(dx->edadInicial) && dx->edadInicial != 0)
            v.mensaje = QStringLiteral("El Diagnostico no aplica a recien Nacidos ") + codigo;
        return v;
    }
    const auto persona = ctx.almacen().persona(tipoDocumento, numDocumento, remision);
    if (!persona) {
        v.mensaje = QStringLiteral("Imposible Validar Sexo, Edad en Dx. [") + columna +
                    QStringLiteral("] Usuario No Registrado ");
        return v;
    }
    const auto menor = [&]() -> QString { return QStringLiteral("La edad es menor a la permitida para el diagnóstico ") + codigo; };
    const auto mayor = [&]() -> QString { return QStringLiteral("La edad es mayor a la permitida para el diagnóstico ") + codigo; };
    // A person stored without an age passes the age rules.
    if (!persona->edad.isNull()) {
        const double edad = persona->edad.toDouble();
        const int unidad = persona->tipoEdad.isNull() ? 0 : persona->tipoEdad.toInt();
        if (!cie9) {
            double horas = 0;
            // The person's units run the other way from those of the limits: 1 years, 2 months, 3
            // days. A person of 2 months has 1440 hours, so a lower limit of 28 days (672 hours)
            // passes and one of 1 year (8760 hours) gives the "menor" message.
            switch (unidad) {
            case 1: horas = edad * 24 * 365; break;
            case 2: horas = edad * 24 * 30; break;
            case 3: horas = edad * 24; break;
            default: break;
            }
            if (dx->tipoEdadInicial > 0 && !std::isnan(dx->edadInicial) &&
                limiteEnHoras(dx->tipoEdadInicial, dx->edadInicial) > horas)
                v.mensaje = menor();
            // The unit must be 1 to 4 here, because limiteEnHoras() answers 0 for other units and
            // an upper limit of 0 hours would refuse everyone with an age above zero.
            if (dx->tipoEdadFinal >= 1 && dx->tipoEdadFinal <= 4 && !std::isnan(dx->edadFinal) &&
                limiteEnHoras(dx->tipoEdadFinal, dx->edadFinal) < horas)
                v.mensaje = mayor();
        } else {
            // CIE-9 limits are compared in completed years: 30 months give 2, 400 days give 1, and
            // up to 11 months or 364 days give 0.
            double anios = 0;
            if (unidad == 1)
                anios = edad;
            else if (unidad == 2)
                anios = edad > 11 ? std::trunc(edad / 12) : 0;
            else if (unidad == 3)
                anios = edad > 364 ? std::trunc(edad / 365) : 0;
            const double inicial = std::isnan(dx->edadInicial) ? 0 : dx->edadInicial;
            // A NULL upper limit becomes 0, which the test below takes as no limit; compared as a
            // number, it would refuse everyone aged one year or more.
            const double final_ = std::isnan(dx->edadFinal) ? 0 : dx->edadFinal;
            if (inicial > anios)
                v.mensaje = menor();
            if (inicial != 0 && final_ != 0 && final_ < anios)
                v.mensaje = mayor();
        }
    }
    const auto sexoEs = [&](QLatin1String s) { return persona->sexo.toString() == s; };
    // Independent of the age: it also runs for a person stored without one. A NULL sex passes, and
    // the stored letter must match exactly, capital included.
    if (!persona->sexo.isNull() && ((dx->sexo == 0 && !sexoEs(QLatin1String("M"))) || (dx->sexo == 1 && !sexoEs(QLatin1String("F")))))
        v.mensaje = QStringLiteral("El tipo de sexo no corresponde al diagnóstico ") + codigo;
    return v;
}

Veredicto ValidaMedicamento(LoadContext &ctx, QStringView codigo, QStringView codIps, QStringView factura,
                            bool requerido, QString *traducido)
{
    // The length is tested even when the medicine is not required; past this point an optional
    // code is accepted without any look-up.
    if (codigo.size() > 20)
        return {QStringLiteral("Campo Excede su Tamaño 'Código de Medicamento'"), false};
    if (!requerido)
        return {};
    if (codigo.trimmed().isEmpty())
        return {QStringLiteral("Requiere Valor en el campo 'Medicamento'"), true};
    // A current code is settled in memory, so the invoice is read from storage only for codes
    // missing from this table.
    if (ctx.codigos.medicamentos.contiene(codigo))
        return {};
    const QString noReconocido = QStringLiteral("No se reconoce Medicamento '") + codigo + u'\'';
    const InicioFactura inicio = ctx.almacen().inicioFactura(codIps, factura);
    static const QDate kCorte(2004, 6, 30);
    // The cut-off day itself is outside: an old code on an invoice starting 29/06/2004 is
    // translated, on one starting 30/06/2004 it is refused. A stored invoice without a valid start
    // date is refused too.
    if (!inicio.encontrada || (inicio.fechaInicio.isValid() && inicio.fechaInicio < kCorte)) {
        const QString *nuevo = ctx.codigos.medicamentos1830.buscar(codigo);
        if (!nuevo)
            return {noReconocido, false};
        // Written only when a translation is found; on every other path the caller's text stays
        // untouched.
        if (traducido)
            *traducido = *nuevo;
        return {};
    }
    return {noReconocido, false};
}

} // namespace norvane
