/*
 * Turns a report template and its data into a list of bands, each with a height, and cuts that
 * list into pages. The constructor calls preparar, which works out fonts, column positions and the
 * heights kept for page header, footer and titles, and then maquetar, which builds the bands and
 * the page starts from those measures. An Ambito (level, segment, page) says which rows a text
 * speaks for, a negative level meaning the whole report. The cell and text functions turn it into
 * strings, and the layout calls them too, because a wrapped text must be known before its band has
 * a height.
 */
#include "reporting/DocumentoInterno.h"

#include "reporting/Formula.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace norvane::reporte {

namespace {

// Layout units per point and per millimetre. An inch is 72 points or 25.4 mm, so a 25.4 mm column
// comes out as wide as 72 points of text.
constexpr double kPorPunto = DocumentoReporte::kUnidadesPorPulgada / 72.0;
constexpr double kPorMm = DocumentoReporte::kUnidadesPorPulgada / 25.4;

// Sizes are rounded to whole units and kept at 1 or more, as Qt takes no pixel size of zero or
// less.
QFont fuente(const QString &familia, double puntos, bool negrita, bool cursiva = false)
{
    QFont f(familia);
    // A pixel size in layout units: the same measures on every device.
    f.setPixelSize(std::max(1, int(std::lround(puntos * kPorPunto))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF's "fi" must stay two letters for search and copy.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

double altoDe(const QFont &f)
{
    return QFontMetricsF(f).lineSpacing();
}

// Gives a column without an alignment of its own its side: numeric formats go to the right.
bool esNumerico(const FormatoValor &f)
{
    return f.esNumerico();
}

} // namespace

// The order matters: maquetar reads the fonts, column sets and heights that preparar leaves in
// Interno.
DocumentoReporte::DocumentoReporte(std::shared_ptr<const PlantillaReporte> plantilla,
                                   std::shared_ptr<const DatosReporte> datos, ContextoDocumento contexto,
                                   const QPageLayout &disenoPagina)
    : m_plantilla(std::move(plantilla)), m_datos(std::move(datos)), m_contexto(std::move(contexto)),
      m_diseno(disenoPagina), d(std::make_unique<Interno>())
{
    // Raw pointers into this object's own members, which keep the template and data alive. They
    // are taken from the members because the parameters have already been moved from.
    d->p = m_plantilla.get();
    d->d = m_datos.get();
    d->ctx = &m_contexto;
    d->preparar(m_diseno);
    d->maquetar();
}

// Defined where Interno is a complete type, which the unique_ptr needs in order to delete it.
DocumentoReporte::~DocumentoReporte() = default;

// Each entry of inicioPagina is the first band of a page, and maquetar starts the list with band
// 0, so a laid out report has at least one page.
int DocumentoReporte::paginas() const
{
    return int(d->inicioPagina.size());
}

// The format follows the column's data type. A negative index, meaning no field, gets the default
// format, as do types not named here.
FormatoValor DocumentoReporte::Interno::formatoPorDefecto(int campo) const
{
    if (campo < 0)
        return {};
    switch (d->tipoCampo(campo)) {
    case TipoDato::Numero:
        return {FormatoValor::Numero, -1};
    case TipoDato::Fecha:
        return {FormatoValor::Fecha, -1};
    case TipoDato::FechaHora:
        return {FormatoValor::FechaHora, -1};
    default:
        return {};
    }
}

// Computes the measures shared by all pages. The drawable area comes in points and is converted to
// layout units, the unit of all the heights and widths below.
void DocumentoReporte::Interno::preparar(const QPageLayout &diseno)
{
    const QRectF util = diseno.paintRect(QPageLayout::Point);
    ancho = util.width() * kPorPunto;
    alto = util.height() * kPorPunto;

    const double base = p->tamanoFuente;
    fuentes[int(EstiloLinea::Normal)] = fuente(p->familiaFuente, base, false);
    fuentes[int(EstiloLinea::Negrita)] = fuente(p->familiaFuente, base, true);
    fuentes[int(EstiloLinea::Titulo)] = fuente(p->familiaFuente, base + 5, true);
    fuentes[int(EstiloLinea::Subtitulo)] = fuente(p->familiaFuente, base + 2, true);
    // The small style is 1.5 points under the base but not below 5: a base of 10 gives 8.5, a base
    // of 6 gives 5.
    fuentes[int(EstiloLinea::Pequena)] = fuente(p->familiaFuente, std::max(5.0, base - 1.5), false);
    // The index is the EstiloLinea value, so a new style needs its font set above and a higher
    // bound here. The 15 % is the air between lines.
    for (int i = 0; i < 5; ++i)
        altoLinea[i] = altoDe(fuentes[i]) * 1.15;
    fuenteCelda = fuentes[int(EstiloLinea::Normal)];
    fuenteCeldaNegrita = fuentes[int(EstiloLinea::Negrita)];
    fuenteTitulos = fuenteCeldaNegrita;
    altoCelda = std::max(altoDe(fuenteCelda), altoDe(fuenteCeldaNegrita));
    relleno = 1.2 * kPorPunto;

    // Places a list of columns from left to right within the page width. Each Col keeps a pointer
    // to its template column, so the list passed in must belong to the template and not be a
    // temporary.
    const auto ubicar = [&](const QList<ColumnaPlantilla> &cols) {
        Conjunto cj;
        double suma = 0;
        int expandibles = 0;
        for (const ColumnaPlantilla &c : cols) {
            suma += c.ancho * kPorMm;
            expandibles += c.expandir ? 1 : 0;
        }
        // Too wide: every column shrinks alike; too narrow: the expanding ones grow.
        const double escala = suma > ancho ? ancho / suma : 1.0;
        // At most one of the two adjustments acts. On a width of 600, columns adding up to 800 are
        // scaled by 0.75, while columns adding up to 500 with two expanding ones give each of
        // those 50 more.
        const double extra = suma < ancho && expandibles ? (ancho - suma) / expandibles : 0.0;
        double x = 0;
        for (const ColumnaPlantilla &c : cols) {
            Col col;
            col.c = &c;
            col.x = x;
            col.w = c.ancho * kPorMm * escala + (c.expandir ? extra : 0.0);
            x += col.w;
            // Names are resolved once here, and -1 marks a part the column does not use. campo
            // indexes the row's fields, while numerador, denominador and total index the
            // accumulated figures of a group or the report.
            col.campo = c.campo.isEmpty() ? -1 : d->indiceCampo(c.campo);
            col.numerador = c.numerador.isEmpty() ? -1 : d->agregado(d->indiceCampo(c.numerador));
            col.denominador = c.denominador.isEmpty() ? -1 : d->agregado(c.denominador, c.unaVezPor);
            col.total = c.campo.isEmpty() ? -1 : d->agregado(c.campo, c.unaVezPor);
            if (c.formato)
                col.formato = *c.formato;
            else if (c.calculo == ColumnaPlantilla::Calculo::Porcentaje)
                col.formato = {FormatoValor::Porcentaje, -1};
            else if (c.calculo == ColumnaPlantilla::Calculo::Razon)
                col.formato = {FormatoValor::Decimal, -1};
            else
                col.formato = formatoPorDefecto(col.campo);
            // This has to come after the format is settled, since the default side depends on it.
            col.alinear = c.alinear.value_or(esNumerico(col.formato) ? Alineacion::Derecha : Alineacion::Izquierda);
            cj.hayTitulos = cj.hayTitulos || !c.titulo.isEmpty();
            cj.cols << col;
        }
        // Titles wrap like cells; the tallest sets the heading's height.
        int maxLineas = 0;
        // The width left for text is the column less its padding on both sides, kept at 1 or more
        // so that a very narrow column still gives the line breaker a positive width.
        for (const Col &col : cj.cols) {
            if (!col.c->titulo.isEmpty())
                maxLineas = std::max(maxLineas, lineasAjustadas(col.c->titulo, fuenteTitulos, std::max(1.0, col.w - 2 * relleno)));
        }
        // A set without titles takes no heading space, not even the padding.
        cj.altoTitulos = cj.hayTitulos ? maxLineas * altoCelda + 2 * relleno : 0.0;
        return cj;
    };
    // conjuntoDeNivel runs parallel to the groups and holds -1 for a level without columns. With
    // three levels of which only the second has columns it reads -1, 0, -1, and the detail set is
    // number 1.
    for (const GrupoPlantilla &g : p->grupos) {
        if (g.columnas.isEmpty()) {
            conjuntoDeNivel << -1;
            continue;
        }
        conjuntoDeNivel << int(conjuntos.size());
        conjuntos << ubicar(g.columnas);
    }
    // The detail set is added last and even when it has no columns, so conjuntoDetalle is a valid
    // index from here on.
    conjuntoDetalle = int(conjuntos.size());
    conjuntos << ubicar(p->columnas);

    // Page header and footer: the lines shown on every page and their height.
    const auto visibles = [&](const QList<LineaPlantilla> &ls, QList<int> &indices) {
        // Visibility is decided once, for the whole report, so the same height can be taken off
        // each page. The 3 points of gap are added only when some line shows.
        double suma = 0;
        for (int i = 0; i < ls.size(); ++i) {
            if (omitida(ls.at(i), {}))
                continue;
            indices << i;
            suma += altoLinea[int(ls.at(i).estilo)];
        }
        return suma > 0 ? suma + 3 * kPorPunto : 0.0;
    };
    altoEncabezado = visibles(p->encabezado, encabezadoVisible);
    altoPie = visibles(p->pie, pieVisible);
    altoTitulosColumnas = 0;
    for (const Conjunto &cj : conjuntos)
        altoTitulosColumnas += cj.altoTitulos;
    // The last level that asks for column titles wins, which is the innermost one.
    nivelTitulos = -1;
    for (int n = 0; n < p->grupos.size(); ++n)
        if (p->grupos.at(n).titulosColumnas)
            nivelTitulos = n;
    // Titles take up room on each page only when no group carries them. Otherwise they are bands
    // in the flow, and counting them here as well would charge their height twice.
    altoTitulos = nivelTitulos < 0 ? altoTitulosColumnas : 0.0;
}

// Tells whether a line is left out for the rows of its scope, from inicio up to but not including
// fin. A siVarios line needs several values of its field there, a siUno line needs that not to be
// so.
bool DocumentoReporte::Interno::omitida(const LineaPlantilla &ln, const Ambito &a) const
{
    if (!ln.siVarios.isEmpty() || !ln.siUno.isEmpty()) {
        const int inicio = a.nivel < 0 ? 0 : d->grupos(a.nivel).at(a.segmento).inicio;
        const int fin = a.nivel < 0 ? d->numeroFilas() : d->grupos(a.nivel).at(a.segmento).fin;
        if (!ln.siVarios.isEmpty() && !d->variosValores(d->indiceCampo(ln.siVarios), inicio, fin))
            return true;
        if (!ln.siUno.isEmpty() && d->variosValores(d->indiceCampo(ln.siUno), inicio, fin))
            return true;
    }
    if (!ln.omitirVacia)
        return false;
    // Only field values count: a label such as "Phone: " before a blank field does not keep the
    // line, and neither does a line made of literals alone.
    bool v1 = true, v2 = true, v3 = true;
    evaluar(ln.izquierda, a, &v1);
    evaluar(ln.centro, a, &v2);
    evaluar(ln.derecha, a, &v3);
    return v1 && v2 && v3;
}

// Finds the measuring entry of a font, adding it on first use. Entries are held by pointer so that
// references to them stay valid when the vector grows. The search is linear, which suits a handful
// of fonts.
MedidorTexto::Entrada &MedidorTexto::entrada(const QFont &f)
{
    for (auto &e : m_entradas) {
        if (e->fuente == f)
            return *e;
    }
    m_entradas.push_back(std::make_unique<Entrada>(Entrada{f, QFontMetricsF(f), {}}));
    return *m_entradas.back();
}

const QFontMetricsF &MedidorTexto::metricas(const QFont &f)
{
    return entrada(f).fm;
}

// Widths are remembered per font and text, since reports repeat many values and measuring is the
// costly part.
double MedidorTexto::ancho(const QFont &f, const QString &t)
{
    Entrada &e = entrada(f);
    const auto it = e.anchos.constFind(t);
    if (it != e.anchos.cend())
        return *it;
    // Bounded: a huge report of unique texts must not grow it without end.
    if (e.anchos.size() > 200000)
        e.anchos.clear();
    const double w = e.fm.horizontalAdvance(t);
    e.anchos.insert(t, w);
    return w;
}

// Counts the lines a text takes at a given width, at least 1 even when empty. Explicit line breaks
// are counted part by part, so "a", a blank line and "b" make 3.
int DocumentoReporte::Interno::lineasAjustadas(const QString &t, const QFont &f, double anchoUtil) const
{
    if (t.isEmpty())
        return 1;
    if (t.contains(u'\n')) {
        int n = 0;
        for (const QString &parte : t.split(u'\n'))
            n += lineasAjustadas(parte, f, anchoUtil);
        return n;
    }
    // Most of the cost is in QTextLayout, so a text that fits on one line is answered from the
    // remembered width.
    if (medidor.ancho(f, t) <= anchoUtil)
        return 1;
    QTextLayout tl(t, f);
    QTextOption op;
    // A word wider than the column is broken inside, so it cannot run into the next column.
    op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(op);
    tl.beginLayout();
    int n = 0;
    for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
        // The width must be set before the next createLine, because it decides where that next
        // line begins.
        l.setLineWidth(anchoUtil);
        ++n;
    }
    tl.endLayout();
    return std::max(1, n);
}

// The tallest wrapping cell sets the height of the row; columns that do not wrap count as one
// line. The text comes from the caller's function, so group rows can measure their own values.
double DocumentoReporte::Interno::altoFilaColumnas(const Conjunto &cj,
                                                  const std::function<QString(const Col &)> &valor) const
{
    int lineas = 1;
    for (const Col &c : cj.cols) {
        if (!c.c->ajustar)
            continue;
        lineas = std::max(lineas, lineasAjustadas(valor(c), c.c->negrita ? fuenteCeldaNegrita : fuenteCelda,
                                                  std::max(1.0, c.w - 2 * relleno)));
    }
    return lineas * altoCelda + 2 * relleno;
}

// Number of text lines a template line takes. Only a line with nothing in its centre or right part
// can wrap. With totals, a label that fits beside the figures gives 1, and one that wraps into two
// lines gives 3, the last for the figures.
int DocumentoReporte::Interno::renglones(const LineaPlantilla &ln, const Ambito &a) const
{
    if (!ln.centro.partes.isEmpty() || !ln.derecha.partes.isEmpty())
        return 1;
    const QString texto = evaluar(ln.izquierda, a);
    const QFont &f = fuentes[int(ln.estilo)];
    if (ln.totales && etiquetaAlLado(texto, f, a))
        return 1;
    // A label that does not fit beside its figures goes over them, on
    // lines of its own.
    return lineasAjustadas(texto, f, std::max(1.0, ancho - 2 * relleno)) + (ln.totales ? 1 : 0);
}

// The room for the label runs from the left padding to the point where the first figure of the
// detail columns begins.
bool DocumentoReporte::Interno::etiquetaAlLado(const QString &texto, const QFont &f, const Ambito &a) const
{
    return lineasAjustadas(texto, f, std::max(1.0, finEtiqueta(conjuntos.at(conjuntoDetalle), a) - relleno)) == 1;
}

// Finds where a label must end so as not to touch the totals: the leftmost start of a figure, less
// a gap. It measures the figure itself, not the column, so a short right-aligned total leaves more
// room.
double DocumentoReporte::Interno::finEtiqueta(const Conjunto &totales, const Ambito &a) const
{
    double fin = ancho;
    for (const Col &c : totales.cols) {
        const bool calculada = c.c->calculo != ColumnaPlantilla::Calculo::Ninguno;
        if (c.c->total == Agregado::Ninguno || (calculada ? c.numerador < 0 : c.total < 0))
            continue;
        const double util = std::max(0.0, c.w - 2 * relleno);
        const double libre = std::max(0.0, util - medidor.ancho(fuenteCeldaNegrita, celdaTotal(c, a)));
        // With x 300, width 100, padding 5 and a figure 40 wide, 50 units are free: a
        // right-aligned figure starts at 355 and the label ends at 345, while a centred one gives
        // 330 and 320.
        const double inicio = c.x + relleno
                              + (c.alinear == Alineacion::Derecha ? libre
                                 : c.alinear == Alineacion::Centro ? libre / 2
                                                                   : 0.0);
        fin = std::min(fin, inicio - 2 * relleno);
    }
    return fin;
}

// Gives the template list that a band's linea indexes. It is meant for line bands; a type other
// than group header or footer falls to the summary.
const QList<LineaPlantilla> &DocumentoReporte::Interno::lineasDe(const Banda &b) const
{
    switch (b.tipo) {
    case LineaEncabezado:
        return p->grupos.at(b.nivel).encabezado;
    case LineaPie:
        return p->grupos.at(b.nivel).pie;
    default:
        return p->resumen;
    }
}

// Works in two passes: first the bands in reading order with their heights, then the page starts.
// The second needs the heights of the bands that follow a header, so it cannot be merged into the
// first.
void DocumentoReporte::Interno::maquetar()
{
    const int niveles = d->niveles();
    const int filas = d->numeroFilas();
    QList<int> actual(niveles, -1); // current segment per level

    // Adds a band for each line not left out. The band stores indices rather than text, and its
    // height uses the same scope the line is evaluated in.
    const auto lineasVisibles = [&](const QList<LineaPlantilla> &ls, const Ambito &a, TipoBanda tipo, int nivel) {
        for (int i = 0; i < ls.size(); ++i) {
            const LineaPlantilla &ln = ls.at(i);
            if (omitida(ln, a))
                continue;
            Banda b;
            b.tipo = tipo;
            b.nivel = qint8(nivel);
            b.indice = a.segmento;
            b.linea = i;
            b.alto = float(altoLinea[int(ln.estilo)] * renglones(ln, a));
            bandas << b;
        }
    };

    const Conjunto &detalle = conjuntos.at(conjuntoDetalle);
    // Rows sorted by a name or grouped by a provider repeat the value of a
    // wrapped cell row after row: a value equal to the previous row's takes
    // its number of lines without being formatted and measured again.
    struct Ajuste
    {
        const Col *col;
        bool deCampo;          // the cell shows its field's value as it is formatted
        const QVariant *previo = nullptr;
        int lineas = 1;
    };
    // Compares texts in place, without copying them. Values of other types count as different, so
    // their cells are measured anew.
    const auto mismoTexto = [](const QVariant &a, const QVariant &b) {
        return a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString
               && *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    };
    std::vector<Ajuste> ajustes;
    for (const Col &c : detalle.cols) {
        if (c.c->ajustar)
            ajustes.push_back({&c, c.c->calculo == ColumnaPlantilla::Calculo::Ninguno && c.campo >= 0});
    }
    const bool detalleAjusta = !ajustes.empty();
    const auto altoDetalle = [&](int fila) {
        int lineas = 1;
        for (Ajuste &a : ajustes) {
            // A computed cell has no single value to compare, so it gets a null pointer and is
            // measured on each row. The remembered pointer refers to the report's data, which must
            // not change during the layout.
            const QVariant *v = a.deCampo ? &d->valor(fila, a.col->campo) : nullptr;
            if (!v || !a.previo || !mismoTexto(*v, *a.previo)) {
                a.lineas = lineasAjustadas(celda(*a.col, fila), a.col->c->negrita ? fuenteCeldaNegrita : fuenteCelda,
                                           std::max(1.0, a.col->w - 2 * relleno));
                a.previo = v;
            }
            lineas = std::max(lineas, a.lineas);
        }
        return lineas * altoCelda + 2 * relleno;
    };
    const double altoDetalleFijo = altoCelda + 2 * relleno;

    bandas.reserve(filas + 16);
    for (int fila = 0; fila < filas; ++fila) {
        // Groups open from the outermost level in, so the headers come out nested. Each level's
        // segments must follow one another from row 0, as only the next one is checked against the
        // current row.
        for (int n = 0; n < niveles; ++n) {
            const QList<SegmentoGrupo> &segs = d->grupos(n);
            const int s = actual[n] + 1;
            if (s >= segs.size() || segs.at(s).inicio != fila)
                continue;
            actual[n] = s;
            const GrupoPlantilla &g = p->grupos.at(n);
            // Remembers where this group's bands begin, so that the separator and page break go on
            // the first one actually added.
            const qsizetype primera = bandas.size();
            lineasVisibles(g.encabezado, Ambito{n, s, 0}, LineaEncabezado, n);
            if (conjuntoDeNivel.at(n) >= 0) {
                Banda b;
                b.tipo = ColumnasGrupo;
                b.nivel = qint8(n);
                b.indice = s;
                const Conjunto &cj = conjuntos.at(conjuntoDeNivel.at(n));
                b.alto = float(altoFilaColumnas(cj, [&](const Col &c) { return celdaGrupo(c, n, s); }));
                bandas << b;
            }
            if (n == nivelTitulos && altoTitulosColumnas > 0) {
                Banda b;
                b.tipo = Titulos;
                b.nivel = qint8(n);
                b.indice = s;
                b.alto = float(altoTitulosColumnas);
                bandas << b;
            }
            if (bandas.size() > primera) {
                bandas[primera].separador = g.separador;
                bandas[primera].saltoAntes = g.saltoPagina;
            } else if (g.saltoPagina) {
                // No header to carry the break: the first detail line will.
                Banda marca;
                // A band of no height and with no line (linea -1). Its header type makes the page
                // pass keep it together with what follows.
                marca.tipo = LineaEncabezado;
                marca.nivel = qint8(n);
                marca.indice = s;
                marca.linea = -1;
                marca.alto = 0;
                marca.saltoAntes = true;
                bandas << marca;
            }
        }
        if (!p->soloGrupos) {
            Banda b;
            b.tipo = Detalle;
            b.indice = fila;
            b.alto = float(detalleAjusta ? altoDetalle(fila) : altoDetalleFijo);
            bandas << b;
        }
        // Groups close from the innermost level out, mirroring the opening. fin is one past the
        // last row: a segment of rows 0 to 4 has fin 5, so its footer follows row 4.
        for (int n = niveles - 1; n >= 0; --n) {
            const SegmentoGrupo &seg = d->grupos(n).at(actual[n]);
            if (seg.fin != fila + 1)
                continue;
            lineasVisibles(p->grupos.at(n).pie, Ambito{n, actual[n], 0}, LineaPie, n);
        }
    }
    if (filas == 0) {
        Banda b;
        b.tipo = SinDatos;
        b.alto = float(altoLinea[int(EstiloLinea::Normal)] * 1.5);
        bandas << b;
    }
    // The summary is added even when there are no rows, after the no-data band.
    const qsizetype primeraResumen = bandas.size();
    lineasVisibles(p->resumen, Ambito{}, LineaResumen, -1);
    if (bandas.size() > primeraResumen)
        bandas[primeraResumen].separador = true;

    // Pages: a group's header lines stay with its first row.
    const double disponible = std::max(altoCelda * 3, alto - altoEncabezado - altoTitulos - altoPie);
    // A band taller than the page is cut down to the room available, so that it can be placed at
    // all.
    for (Banda &b : bandas)
        b.alto = float(std::min<double>(b.alto, disponible));
    inicioPagina = {0};
    double y = 0;
    const auto esCabecera = [&](qsizetype i) {
        const TipoBanda t = bandas.at(i).tipo;
        return t == LineaEncabezado || t == ColumnasGrupo || t == Titulos;
    };
    paginasConTitulos.clear();
    for (qsizetype i = 0; i < bandas.size(); ++i) {
        const Banda &b = bandas.at(i);
        double junto = b.alto;
        // The first band of a run of headers answers for the whole run plus the band after it.
        // With headers of 30 and 20 and a row of 15, a page with 60 left is closed early, as the
        // three need 65.
        if (esCabecera(i) && (i == 0 || !esCabecera(i - 1))) {
            qsizetype k = i + 1;
            while (k < bandas.size() && esCabecera(k))
                junto += bandas.at(k++).alto;
            if (k < bandas.size())
                junto += bandas.at(k).alto;
        }
        // A run taller than a page is counted as one full page. The 0.01 absorbs rounding, as band
        // heights are stored as float and summed as double.
        const bool lleno = y + std::min(junto, disponible) > disponible + 0.01;
        // No break is made while the page is still empty, so a first group that asks for a new
        // page does not leave a blank one before it.
        if (y > 0 && (lleno || b.saltoAntes)) {
            inicioPagina << int(i);
            y = 0;
            // Rows that go on from the page before stand under their headings again.
            if (nivelTitulos >= 0 && b.tipo == Detalle && altoTitulosColumnas > 0) {
                // Stores the page's index, counted from 0, and sets aside the height of the
                // repeated titles, which have no band of their own here.
                paginasConTitulos << int(inicioPagina.size()) - 1;
                y = altoTitulosColumnas;
            }
        }
        y += b.alto;
    }
}

const QList<Acumulado> &DocumentoReporte::Interno::acumulados(const Ambito &a) const
{
    if (a.nivel < 0)
        return d->totales();
    return d->grupos(a.nivel).at(a.segmento).acumulados;
}

// The base for a single row's percentage, found through the innermost segment that contains the
// row. Without groups it falls back to the report's total.
double DocumentoReporte::Interno::sumaBase(int agregado, bool baseGrupo, int fila) const
{
    // A row's share of its innermost group, or of the report.
    if (baseGrupo && d->niveles() > 0) {
        const int nivel = d->niveles() - 1;
        return d->grupos(nivel).at(d->segmentoDeFila(nivel, fila)).acumulados.at(agregado).suma;
    }
    return d->totales().at(agregado).suma;
}

namespace {

// A zero denominator gives a null value instead of infinity. With factor 100, 25 over 200 gives
// 12.5.
QVariant cociente(double num, double den, double factor)
{
    if (den == 0.0)
        return {};
    return num / den * factor;
}

// Reads a number also from a text column, ignoring blanks around it and expecting a decimal point
// whatever the system's locale. Null leaves ok false, so callers can tell it from a real zero.
double comoDoble(const QVariant &v, bool *ok)
{
    *ok = false;
    if (v.isNull())
        return 0.0;
    return v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(ok) : v.toDouble(ok);
}

} // namespace

// Text of a detail cell. A percentage or ratio whose numerator is not a number stays blank.
QString DocumentoReporte::Interno::celda(const Col &c, int fila) const
{
    switch (c.c->calculo) {
    case ColumnaPlantilla::Calculo::Ninguno:
        return c.campo < 0 ? QString() : formatear(d->valor(fila, c.campo), c.formato);
    case ColumnaPlantilla::Calculo::Porcentaje: {
        bool ok = false;
        // The name in the template gives this row's own value, while c.numerador is the index of
        // its accumulated sum, used as the base.
        const double v = comoDoble(d->valor(fila, d->indiceCampo(c.c->numerador)), &ok);
        if (!ok)
            return {};
        return formatear(cociente(v, sumaBase(c.numerador, c.c->baseGrupo, fila), 100.0), c.formato);
    }
    case ColumnaPlantilla::Calculo::Razon: {
        bool ok1 = false, ok2 = false;
        const double n = comoDoble(d->valor(fila, d->indiceCampo(c.c->numerador)), &ok1);
        const double m = comoDoble(d->valor(fila, d->indiceCampo(c.c->denominador)), &ok2);
        if (!ok1)
            return {};
        if (!ok2 || m == 0.0)
            return c.c->sinBase;
        return formatear(cociente(n, m, c.c->factor), c.formato);
    }
    }
    return {};
}

// A plain column shows the value of the group's first row, so it suits fields that do not vary
// within the group. Computed columns use the group's accumulated figures.
QString DocumentoReporte::Interno::celdaGrupo(const Col &c, int nivel, int segmento) const
{
    if (c.c->calculo == ColumnaPlantilla::Calculo::Ninguno)
        return celda(c, d->grupos(nivel).at(segmento).inicio);
    return celdaTotal(c, Ambito{nivel, segmento, 0});
}

// Text of a column's total for a group or the report. Percentages and ratios are computed from the
// sums, not by adding or averaging the row results.
QString DocumentoReporte::Interno::celdaTotal(const Col &c, const Ambito &a) const
{
    const QList<Acumulado> &acc = acumulados(a);
    switch (c.c->calculo) {
    case ColumnaPlantilla::Calculo::Ninguno: {
        if (c.c->total == Agregado::Ninguno || c.campo < 0)
            return {};
        const int k = c.total;
        if (k < 0)
            return {};
        const QVariant v = acc.at(k).resultado(c.c->total);
        // A count is a whole number whatever the column holds, so counting dates must not use the
        // date format.
        return formatear(v, c.c->total == Agregado::Cuenta ? FormatoValor{FormatoValor::Entero, -1} : c.formato);
    }
    case ColumnaPlantilla::Calculo::Porcentaje: {
        // A group's total over itself when the column is "of the group"
        // (its rows add up to 100 %), else over the report.
        const double parte = acc.at(c.numerador).suma;
        // With a part of 50 and a report total of 200 the result is 25 %, or 100 % for a column
        // "of the group". baseSuperior overrides both: if the enclosing group adds up to 80, it is
        // 62.5 %.
        double base = c.c->baseGrupo ? parte : d->totales().at(c.numerador).suma;
        if (c.c->baseSuperior && a.nivel > 0) {
            // The enclosing segment is found through this segment's first row, since groups are
            // nested.
            const int fila = d->grupos(a.nivel).at(a.segmento).inicio;
            base = d->grupos(a.nivel - 1).at(d->segmentoDeFila(a.nivel - 1, fila)).acumulados.at(c.numerador).suma;
        } else if (c.c->baseSuperior) {
            base = d->totales().at(c.numerador).suma;
        }
        return formatear(cociente(parte, base, 100.0), c.formato);
    }
    case ColumnaPlantilla::Calculo::Razon: {
        // The report itself has a negative level, so a desdeNivel of 0 leaves the ratio blank in
        // the report's total and shows it in the groups.
        if (a.nivel < c.c->desdeNivel)
            return {};
        const Acumulado &base = acc.at(c.denominador);
        // The maximum serves denominators that rows repeat. Rows of 10 over 5 and 30 over 5 give
        // 40 / 10 = 4 with the sum and 40 / 5 = 8 with the maximum, before the factor. No values
        // at all count as zero.
        const double den = c.c->denominadorMaximo ? (base.valores > 0 ? base.maximo : 0.0) : base.suma;
        if (den == 0.0)
            return c.c->sinBase;
        return formatear(cociente(acc.at(c.numerador).suma, den, c.c->factor), c.formato);
    }
    }
    return {};
}

// Joins literals and field values in order. vacio, when asked for, tells whether all the field
// values were blank, which also holds when there are no fields.
QString DocumentoReporte::Interno::evaluar(const TextoPlantilla &t, const Ambito &a, bool *vacio) const
{
    QString out;
    bool todosVacios = true;
    for (const TextoPlantilla::Parte &parte : t.partes) {
        if (!parte.esCampo()) {
            out += parte.literal;
            continue;
        }
        const QString v = valorParte(parte, a);
        todosVacios = todosVacios && v.trimmed().isEmpty();
        out += v;
    }
    if (vacio)
        *vacio = todosVacios;
    return out;
}

// Resolves one field of a text, trying in turn an aggregate, a special field, a formula of the
// template and a data column. A format written in the part wins over the default of each case.
QString DocumentoReporte::Interno::valorParte(const TextoPlantilla::Parte &parte, const Ambito &a) const
{
    const QString &n = parte.nombre;
    const auto conFormato = [&](const QVariant &v, FormatoValor defecto) {
        return formatear(v, parte.formato.value_or(defecto));
    };
    if (parte.agregado != Agregado::Ninguno) {
        const int k = d->agregado(n, parte.unaVezPor);
        if (k < 0)
            return {};
        return conFormato(acumulados(a).at(k).resultado(parte.agregado),
                          parte.agregado == Agregado::Cuenta ? FormatoValor{FormatoValor::Entero, -1}
                                                             : FormatoValor{FormatoValor::Numero, -1});
    }
    const auto filas = [&] { return a.nivel < 0 ? d->numeroFilas() : d->grupos(a.nivel).at(a.segmento).filas(); };
    switch (parte.especial) {
    case CampoEspecial::Ninguno:
        break;
    case CampoEspecial::TituloReporte:
        return ctx->titulo;
    case CampoEspecial::Pagina:
        return QString::number(a.pagina + 1);
    case CampoEspecial::Paginas:
        // The page starts are filled at the end of maquetar, so a line measured before that sees 1
        // here. The full count is there once the layout is done.
        return QString::number(std::max<qsizetype>(1, inicioPagina.size()));
    case CampoEspecial::FechaImpresion:
        return conFormato(ctx->impresion, {FormatoValor::Fecha, -1});
    case CampoEspecial::HoraImpresion:
        return conFormato(ctx->impresion, {FormatoValor::Hora, -1});
    case CampoEspecial::Registros:
        return conFormato(filas(), {FormatoValor::Entero, -1});
    case CampoEspecial::Grupos: {
        // For the whole report this counts the outermost groups, or 0 without levels; inside a
        // group, its direct subgroups.
        const int grupos = a.nivel < 0 ? (d->niveles() ? int(d->grupos(0).size()) : 0)
                                       : d->grupos(a.nivel).at(a.segmento).subgrupos;
        return conFormato(grupos, {FormatoValor::Entero, -1});
    }
    case CampoEspecial::Fuera:
        return conFormato(d->fuera(), {FormatoValor::Entero, -1});
    case CampoEspecial::Porcentaje: {
        // The group's rows over the report's; with keys, the group's
        // combinations over the report's.
        if (!parte.unaVezPor.isEmpty()) {
            const int k = d->agregado(parte.unaVezPor.last(), parte.unaVezPor);
            if (k < 0)
                return {};
            return conFormato(cociente(double(acumulados(a).at(k).presentes), double(d->totales().at(k).presentes), 100.0),
                              {FormatoValor::Porcentaje, -1});
        }
        return conFormato(cociente(filas(), d->numeroFilas(), 100.0), {FormatoValor::Porcentaje, -1});
    }
    }
    if (const FormulaPlantilla *f = p->formula(n)) {
        // The lookup is by lower-case name, so the context must store its keys in lower case. The
        // template's own text is used when there is no entry.
        const QString texto = ctx->textos.value(f->nombre.toLower(), f->defecto);
        if (f->esTexto())
            return texto;
        const int campo = d->indiceCampo(n);
        // Inside a group the formula's column is read at the group's first row. Otherwise only a
        // single literal can be shown, and a formula that needs row data gives an empty text.
        if (a.nivel >= 0 && campo >= 0)
            return conFormato(d->valor(d->grupos(a.nivel).at(a.segmento).inicio, campo), formatoPorDefecto(campo));
        const auto constante = TraductorFormula::valorConstante(texto);
        return constante ? conFormato(*constante, {}) : QString();
    }
    const int campo = d->indiceCampo(n);
    // A plain column has no single value for the whole report, so outside a group it gives an
    // empty text.
    if (campo < 0 || a.nivel < 0)
        return {};
    return conFormato(d->valor(d->grupos(a.nivel).at(a.segmento).inicio, campo), formatoPorDefecto(campo));
}

} // namespace norvane::reporte
