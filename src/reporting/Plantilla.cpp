/*
 * Turns the JSON text of a report template into a checked PlantillaReporte, or throws an
 * ErrorReporte that names the template and, where one is known, the key path at fault. cargar
 * reads the file and hands its bytes to desdeJson, which walks the root object section by section
 * through a Lector. The Lector holds only the template name; its readers check presence, type and
 * range, and build the nested lines, columns and text fields. Rules that span several sections run
 * last, in soloSumas and cuentaFuera, because they need the finished model. The first problem
 * found ends the read, so a caller gets a complete template or none.
 */
#include "reporting/Plantilla.h"

#include "reporting/ErrorReporte.h"
#include "db/Dialect.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace norvane::reporte {

namespace {

// A key path for messages ("grupos[0].columnas[2].ancho").
struct Lector
{
    // Quoted in every message that fallar builds, so a reader of the error knows which template to
    // open.
    QString plantilla;

    // The single exit for an invalid template. An empty donde drops the path and its colon, which
    // suits faults of the whole document. Being noreturn, it lets opcion end without a return and
    // lets the readers use a value right after their check.
    [[noreturn]] void fallar(const QString &donde, const QString &que) const
    {
        throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                           QStringLiteral("La plantilla de reporte «%1» no es válida: %2%3.")
                               .arg(plantilla, donde.isEmpty() ? QString() : donde + QStringLiteral(": "), que));
    }

    // Rejects the first key outside the admitted list, so a misspelt optional key is an error
    // instead of silently leaving its default in force. The comparison is case-sensitive: "Titulo"
    // does not pass for "titulo". A new key must be added to the list of its section as well as
    // read.
    void soloClaves(const QJsonObject &o, const QString &donde, std::initializer_list<const char *> admitidas) const
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool conocida = false;
            for (const char *a : admitidas)
                conocida = conocida || it.key() == QLatin1String(a);
            if (!conocida)
                fallar(donde, QStringLiteral("la clave «%1» no se conoce").arg(it.key()));
        }
    }

    // The default stands in only for a missing key. An explicit JSON null is not undefined, so it
    // fails as a wrong type, and an empty string is returned as it is; callers that need a name
    // test for emptiness themselves.
    QString texto(const QJsonObject &o, const char *clave, const QString &donde, const QString &defecto = {}) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return defecto;
        if (!v.isString())
            fallar(ruta(donde, clave), QStringLiteral("se esperaba un texto"));
        return v.toString();
    }

    // The minimum is inclusive and applies to values from the template only; a default is returned
    // without being checked against it.
    double numero(const QJsonObject &o, const char *clave, const QString &donde, double defecto, double minimo) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return defecto;
        if (!v.isDouble() || v.toDouble() < minimo)
            fallar(ruta(donde, clave), QStringLiteral("se esperaba un número no menor que %1").arg(minimo));
        return v.toDouble();
    }

    // A missing flag reads as false. Numbers and strings such as 1 or "true" are refused, not
    // converted.
    bool logico(const QJsonObject &o, const char *clave, const QString &donde) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fallar(ruta(donde, clave), QStringLiteral("se esperaba true o false"));
        return v.toBool();
    }

    // Unlike the readers by key, this one has no default: an undefined value fails too, so callers
    // with an optional section test contains first.
    QJsonObject objeto(const QJsonValue &v, const QString &donde) const
    {
        if (!v.isObject())
            fallar(donde, QStringLiteral("se esperaba un objeto"));
        return v.toObject();
    }

    // A missing list and an empty one give the same result, an empty array. Callers that need at
    // least one element check that afterwards.
    QJsonArray arreglo(const QJsonObject &o, const char *clave, const QString &donde) const
    {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fallar(ruta(donde, clave), QStringLiteral("se esperaba una lista"));
        return v.toArray();
    }

    // An empty donde means the root, so no leading dot is written: ("", "pie") gives "pie" and
    // ("pagina", "papel") gives "pagina.papel".
    static QString ruta(const QString &donde, const char *clave)
    {
        return donde.isEmpty() ? QString::fromLatin1(clave) : donde + u'.' + QLatin1String(clave);
    }
    // Adds the zero-based position: ("grupos[0]", "columnas", 2) gives "grupos[0].columnas[2]".
    static QString ruta(const QString &donde, const char *clave, qsizetype i)
    {
        return ruta(donde, clave) + QStringLiteral("[%1]").arg(i);
    }

    // Looks the word up by exact, case-sensitive match. The names passed over are collected on the
    // way, so when nothing matches the list is complete and the message can show every accepted
    // word.
    template<typename T>
    T opcion(const QString &valor, const QString &donde, std::initializer_list<std::pair<const char *, T>> opciones) const
    {
        QStringList nombres;
        for (const auto &[nombre, v] : opciones) {
            if (valor == QLatin1String(nombre))
                return v;
            nombres << QString::fromLatin1(nombre);
        }
        fallar(donde, QStringLiteral("«%1» no es uno de: %2").arg(valor, nombres.join(QLatin1String(", "))));
    }

    // Agregado::Ninguno has no word here: a template gets no aggregate by leaving it out, and an
    // empty name fails like an unknown one.
    Agregado agregado(const QString &nombre, const QString &donde) const
    {
        return opcion<Agregado>(nombre, donde,
                                {{"suma", Agregado::Suma},
                                 {"cuenta", Agregado::Cuenta},
                                 {"promedio", Agregado::Promedio},
                                 {"minimo", Agregado::Minimo},
                                 {"maximo", Agregado::Maximo}});
    }

    // leerFormato reports an unknown name through an empty result, which must be tested before it
    // is dereferenced.
    FormatoValor formato(const QString &nombre, const QString &donde) const
    {
        const auto f = leerFormato(nombre);
        if (!f)
            fallar(donde, QStringLiteral("el formato «%1» no se conoce").arg(nombre));
        return *f;
    }

    // The special field a name stands for; a name that starts with "#" and
    // is none of them is an error, never some other figure.
    CampoEspecial especial(const QString &nombre, const QString &t, const QString &donde) const
    {
        // The names match without regard to case and are tried before anything else, so a row
        // field called "pagina" cannot be printed through braces: the page number takes its place.
        static const std::pair<const char *, CampoEspecial> especiales[] = {
            {"TituloReporte", CampoEspecial::TituloReporte},   {"Pagina", CampoEspecial::Pagina},
            {"Paginas", CampoEspecial::Paginas},               {"FechaImpresion", CampoEspecial::FechaImpresion},
            {"HoraImpresion", CampoEspecial::HoraImpresion},   {"#registros", CampoEspecial::Registros},
            {"#grupos", CampoEspecial::Grupos},                {"#porcentaje", CampoEspecial::Porcentaje},
            {"#fuera", CampoEspecial::Fuera}};
        for (const auto &[n, e] : especiales) {
            if (nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return e;
        }
        if (nombre.startsWith(u'#'))
            fallar(donde, QStringLiteral("el campo «%1» no se conoce en «%2» (se esperaba #registros, #grupos, #porcentaje "
                                         "o #fuera)")
                              .arg(nombre, t));
        return CampoEspecial::Ninguno;
    }

    // Splits a text into literal parts and brace fields, in printing order. A field reads as
    // aggregate:name por key,key|format, with everything but the name optional. "Total
    // {suma:Importe por Pedido, Linea}" gives the literal "Total " and then a part with agregado
    // Suma, nombre "Importe" and unaVezPor "Pedido" and "Linea". An empty text gives no parts.
    TextoPlantilla textoConCampos(const QString &t, const QString &donde) const
    {
        TextoPlantilla out;
        qsizetype i = 0;
        while (i < t.size()) {
            // Each "{" outside a field opens one, as there is no escape for it; a "}" with no
            // field open stays literal text.
            const qsizetype abre = t.indexOf(u'{', i);
            if (abre < 0) {
                out.partes << TextoPlantilla::Parte{t.mid(i), {}, Agregado::Ninguno, std::nullopt};
                break;
            }
            // Two fields in a row, or a field at the start, leave nothing between them, and no
            // empty literal is added.
            if (abre > i)
                out.partes << TextoPlantilla::Parte{t.mid(i, abre - i), {}, Agregado::Ninguno, std::nullopt};
            const qsizetype cierra = t.indexOf(u'}', abre);
            if (cierra < 0)
                fallar(donde, QStringLiteral("falta «}» en «%1»").arg(t));
            QString dentro = t.mid(abre + 1, cierra - abre - 1).trimmed();
            TextoPlantilla::Parte p;
            // The format is cut off first, so a colon or a "por" behind the bar is never taken for
            // part of the field itself.
            const qsizetype barra = dentro.indexOf(u'|');
            if (barra >= 0) {
                p.formato = formato(dentro.mid(barra + 1), donde);
                dentro = dentro.left(barra).trimmed();
            }
            // The aggregate goes next, before the split on "por", so that what remains starts with
            // the field name.
            const qsizetype dos = dentro.indexOf(u':');
            if (dos >= 0) {
                p.agregado = agregado(dentro.left(dos).trimmed(), donde);
                dentro = dentro.mid(dos + 1).trimmed();
            }
            // The word needs white space on both sides, so a name that merely contains those
            // letters, such as "Importe", is not split.
            static const QRegularExpression por(QStringLiteral("\\s+por\\s+"));
            const QStringList partes = dentro.split(por);
            if (partes.size() > 2)
                fallar(donde, QStringLiteral("«por» va una vez en «%1»").arg(t));
            if (partes.size() == 2)
                dentro = partes.at(0).trimmed();
            // The name is bare by now, without format, aggregate or keys, which is what the lookup
            // compares. Special fields are computed values and not row values, hence the refusal
            // to aggregate them.
            p.especial = especial(dentro, t, donde);
            if (p.especial != CampoEspecial::Ninguno && p.agregado != Agregado::Ninguno)
                fallar(donde, QStringLiteral("un total va sobre un campo de las filas, no sobre «%1», en «%2»").arg(dentro, t));
            // Keys make sense only where something is summed up, so a plain field with "por" is
            // refused; #porcentaje is the one special field that takes them.
            if (partes.size() == 2) {
                if (p.agregado == Agregado::Ninguno && p.especial != CampoEspecial::Porcentaje)
                    fallar(donde, QStringLiteral("«por» va tras un total o «#porcentaje» en «%1»").arg(t));
                for (const QString &k : partes.at(1).split(u','))
                    p.unaVezPor << k.trimmed();
                // A stray comma, as in "suma:Importe por Pedido,", leaves an empty key after the
                // split, and a null QString compares equal to it.
                if (p.unaVezPor.contains(QString()))
                    fallar(donde, QStringLiteral("falta un campo después de «por» en «%1»").arg(t));
            }
            // Catches "{}" as well as "{suma:}", where only the name is missing.
            if (dentro.isEmpty())
                fallar(donde, QStringLiteral("hay un campo sin nombre en «%1»").arg(t));
            p.nombre = dentro;
            out.partes << p;
            i = cierra + 1;
        }
        return out;
    }

    // A list of objects, each with only the keys given, read by leer.
    template<typename T, typename F>
    QList<T> lista(const QJsonObject &o, const char *clave, const QString &donde,
                   std::initializer_list<const char *> claves, F leer) const
    {
        // Elements keep the order of the JSON list. Each one is confirmed to be an object with
        // known keys before leer sees it, so leer has to check values only.
        QList<T> out;
        const QJsonArray a = arreglo(o, clave, donde);
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString d = ruta(donde, clave, i);
            const QJsonObject e = objeto(a.at(i), d);
            soloClaves(e, d, claves);
            out << leer(e, d);
        }
        return out;
    }

    // Reads the lines of a header, footer or summary. The three texts go through textoConCampos,
    // so a fault in a field is reported at the path of the line and not of the single text. A
    // missing text becomes one without parts.
    QList<LineaPlantilla> lineas(const QJsonObject &o, const char *clave, const QString &donde) const
    {
        const auto leer = [this](const QJsonObject &l, const QString &d) {
            LineaPlantilla lp;
            lp.izquierda = textoConCampos(texto(l, "izquierda", d), d);
            lp.centro = textoConCampos(texto(l, "centro", d), d);
            lp.derecha = textoConCampos(texto(l, "derecha", d), d);
            lp.estilo = opcion<EstiloLinea>(texto(l, "estilo", d, QStringLiteral("normal")), ruta(d, "estilo"),
                                            {{"normal", EstiloLinea::Normal},
                                             {"negrita", EstiloLinea::Negrita},
                                             {"titulo", EstiloLinea::Titulo},
                                             {"subtitulo", EstiloLinea::Subtitulo},
                                             {"pequena", EstiloLinea::Pequena}});
            lp.omitirVacia = logico(l, "omitirVacia", d);
            lp.siVarios = texto(l, "siVarios", d);
            lp.siUno = texto(l, "siUno", d);
            lp.totales = logico(l, "totales", d);
            return lp;
        };
        return lista<LineaPlantilla>(o, clave, donde,
                                     {"izquierda", "centro", "derecha", "estilo", "omitirVacia", "siVarios", "siUno", "totales"},
                                     leer);
    }

    // Reads the columns of the report or of a group; both use the same keys and rules. An absent
    // list gives no columns, which is allowed for a group and refused by desdeJson for the report.
    QList<ColumnaPlantilla> columnas(const QJsonObject &o, const char *clave, const QString &donde) const
    {
        const auto leer = [this](const QJsonObject &c, const QString &d) {
            ColumnaPlantilla cp;
            cp.campo = texto(c, "campo", d);
            // The presence of the key decides, not its content, so "calculo": null is an error and
            // not a plain column.
            if (c.contains(QLatin1String("calculo"))) {
                const QString dc = ruta(d, "calculo");
                if (!cp.campo.isEmpty())
                    fallar(d, QStringLiteral("una columna lleva «campo» o «calculo», no los dos"));
                const QJsonObject k = objeto(c.value(QLatin1String("calculo")), dc);
                soloClaves(k, dc, {"porcentaje", "base", "razon", "factor", "denominador", "desdeNivel", "sinBase"});
                if (k.contains(QLatin1String("porcentaje"))) {
                    cp.calculo = ColumnaPlantilla::Calculo::Porcentaje;
                    cp.numerador = texto(k, "porcentaje", dc);
                    // The three bases become two flags: "reporte" is 0 and sets neither, "grupo"
                    // is 1 and sets baseGrupo, "superior" is 2 and sets both. Code that tests
                    // baseGrupo alone therefore also matches "superior".
                    const int base = opcion<int>(texto(k, "base", dc, QStringLiteral("reporte")), ruta(dc, "base"),
                                                 {{"reporte", 0}, {"grupo", 1}, {"superior", 2}});
                    cp.baseGrupo = base >= 1;
                    cp.baseSuperior = base == 2;
                } else if (k.contains(QLatin1String("razon"))) {
                    cp.calculo = ColumnaPlantilla::Calculo::Razon;
                    const QJsonArray r = arreglo(k, "razon", dc);
                    // The size is tested first, so at(0) and at(1) are only reached when both
                    // exist; at() on a missing position is not allowed.
                    if (r.size() != 2 || !r.at(0).isString() || !r.at(1).isString())
                        fallar(ruta(dc, "razon"), QStringLiteral("se esperaba [numerador, denominador]"));
                    cp.numerador = r.at(0).toString();
                    cp.denominador = r.at(1).toString();
                    cp.factor = numero(k, "factor", dc, 1.0, 0.0);
                    cp.denominadorMaximo = opcion<bool>(texto(k, "denominador", dc, QStringLiteral("suma")),
                                                        ruta(dc, "denominador"), {{"suma", false}, {"maximo", true}});
                    // -1 is both the default and the lowest value accepted, so a missing level and
                    // an explicit -1 read the same. The cast drops any fraction: 1.8 becomes 1.
                    cp.desdeNivel = int(numero(k, "desdeNivel", dc, -1.0, -1.0));
                } else {
                    fallar(dc, QStringLiteral("se esperaba «porcentaje» o «razon»"));
                }
                if (cp.numerador.isEmpty())
                    fallar(dc, QStringLiteral("falta el campo del cálculo"));
                cp.sinBase = texto(k, "sinBase", dc);
            }
            cp.titulo = texto(c, "titulo", d);
            // The width is 20 when not given and may not go below 1.
            cp.ancho = numero(c, "ancho", d, 20.0, 1.0);
            cp.expandir = logico(c, "expandir", d);
            // Set only when the key is there, so a column without it keeps the initial value of
            // the field; the same goes for the format and the total below.
            if (c.contains(QLatin1String("alinear")))
                cp.alinear = opcion<Alineacion>(texto(c, "alinear", d), ruta(d, "alinear"),
                                                {{"izquierda", Alineacion::Izquierda},
                                                 {"centro", Alineacion::Centro},
                                                 {"derecha", Alineacion::Derecha}});
            if (c.contains(QLatin1String("formato")))
                cp.formato = formato(texto(c, "formato", d), ruta(d, "formato"));
            cp.ajustar = logico(c, "ajustar", d);
            cp.negrita = logico(c, "negrita", d);
            if (c.contains(QLatin1String("total")))
                cp.total = agregado(texto(c, "total", d), ruta(d, "total"));
            // A ratio or a percentage prints on every totals line, taken from
            // that line's sums, whether or not the template asks for it.
            if (cp.calculo != ColumnaPlantilla::Calculo::Ninguno && cp.total == Agregado::Ninguno)
                cp.total = Agregado::Suma;
            // The same idea as "por" in a text field, but written as a JSON list. Blank names are
            // refused and the others trimmed.
            for (const QJsonValue &v : arreglo(c, "unaVezPor", d)) {
                if (!v.isString() || v.toString().trimmed().isEmpty())
                    fallar(ruta(d, "unaVezPor"), QStringLiteral("se esperaban nombres de campos"));
                cp.unaVezPor << v.toString().trimmed();
            }
            // These two checks need calculo and denominadorMaximo already read, so they stay at
            // the end of the column.
            if (!cp.unaVezPor.isEmpty() && cp.calculo == ColumnaPlantilla::Calculo::Porcentaje)
                fallar(ruta(d, "unaVezPor"), QStringLiteral("no sirve con un porcentaje"));
            if (!cp.unaVezPor.isEmpty() && cp.calculo == ColumnaPlantilla::Calculo::Razon && cp.denominadorMaximo)
                fallar(ruta(d, "unaVezPor"), QStringLiteral("suma la base una vez por clave; no va con «maximo»"));
            return cp;
        };
        return lista<ColumnaPlantilla>(o, clave, donde,
                                       {"campo", "calculo", "titulo", "ancho", "expandir", "alinear", "formato", "ajustar",
                                        "negrita", "total", "unaVezPor"},
                                       leer);
    }
};

// Rows the database has summed keep their sums; counts, averages, extremes
// and ratios of them would count or compare combinations instead of rows.
void soloSumas(const Lector &lec, const PlantillaReporte &p)
{
    // Percentages pass: columnas gave them a Suma total unless the template named another, and
    // only Razon is refused among the calculations. The message names "sumarEnBase" because the
    // model no longer holds the JSON path of each column.
    const auto columnas = [&](const QList<ColumnaPlantilla> &cols) {
        for (const ColumnaPlantilla &c : cols) {
            if ((c.total != Agregado::Ninguno && c.total != Agregado::Suma)
                || c.calculo == ColumnaPlantilla::Calculo::Razon || !c.unaVezPor.isEmpty())
                lec.fallar(QStringLiteral("sumarEnBase"), QStringLiteral("solo admite sumas y porcentajes"));
        }
    };
    const auto lineas = [&](const QList<LineaPlantilla> &ls) {
        for (const LineaPlantilla &l : ls) {
            for (const TextoPlantilla *t : {&l.izquierda, &l.centro, &l.derecha}) {
                for (const TextoPlantilla::Parte &parte : t->partes) {
                    // Plain and special fields have agregado Ninguno and are accepted, unless they
                    // carry "por" keys, as #porcentaje may.
                    if ((parte.agregado != Agregado::Ninguno && parte.agregado != Agregado::Suma) || !parte.unaVezPor.isEmpty())
                        lec.fallar(QStringLiteral("sumarEnBase"), QStringLiteral("solo admite sumas y porcentajes"));
                }
            }
        }
    };
    columnas(p.columnas);
    lineas(p.encabezado);
    lineas(p.pie);
    lineas(p.resumen);
    // A list of lines or columns added to the template or to its groups must be passed through
    // here too, or it would escape the restriction.
    for (const GrupoPlantilla &g : p.grupos) {
        columnas(g.columnas);
        lineas(g.encabezado);
        lineas(g.pie);
    }
}

// Whether a text of the template counts the rows left out ({#fuera}).
bool cuentaFuera(const PlantillaReporte &p)
{
    // Columns need no look, since their field and title are plain strings and braces are only
    // interpreted in lines.
    const auto en = [](const QList<LineaPlantilla> &ls) {
        for (const LineaPlantilla &l : ls) {
            for (const TextoPlantilla *t : {&l.izquierda, &l.centro, &l.derecha}) {
                for (const TextoPlantilla::Parte &parte : t->partes) {
                    if (parte.especial == CampoEspecial::Fuera)
                        return true;
                }
            }
        }
        return false;
    };
    bool hay = en(p.encabezado) || en(p.pie) || en(p.resumen);
    for (const GrupoPlantilla &g : p.grupos)
        hay = hay || en(g.encabezado) || en(g.pie);
    return hay;
}

} // namespace

// The order of the steps matters in places: soloGrupos is read before the rule of sumarEnBase, and
// the checks at the end need all lines, columns and groups in place. nombre goes into the result
// and into the error messages.
PlantillaReporte PlantillaReporte::desdeJson(const QByteArray &json, const QString &nombre)
{
    Lector lec{nombre};
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        lec.fallar(QString(), QStringLiteral("error de sintaxis en el carácter %1 (%2)").arg(err.offset).arg(err.errorString()));
    if (!doc.isObject())
        lec.fallar(QString(), QStringLiteral("se esperaba un objeto"));
    const QJsonObject raiz = doc.object();
    lec.soloClaves(raiz, QString(),
                   {"formato", "titulo", "pagina", "fuente", "datos", "formulas", "encabezado", "pie", "grupos",
                    "columnas", "resumen", "sinDatos", "soloGrupos", "sumarEnBase"});
    // The match is exact, so a template written for another format mark is refused before any of
    // its sections is interpreted.
    if (lec.texto(raiz, "formato", QString()) != QLatin1String(kFormato))
        lec.fallar(QStringLiteral("formato"), QStringLiteral("se esperaba «%1»").arg(QLatin1String(kFormato)));

    PlantillaReporte p;
    p.nombre = nombre;
    p.titulo = lec.texto(raiz, "titulo", QString());
    // Passing the current value as the default keeps the text that the structure starts with when
    // the key is missing.
    p.sinDatos = lec.texto(raiz, "sinDatos", QString(), p.sinDatos);
    p.soloGrupos = lec.logico(raiz, "soloGrupos", QString());
    p.sumarEnBase = lec.logico(raiz, "sumarEnBase", QString());
    if (p.sumarEnBase && !p.soloGrupos)
        lec.fallar(QStringLiteral("sumarEnBase"), QStringLiteral("solo sirve con «soloGrupos»"));

    // Without this section the page values of the structure stand. With it, a missing "papel"
    // means letter and a missing "orientacion" means portrait, while missing margins are left as
    // they were.
    if (raiz.contains(QLatin1String("pagina"))) {
        const QString d = QStringLiteral("pagina");
        const QJsonObject pg = lec.objeto(raiz.value(d), d);
        lec.soloClaves(pg, d, {"papel", "orientacion", "margenes"});
        p.papel = lec.opcion<QPageSize::PageSizeId>(lec.texto(pg, "papel", d, QStringLiteral("carta")), d + QStringLiteral(".papel"),
                                                    {{"carta", QPageSize::Letter}, {"oficio", QPageSize::Legal}, {"a4", QPageSize::A4}});
        p.orientacion = lec.opcion<QPageLayout::Orientation>(
            lec.texto(pg, "orientacion", d, QStringLiteral("vertical")), d + QStringLiteral(".orientacion"),
            {{"vertical", QPageLayout::Portrait}, {"horizontal", QPageLayout::Landscape}});
        if (pg.contains(QLatin1String("margenes"))) {
            const QJsonArray m = lec.arreglo(pg, "margenes", d);
            if (m.size() != 4)
                lec.fallar(d + QStringLiteral(".margenes"), QStringLiteral("se esperaban cuatro medidas"));
            for (const QJsonValue &v : m) {
                if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 60)
                    lec.fallar(d + QStringLiteral(".margenes"), QStringLiteral("cada margen va de 0 a 60 mm"));
            }
            // The list follows the order of QMarginsF: left, top, right, bottom. [10, 15, 10, 20]
            // gives 15 mm at the top and 20 mm at the bottom.
            p.margenes = QMarginsF(m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble(), m.at(3).toDouble());
        }
    }
    if (raiz.contains(QLatin1String("fuente"))) {
        const QString d = QStringLiteral("fuente");
        const QJsonObject f = lec.objeto(raiz.value(d), d);
        lec.soloClaves(f, d, {"familia", "tamano"});
        p.familiaFuente = lec.texto(f, "familia", d, p.familiaFuente);
        // Below 5 the size is refused; the current size serves as the default.
        p.tamanoFuente = lec.numero(f, "tamano", d, p.tamanoFuente, 5.0);
    }

    {
        const QString d = QStringLiteral("datos");
        if (!raiz.contains(d))
            lec.fallar(QString(), QStringLiteral("falta «datos»"));
        const QJsonObject o = lec.objeto(raiz.value(d), d);
        lec.soloClaves(o, d, {"desde", "consulta", "alias", "tablas", "filtro", "orden", "ordenBinario", "fuera", "identidad"});
        DatosPlantilla &dp = p.datos;
        dp.desde = lec.texto(o, "desde", d).trimmed();
        dp.fuera = lec.texto(o, "fuera", d).trimmed();
        dp.consulta = lec.texto(o, "consulta", d).trimmed();
        dp.alias = lec.texto(o, "alias", d).trimmed();
        dp.filtro = lec.texto(o, "filtro", d).trimmed();
        lec.logico(o, "ordenBinario", d);
        // Equal emptiness means that both are given or both are missing, and either case is an
        // error. The texts are trimmed beforehand, so one made of spaces counts as missing.
        if (dp.desde.isEmpty() == dp.consulta.isEmpty())
            lec.fallar(d, QStringLiteral("lleva «desde» o «consulta», uno de los dos"));
        if (!dp.consulta.isEmpty() && dp.alias.isEmpty())
            lec.fallar(d, QStringLiteral("una «consulta» necesita su «alias»"));
        // Two forms are accepted, so the raw value is examined here. The list ["Pedidos"] gives
        // the pair (Pedidos, Pedidos), and the object {"p": "Pedidos"} gives (p, Pedidos): the
        // alias comes first, the table second.
        const QJsonValue t = o.value(QLatin1String("tablas"));
        if (t.isArray()) {
            for (const QJsonValue &v : t.toArray()) {
                if (!v.isString())
                    lec.fallar(d + QStringLiteral(".tablas"), QStringLiteral("se esperaban nombres"));
                dp.tablas << qMakePair(v.toString(), v.toString());
            }
        } else if (t.isObject()) {
            const QJsonObject to = t.toObject();
            for (auto it = to.begin(); it != to.end(); ++it) {
                if (!it.value().isString())
                    lec.fallar(d + QStringLiteral(".tablas"), QStringLiteral("se esperaba el nombre de la tabla de «%1»").arg(it.key()));
                dp.tablas << qMakePair(it.key(), it.value().toString());
            }
        } else if (!t.isUndefined()) {
            lec.fallar(d + QStringLiteral(".tablas"), QStringLiteral("se esperaba una lista o un objeto"));
        }
        // Without named tables, a query is known by its alias, with no table behind it, and a
        // "desde" that is a single identifier stands for itself. Anything longer, such as a join,
        // cannot be resolved from its text and must list its tables.
        if (dp.tablas.isEmpty()) {
            if (!dp.consulta.isEmpty())
                dp.tablas << qMakePair(dp.alias, QString());
            else if (esIdentificadorSeguro(dp.desde))
                dp.tablas << qMakePair(dp.desde, dp.desde);
            else
                lec.fallar(d, QStringLiteral("con un «desde» de varias tablas hay que nombrar sus «tablas»"));
        }
        // Each alias must be a valid identifier. The table name is held to that only without a
        // query, because the pair made above for a query leaves it empty.
        for (const auto &[alias, tabla] : dp.tablas) {
            if (!esIdentificadorSeguro(alias) || (dp.consulta.isEmpty() && !esIdentificadorSeguro(tabla)))
                lec.fallar(d + QStringLiteral(".tablas"), QStringLiteral("«%1» no es un nombre de tabla válido").arg(alias));
        }
        for (const QJsonValue &v : lec.arreglo(o, "orden", d)) {
            // simplified collapses runs of spaces, so "Fecha   desc" splits into "Fecha" and
            // "desc". A value that is not a string becomes an empty text here and is refused by
            // the test below.
            const QStringList partes = v.toString().simplified().split(u' ');
            const auto es = [&](const char *palabra) {
                return partes.size() == 2 && partes.at(1).compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
            };
            if (!v.isString() || partes.isEmpty() || partes.first().isEmpty() || partes.size() > 2
                || (partes.size() == 2 && !es("desc") && !es("asc") && !es("alfabetico")))
                lec.fallar(d + QStringLiteral(".orden"),
                           QStringLiteral("se esperaba «Campo», «Campo desc» o «Campo alfabetico»"));
            // "asc" is accepted but sets no flag, so "Fecha" and "Fecha asc" give the same entry.
            // "desc" and "alfabetico" exclude each other, as only one word may follow the field.
            dp.orden << OrdenPlantilla{partes.first(), es("desc"), es("alfabetico")};
        }
        for (const QJsonValue &v : lec.arreglo(o, "identidad", d)) {
            if (!v.isString() || v.toString().trimmed().isEmpty())
                lec.fallar(d + QStringLiteral(".identidad"), QStringLiteral("se esperaban nombres de campos"));
            dp.identidad << v.toString().trimmed();
        }
    }

    if (raiz.contains(QLatin1String("formulas"))) {
        const QString d = QStringLiteral("formulas");
        const QJsonObject f = lec.objeto(raiz.value(d), d);
        // QJsonObject iterates in key order, so the formulas are stored sorted by name and not as
        // they were written in the template.
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (!it.value().isString())
                lec.fallar(d + u'.' + it.key(), QStringLiteral("se esperaba un texto"));
            // Names are looked up without regard to case, so "Total" and "total", two distinct
            // keys in JSON, collide here. Letting both in would make the second one unreachable.
            if (p.formula(it.key()))
                lec.fallar(d, QStringLiteral("«%1» está dos veces").arg(it.key()));
            p.formulas << FormulaPlantilla{it.key(), it.value().toString()};
        }
    }

    p.encabezado = lec.lineas(raiz, "encabezado", QString());
    p.pie = lec.lineas(raiz, "pie", QString());
    p.resumen = lec.lineas(raiz, "resumen", QString());
    p.columnas = lec.columnas(raiz, "columnas", QString());
    // The report itself needs at least one column, even if its groups bring their own.
    if (p.columnas.isEmpty())
        lec.fallar(QString(), QStringLiteral("faltan las «columnas»"));

    const QJsonArray grupos = lec.arreglo(raiz, "grupos", QString());
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString d = QStringLiteral("grupos[%1]").arg(i);
        const QJsonObject g = lec.objeto(grupos.at(i), d);
        lec.soloClaves(g, d,
                       {"campo", "encabezado", "columnas", "pie", "fondo", "separador", "saltoPagina", "titulosColumnas"});
        GrupoPlantilla gp;
        gp.campo = lec.texto(g, "campo", d);
        // A group is defined by the field it breaks on, so it cannot do without one; its other
        // keys are optional.
        if (gp.campo.isEmpty())
            lec.fallar(d, QStringLiteral("falta «campo»"));
        gp.encabezado = lec.lineas(g, "encabezado", d);
        gp.columnas = lec.columnas(g, "columnas", d);
        gp.pie = lec.lineas(g, "pie", d);
        if (g.contains(QLatin1String("fondo"))) {
            // QColor takes names such as "lightgray" and codes such as "#e0e0e0". Other text, the
            // empty one included, gives an invalid colour and is refused.
            gp.fondo = QColor(lec.texto(g, "fondo", d));
            if (!gp.fondo.isValid())
                lec.fallar(d + QStringLiteral(".fondo"), QStringLiteral("el color no es válido"));
        }
        gp.separador = lec.logico(g, "separador", d);
        gp.saltoPagina = lec.logico(g, "saltoPagina", d);
        gp.titulosColumnas = lec.logico(g, "titulosColumnas", d);
        // gp is appended only after this test, so it is compared with the earlier groups and never
        // with itself. The error therefore points at the second group that asks for the titles.
        if (gp.titulosColumnas && std::any_of(p.grupos.cbegin(), p.grupos.cend(),
                                              [](const GrupoPlantilla &o) { return o.titulosColumnas; }))
            lec.fallar(d + QStringLiteral(".titulosColumnas"), QStringLiteral("solo un grupo lleva los títulos"));
        p.grupos << gp;
    }
    // Both closing checks go over the whole template, so they must stay after the last group has
    // been added.
    if (p.sumarEnBase)
        soloSumas(lec, p);
    if (p.datos.fuera.isEmpty() && cuentaFuera(p))
        lec.fallar(QStringLiteral("datos"), QStringLiteral("{#fuera} necesita «fuera»"));
    return p;
}

// A file that cannot be opened raises PlantillaNoDisponible, while one that opens with bad content
// raises PlantillaInvalida from desdeJson, so callers can tell the two apart. The template name is
// the file name without its last suffix: "ventas.v2.json" gives "ventas.v2".
PlantillaReporte PlantillaReporte::cargar(const QString &ruta)
{
    QFile f(ruta);
    const QString nombre = QFileInfo(ruta).completeBaseName();
    // An empty path is caught before open is tried.
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw ErrorReporte(ErrorReporte::PlantillaNoDisponible,
                           QStringLiteral("No se pudo abrir la plantilla de reporte «%1»: %2").arg(ruta, f.errorString()));
    return desdeJson(f.readAll(), nombre);
}

// The margins are given in millimetres, the unit in which desdeJson checks them.
QPageLayout PlantillaReporte::disenoPagina() const
{
    return QPageLayout(QPageSize(papel), orientacion, margenes, QPageLayout::Millimeter);
}

// Returns the first formula whose name matches without regard to case, or nullptr if there is
// none, so callers must test the result. The pointer leads into the formulas list of this object
// and does not outlive the object or a change to that list.
const FormulaPlantilla *PlantillaReporte::formula(const QString &n) const
{
    for (const FormulaPlantilla &f : formulas) {
        if (f.nombre.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace norvane::reporte
