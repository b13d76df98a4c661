/*
 * Splits one line at its commas and judges its fields in order against a TablaCampos, leaving the
 * outcome in a ResultadoRegistro. For each field a frame function stores the trimmed span, runs
 * the rule, adds the key terms and then runs the side effect on the LoadContext. RegistroEnCurso
 * carries the current position, rule and mark between those steps. A refused field does not end
 * the record, but a line with too few fields does. CheckRips prepares the context, picks the frame
 * by layout, closes the key and reports the rejections.
 */
#include "load/checks/ChequeoRegistro.h"

#include "db/DbError.h"
#include "load/checks/LoadContext.h"
#include "common/MonitorProceso.h"
#include "load/checks/EtiquetasError.h"
#include "load/checks/Rechazos.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane {

const QString kMsgCamposMenor = QStringLiteral("Número de campos menor al esperado");
const QString kMsgRemisionConsolidado = QStringLiteral("Campo Remison Requerido para Consolidados.");

// Names only the column; the text of the error itself goes to the step log in falla.
QString mensajeErrorValidacion(const char *columna)
{
    return QStringLiteral("Error de base de datos al validar el campo '") + QString::fromUtf8(columna) + u'\'';
}

namespace {

// The trimmed part [inicio, fin) of the line (0-based), as start and length.
void recortar(QStringView linea, qsizetype inicio, qsizetype fin, qsizetype &desde, qsizetype &largo)
{
    if (inicio >= fin) {
        desde = qMin(inicio, linea.size());
        largo = 0;
        return;
    }
    // A field of blanks only runs inicio up to fin and comes out with length 0.
    while (inicio < fin && linea[inicio].isSpace())
        ++inicio;
    while (fin > inicio && linea[fin - 1].isSpace())
        --fin;
    desde = inicio;
    largo = fin - inicio;
}

// Decides whether a term joins the key. SiNoVacio looks only at the text, so a refused field can
// still contribute; campo 0 means the field being judged.
bool cumple(const TerminoSpec &t, const RegistroEnCurso &r, bool valido)
{
    switch (t.condicion) {
    case CondicionClave::Siempre:
        return true;
    case CondicionClave::SiValido:
        return valido;
    case CondicionClave::SiMarcado:
        return r.marca;
    case CondicionClave::SiContratadoYValido:
        return valido && r.ctx.contratado();
    case CondicionClave::SiNoVacio:
        return !r.valor(t.campo ? t.campo : r.posicion).isEmpty();
    }
    return false;
}

// Runs after the rule because the rule may rewrite a field: in the provider AM table, field 7 adds
// the code of field 6, already translated by tipoYCodigo.
void agregarClave(const ReglaCampo &regla, RegistroEnCurso &r, bool valido)
{
    for (const TerminoSpec &t : regla.clave) {
        if (!t.columna || !cumple(t, r, valido))
            continue;
        const QStringView v = r.valor(t.campo ? t.campo : regla.posicion);
        if (t.formato == FormatoClave::SeisDigitos)
            r.resultado.agregarTermino(QLatin1String(t.columna), t.tipo, formatoSeisDigitos(v));
        else
            r.resultado.agregarTermino(QLatin1String(t.columna), t.tipo, v);
    }
}

// A validator that could not run refuses its field; the error goes to the
// step log and the reader may recover its transaction.
Veredicto falla(const ReglaCampo &regla, RegistroEnCurso &r, const QString &texto)
{
    r.ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + texto +
                            etiquetaChequeo(r.ctx, r.resultado.tipo, r.resultado.estructura));
    // Set for every exception that reaches juzgar, not only for a DbError.
    r.resultado.errorBaseDatos = true;
    if (r.ctx.recuperarTrasErrorBD)
        r.ctx.recuperarTrasErrorBD();
    return Veredicto{mensajeErrorValidacion(regla.columna), false};
}

// Runs the rule of the field (and the contracted invoice check after it).
// A failure of the database refuses the field.
Veredicto juzgar(const ReglaCampo &regla, RegistroEnCurso &r)
{
    Veredicto v;
    try {
        if (regla.validar)
            v = regla.validar(r, regla.args);
        // The invoice check needs a field that has already passed. Numerals 3 and 4 send an empty
        // date; the others send the current field as the date.
        if (v.ok() && regla.args.numeralFactura && r.ctx.contratado()) {
            const ArgumentosRegla &a = regla.args;
            const int numeral = a.numeralFactura;
            const QStringView fecha = (numeral == 3 || numeral == 4) ? QStringView() : r.valor();
            v.mensaje = ValidaFactura(r.ctx, r.valor(a.campoPrestador), r.valor(a.campoFactura),
                                      r.valor(a.campoTipoDoc), r.valor(a.campoNumDoc), fecha, numeral);
        }
    } catch (const DbError &e) {
        v = falla(regla, r, e.mensaje());
    } catch (const std::exception &e) {
        v = falla(regla, r, QString::fromUtf8(e.what()));
    }
    return v;
}

// Only collects the message; CheckRips writes the rows later.
void rechazar(LoadContext &, ResultadoRegistro &res, int posicion, const QString &mensaje)
{
    res.aceptado = false;
    res.mensajes.append(MensajeCampo{posicion, mensaje});
}

// Frames a provider line. Text after the last expected field is ignored when a comma ends that
// field.
void frameIps(LoadContext &ctx, const TablaCampos &tabla, const QString &remision, ResultadoRegistro &res)
{
    const QString &linea = res.linea;
    const qsizetype largo = linea.size();
    const int n = tabla.numCampos;
    // "Con Remision": every line carries its own remission, whatever the set.
    res.consolidado = esRemisionConsolidada(remision) || ctx.parametros.CargueConRemision;
    // A table of 19 fields reads 20 in a consolidated set, the last being the remission.
    const int total = res.consolidado ? n + 1 : n;
    // The field that runs to the end of the line when no comma follows it.
    const int hastaElFinal = (res.consolidado && ctx.variante.remisionFinalEsUltimoCampo) ? total : n;
    if (res.consolidado) {
        const qsizetype coma = linea.lastIndexOf(u',');
        // Provisional and untrimmed; the trimmed field n + 1 replaces it below. It stays when the
        // line is too short to reach that field or the field is blank.
        res.remision = coma >= 0 ? linea.mid(coma + 1) : linea;
    } else {
        res.remision = remision;
    }
    const bool contar = ctx.variante.contarCalidad;
    RegistroEnCurso r(ctx, res);
    qsizetype fin = -1; // 0-based position of the comma ending the previous field
    for (int k = 1; k <= total; ++k) {
        const qsizetype inicio = fin + 1;
        const qsizetype coma = inicio <= largo ? linea.indexOf(u',', inicio) : -1;
        bool corto = false;
        if (coma >= 0) {
            fin = coma;
        } else if (k == hastaElFinal || inicio < largo - 1) {
            // The rest of the line becomes this field. With "a,bc" and 14 fields, field 2 takes
            // "bc" and field 3 would start at 5, past the length 4, so the line is short there.
            // With "a,b" field 2 is already short, because it starts on the last character.
            fin = largo;
        } else {
            // The field would start on the line's last character or beyond.
            corto = true;
        }
        if (corto) {
            // Recorded at position n, the last table field, and not at the k where the line ran
            // out.
            rechazar(ctx, res, n, kMsgCamposMenor);
            if (contar)
                ctx.calidad.cuentaErroresNVal(tabla.tipo, n);
            break;
        }
        qsizetype desde, cuanto;
        // The limits are clamped because inicio can be largo + 1 when the previous field took the
        // rest of the line; field n is then judged as empty.
        recortar(linea, qMin(inicio, largo), qMin(fin, largo), desde, cuanto);
        // The span must be stored before the rule reads r.valor(). Later fields have no span yet,
        // so rules can refer only to this field or earlier ones.
        res.fijarTramo(k, desde, cuanto);
        r.posicion = k;
        // Without this reset a mark left by one field would let the SiMarcado terms of the next
        // into the key.
        r.marca = false;
        Veredicto v;
        if (k <= n) {
            const ReglaCampo &regla = tabla.reglas[size_t(k - 1)];
            r.regla = &regla;
            v = juzgar(regla, r);
            const bool valido = v.ok();
            agregarClave(regla, r, valido);
            if (regla.efecto)
                regla.efecto(r, valido);
        } else {
            // The record's own remission, last field of a consolidated set.
            const QStringView valor = r.valor();
            if (valor.isEmpty())
                v.mensaje = kMsgRemisionConsolidado;
            else
                res.remision = valor.toString();
        }
        // A refused empty field counts below as null and not here as invalid; an accepted one can
        // count as null too.
        if (!v.ok()) {
            rechazar(ctx, res, k, v.mensaje);
            if (contar && !v.vacio)
                ctx.calidad.cuentaErroresNVal(tabla.tipo, k);
        }
        if (contar && v.vacio)
            ctx.calidad.cuentaErroresNul(tabla.tipo, k);
    }
}

// Frames an administrator line: no remission of its own and no quality counts. Unlike frameIps,
// each field before the last must end in a comma, so "a,b" with 14 fields stops at field 2 without
// judging it.
void frameEas(LoadContext &ctx, const TablaCampos &tabla, const QString &remision, ResultadoRegistro &res)
{
    const QString &linea = res.linea;
    const qsizetype largo = linea.size();
    const int n = tabla.numCampos;
    res.remision = remision;
    RegistroEnCurso r(ctx, res);
    qsizetype fin = -1;
    for (int k = 1; k <= n; ++k) {
        const qsizetype inicio = fin + 1;
        const qsizetype coma = inicio <= largo ? linea.indexOf(u',', inicio) : -1;
        if (coma >= 0) {
            fin = coma;
        } else if (k == n) {
            // Reached only without a further comma. The AM table reads 15 of 16 fields, so there a
            // comma normally ends field 15 and the 16th is left alone.
            fin = largo;
        } else {
            rechazar(ctx, res, n, kMsgCamposMenor);
            break;
        }
        qsizetype desde, cuanto;
        recortar(linea, qMin(inicio, largo), qMin(fin, largo), desde, cuanto);
        res.fijarTramo(k, desde, cuanto);
        const ReglaCampo &regla = tabla.reglas[size_t(k - 1)];
        r.posicion = k;
        r.regla = &regla;
        r.marca = false;
        const Veredicto v = juzgar(regla, r);
        agregarClave(regla, r, v.ok());
        if (regla.efecto)
            regla.efecto(r, v.ok());
        if (!v.ok())
            rechazar(ctx, res, k, v.mensaje);
    }
}

} // namespace

void CheckRips(LoadContext &ctx, const TablaCampos &tabla, const QString &linea, qint64 numLinea,
               const QString &remision, ResultadoRegistro &res)
{
    // The frames index reglas by k - 1 up to numCampos, so a table with fewer rules would be read
    // past its end. Release builds of Qt drop this check.
    Q_ASSERT(int(tabla.reglas.size()) == tabla.numCampos);
    ctx.RegistroActual = linea;
    ctx.NumRegistro = numLinea;
    ctx.almacen().nuevoRegistro();
    res.iniciar(tabla.tipo, tabla.estructura, tabla.numCampos, linea, numLinea);
    if (tabla.estructura == Estructura::IPS)
        frameIps(ctx, tabla, remision, res);
    else
        frameEas(ctx, tabla, remision, res);
    // The key is closed for refused records too, once every field has had its chance to add terms.
    res.cerrarClave();
    if (res.aceptado)
        return;
    // The rows are written once the record has been judged, in field order,
    // so that a transaction recovered after a failed validator keeps them.
    if (ctx.rechazos)
        for (const MensajeCampo &m : std::as_const(res.mensajes))
            ctx.rechazos->rechazar(ctx, Rechazo{res.tipo, res.estructura, res.numLinea, m.texto, res.linea});
    // Counts records, not messages: three refused fields give three calls to rechazos and one
    // count.
    ctx.monitor.sumarContador(MonitorProceso::Rechazados);
}

ResultadoRegistro CheckRips(LoadContext &ctx, const TablaCampos &tabla, const QString &linea, qint64 numLinea,
                            const QString &remision)
{
    ResultadoRegistro r;
    CheckRips(ctx, tabla, linea, numLinea, remision, r);
    return r;
}

} // namespace norvane
