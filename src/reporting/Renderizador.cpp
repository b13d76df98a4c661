/*
 * Draws the pages of a finished layout and delivers them to a painter, a paged device, a PDF file,
 * an image or a list of strings. Each of those outputs ends in Interno::dibujar, which walks one
 * page's bands from top to bottom and sends texts, rules and fills to a Lienzo. Positions are in
 * document units, so the painting callers set the scale first. Band heights, page starts and
 * column positions are read here and not changed, so they must be computed before any page is
 * drawn.
 */
#include "reporting/DocumentoInterno.h"

#include "common/ArchivoSalida.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

namespace norvane::reporte {

namespace {

// Document units in one typographic point (72 to the inch), so that rule widths and gaps can be
// written in points.
constexpr double kPorPunto = DocumentoReporte::kUnidadesPorPulgada / 72.0;

// The lines a wrapped text takes in a width, at most maxLineas.
QStringList partirLineas(const QString &t, const QFont &f, double ancho, int maxLineas)
{
    QStringList out;
    // Explicit breaks come first: each piece is wrapped by itself and gets only the rows the
    // earlier ones left. With maxLineas 3, a first piece that takes two rows leaves one for the
    // second, and a third is dropped.
    if (t.contains(u'\n')) {
        for (const QString &parte : t.split(u'\n')) {
            if (out.size() < maxLineas)
                out += partirLineas(parte, f, ancho, maxLineas - int(out.size()));
        }
        return out;
    }
    QTextLayout tl(t, f);
    QTextOption op;
    // Breaks between words where possible, and inside a word wider than the column, so a long code
    // does not run into the next cell.
    op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(op);
    tl.beginLayout();
    for (QTextLine l = tl.createLine(); l.isValid() && out.size() < maxLineas; l = tl.createLine()) {
        l.setLineWidth(ancho);
        // Trimmed because the line keeps the space it broke at, which would push right-aligned or
        // centred text off its edge.
        out << t.mid(l.textStart(), l.textLength()).trimmed();
    }
    tl.endLayout();
    return out;
}

// A number as the formats print it: money, counts, percentages.
bool esCifra(const QString &t)
{
    // Accepts "$ 1.234,50", "-3" and "12,5 %", and also codes made only of digits. A date such as
    // "2024-01-31" does not match, because hyphens may only come before the first digit.
    static const QRegularExpression cifra(QStringLiteral("^[-$ ]*[0-9][0-9.,]*( ?%)?$"));
    return cifra.match(t.trimmed()).hasMatch();
}

// Both canvases split and cut texts alike, so that what tests read is what
// the paper shows.
class LienzoBase : public Lienzo
{
public:
    LienzoBase(double altoRenglon, MedidorTexto &medidor) : m_altoRenglon(altoRenglon), m_medidor(medidor) {}

    // Tries the cases in order: a single line that fits, a figure shrunk to fit, a text cut with
    // an ellipsis, and a text wrapped over the rows the rectangle holds. Whichever applies, the
    // output goes through renglon, so a subclass decides only what happens to a finished line.
    void texto(const QRectF &r, const QString &t, const QFont &f, Alineacion a, bool ajustar) override
    {
        // A column no wider than its padding arrives with width 0 and prints nothing. This also
        // keeps the shrinking below from working with a zero width.
        if (t.isEmpty() || r.width() <= 0)
            return;
        const bool unaLinea = !t.contains(u'\n');
        const double w = unaLinea ? m_medidor.ancho(f, t) : 0.0;
        if (unaLinea && w <= r.width()) {
            // A wrapping cell receives the full row height, so a text that needs one line is held
            // to the first line; otherwise it would be centred vertically in a tall row.
            renglon(ajustar ? QRectF(r.x(), r.y(), r.width(), std::min(r.height(), m_altoRenglon)) : r, t, f, a, w);
            return;
        }
        if (!ajustar && unaLinea && esCifra(t)) {
            // A figure cut short is a wrong figure: it prints whole, smaller.
            QFont menor = f;
            if (f.pixelSize() > 0) {
                // Scales by the overflow: 33 pixels for a text 120 wide in a space of 100 gives
                // 27.5, cut to 27. Glyph widths do not shrink exactly in proportion, so the loop
                // then steps down until the text fits or reaches one pixel.
                menor.setPixelSize(std::max(1, int(f.pixelSize() * r.width() / w)));
                while (menor.pixelSize() > 1 && m_medidor.ancho(menor, t) > r.width())
                    menor.setPixelSize(menor.pixelSize() - 1);
            } else {
                menor.setPointSizeF(f.pointSizeF() * r.width() / w);
            }
            renglon(r, t, menor, a, m_medidor.ancho(menor, t));
            return;
        }
        if (!ajustar) {
            const QString corto = m_medidor.metricas(f).elidedText(t, Qt::ElideRight, r.width());
            renglon(r, corto, f, a, m_medidor.ancho(f, corto));
            return;
        }
        // The half unit absorbs rounding in the heights: with lines of 40, a height of 119.8 still
        // counts as three lines instead of two. At least one line is printed even in a lower
        // rectangle.
        const int max = std::max(1, int((r.height() + 0.5) / m_altoRenglon));
        const QStringList lineas = partirLineas(t, f, r.width(), max);
        for (int i = 0; i < lineas.size(); ++i)
            renglon(QRectF(r.x(), r.y() + i * m_altoRenglon, r.width(), m_altoRenglon), lineas.at(i), f, a,
                    m_medidor.ancho(f, lineas.at(i)));
    }

protected:
    // Receives one line already cut or wrapped; ancho is its width measured in f, so aligning it
    // needs no second measurement.
    virtual void renglon(const QRectF &r, const QString &t, const QFont &f, Alineacion a, double ancho) = 0;

    double m_altoRenglon;
    // Held by reference, so the measurer must outlive the canvas.
    MedidorTexto &m_medidor;
};

class LienzoPintor final : public LienzoBase
{
public:
    LienzoPintor(QPainter &p, double altoRenglon, MedidorTexto &medidor) : LienzoBase(altoRenglon, medidor), m_p(p)
    {
        m_p.setPen(Qt::black);
    }

    void linea(const QLineF &l, double grosor) override
    {
        m_p.setPen(QPen(Qt::black, grosor));
        m_p.drawLine(l);
        // Text is drawn with the same pen, so it goes back to plain black after each rule.
        m_p.setPen(Qt::black);
    }
    void fondo(const QRectF &r, const QColor &c) override { m_p.fillRect(r, c); }

protected:
    void renglon(const QRectF &r, const QString &t, const QFont &f, Alineacion a, double ancho) override
    {
        if (t.isEmpty())
            return;
        // The address alone is not enough: texto passes a local font for shrunken figures, and
        // another font may later sit at that same address. Setting the font is skipped only when
        // both address and value match.
        if (m_fuente != &f || !(m_p.font() == f)) {
            m_p.setFont(f);
            m_fuente = &f;
        }
        // Placed by hand on the baseline: the rectangle form of drawText lays
        // every text out again, and pages hold thousands of them.
        const QFontMetricsF &fm = m_medidor.metricas(f);
        const double x = a == Alineacion::Derecha ? r.right() - ancho
                         : a == Alineacion::Centro ? r.x() + (r.width() - ancho) / 2
                                                   : r.x();
        // Centres the ascent and descent in the rectangle: with height 40, ascent 28 and descent 8
        // the baseline falls at 30, leaving 2 above and 2 below.
        const double base = r.y() + (r.height() + fm.ascent() - fm.descent()) / 2;
        m_p.drawText(QPointF(x, base), t);
    }

private:
    QPainter &m_p;
    const QFont *m_fuente = nullptr;
};

// Runs the same drawing pass without painting, keeping each non-empty line as it would appear,
// after cutting and wrapping. A cell wrapped over three lines gives three entries.
class LienzoTextos final : public LienzoBase
{
public:
    LienzoTextos(double altoRenglon, MedidorTexto &medidor) : LienzoBase(altoRenglon, medidor) {}
    QStringList textos;

    void linea(const QLineF &, double) override {}
    void fondo(const QRectF &, const QColor &) override {}

protected:
    void renglon(const QRectF &, const QString &t, const QFont &, Alineacion, double) override
    {
        if (!t.isEmpty())
            textos << t;
    }
};

const QColor kGrisTitulos(0xE4, 0xE4, 0xE4);

} // namespace

void DocumentoReporte::Interno::dibujarColumnas(Lienzo &l, const Conjunto &cj, double y, double h,
                                                const std::function<QString(const Col &)> &valor,
                                                const QFont &f) const
{
    for (const Col &c : cj.cols) {
        if (c.c->esEspacio())
            continue;
        // A one-line cell sits on the first line of a taller row.
        const double altoTexto = c.c->ajustar ? h - 2 * relleno : std::min(h - 2 * relleno, altoCelda);
        const QRectF r(c.x + relleno, y + relleno, std::max(0.0, c.w - 2 * relleno), altoTexto);
        l.texto(r, valor(c), c.c->negrita ? fuenteCeldaNegrita : f, c.alinear, c.c->ajustar);
    }
}

// Draws the three texts of a line and, when totales is given, the figures under that column set.
// The figures go first, because their placement fixes how much width and height the left text may
// take.
void DocumentoReporte::Interno::dibujarLinea(Lienzo &l, const LineaPlantilla &ln, const Ambito &a, double y, double h,
                                             const Conjunto *totales) const
{
    const QFont &f = fuentes[int(ln.estilo)];
    const double renglon = altoLinea[int(ln.estilo)];
    const QString izquierda = evaluar(ln.izquierda, a);
    // The label runs up to where the first total's figure begins; one that
    // does not fit there stands over the figures, which take the last line.
    double finIzquierda = ancho, altoIzquierda = h, yCifras = y;
    if (totales) {
        if (etiquetaAlLado(izquierda, f, a)) {
            finIzquierda = finEtiqueta(*totales, a);
        } else {
            // The figures keep the last line of the band and the label gets the rest: with h 80
            // and lines of 40, the label takes the upper 40 and the figures start at y + 40.
            altoIzquierda = std::max(0.0, h - renglon);
            yCifras = y + altoIzquierda;
        }
        for (const Col &c : totales->cols) {
            if (c.c->total == Agregado::Ninguno)
                continue;
            const QRectF r(c.x + relleno, yCifras, std::max(0.0, c.w - 2 * relleno), std::min(h, renglon));
            l.texto(r, celdaTotal(c, a), fuenteCeldaNegrita, c.alinear, false);
        }
    }
    // A band given more than one line's height holds a text that runs on.
    const bool corre = altoIzquierda > renglon * 1.5;
    l.texto(QRectF(relleno, y, std::max(0.0, finIzquierda - relleno), altoIzquierda), izquierda, f, Alineacion::Izquierda,
            corre);
    l.texto(QRectF(0, y, ancho, h), evaluar(ln.centro, a), f, Alineacion::Centro, false);
    l.texto(QRectF(relleno, y, ancho - 2 * relleno, h), evaluar(ln.derecha, a), f, Alineacion::Derecha, false);
}

// Stacks the headings of each column set that has titles, one below another. The fill uses
// altoTitulosColumnas while the closing rule falls after the summed altoTitulos of the sets, so
// the two must agree.
void DocumentoReporte::Interno::dibujarTitulos(Lienzo &l, double y) const
{
    l.fondo(QRectF(0, y, ancho, altoTitulosColumnas), kGrisTitulos);
    l.linea(QLineF(0, y, ancho, y), 0.8 * kPorPunto);
    for (const Conjunto &cj : conjuntos) {
        if (!cj.hayTitulos)
            continue;
        for (const Col &c : cj.cols) {
            if (c.c->titulo.isEmpty())
                continue;
            const QRectF r(c.x + relleno, y + relleno, std::max(0.0, c.w - 2 * relleno), cj.altoTitulos - 2 * relleno);
            l.texto(r, c.c->titulo, fuenteTitulos, c.alinear, true);
        }
        y += cj.altoTitulos;
    }
    l.linea(QLineF(0, y, ancho, y), 0.8 * kPorPunto);
}

void DocumentoReporte::Interno::dibujar(Lienzo &l, int pagina) const
{
    // Level and index -1 stand for no group: page header, footer and summary lines are evaluated
    // with this scope.
    const Ambito ambitoPagina{-1, -1, pagina};
    double y = 0;
    for (int i : encabezadoVisible) {
        const LineaPlantilla &ln = p->encabezado.at(i);
        const double h = altoLinea[int(ln.estilo)];
        dibujarLinea(l, ln, ambitoPagina, y, h, nullptr);
        y += h;
    }
    // The body starts at the reserved height, not where the last header line ended, so it stays in
    // step with the layout.
    y = altoEncabezado;
    if (altoTitulos > 0)
        dibujarTitulos(l, y);
    y = altoEncabezado + altoTitulos;
    // Pages that continue a group's rows repeat the headings here; where the group starts, a
    // Titulos band draws them instead.
    if (paginasConTitulos.contains(pagina)) {
        dibujarTitulos(l, y);
        y += altoTitulosColumnas;
    }
    // A page runs up to the next page's first band. With starts 0, 40, 75 and 90 bands, page 1
    // draws 40 to 74 and page 2 draws 75 to 89; an index past the last page gives an empty range.
    const int desde = inicioPagina.value(pagina, int(bandas.size()));
    const int hasta = pagina + 1 < inicioPagina.size() ? inicioPagina.at(pagina + 1) : int(bandas.size());
    for (int i = desde; i < hasta; ++i) {
        const Banda &b = bandas.at(i);
        const double h = b.alto;
        // A level outside the template's groups gives an invalid colour, which the cases below
        // take as no background.
        const QColor fondoGrupo = b.nivel >= 0 && b.nivel < p->grupos.size() ? p->grupos.at(b.nivel).fondo : QColor();
        switch (b.tipo) {
        case LineaEncabezado:
            // Leaves only the switch: a band without a line still draws its separator and takes up
            // its height.
            if (b.linea < 0)
                break;
            if (fondoGrupo.isValid())
                l.fondo(QRectF(0, y, ancho, h), fondoGrupo);
            dibujarLinea(l, lineasDe(b).at(b.linea), Ambito{b.nivel, b.indice, pagina}, y, h, nullptr);
            break;
        case ColumnasGrupo: {
            if (fondoGrupo.isValid())
                l.fondo(QRectF(0, y, ancho, h), fondoGrupo);
            const int nivel = b.nivel, seg = b.indice;
            dibujarColumnas(l, conjuntos.at(conjuntoDeNivel.at(nivel)), y, h,
                            [&](const Col &c) { return celdaGrupo(c, nivel, seg); }, fuenteCelda);
            break;
        }
        case Detalle: {
            const int fila = b.indice;
            dibujarColumnas(l, conjuntos.at(conjuntoDetalle), y, h, [&](const Col &c) { return celda(c, fila); },
                            fuenteCelda);
            break;
        }
        case LineaPie:
        case LineaResumen: {
            const LineaPlantilla &ln = lineasDe(b).at(b.linea);
            const Ambito a = b.tipo == LineaPie ? Ambito{b.nivel, b.indice, pagina} : ambitoPagina;
            // Totals use the detail column set in group footers too, so the figures line up under
            // the rows they add up.
            dibujarLinea(l, ln, a, y, h, ln.totales ? &conjuntos.at(conjuntoDetalle) : nullptr);
            break;
        }
        case Titulos:
            dibujarTitulos(l, y);
            break;
        case SinDatos: {
            QFont f = fuentes[int(EstiloLinea::Normal)];
            f.setItalic(true);
            l.texto(QRectF(0, y, ancho, h), p->sinDatos, f, Alineacion::Centro, false);
            break;
        }
        }
        // Drawn after the band's own fill, which would otherwise cover it.
        if (b.separador)
            l.linea(QLineF(0, y, ancho, y), 0.4 * kPorPunto);
        y += h;
    }

    if (!pieVisible.isEmpty()) {
        // Anchored to the bottom of the page however short the body is. altoPie has to include the
        // gap after the rule as well as the lines, or the last line would pass the bottom edge.
        y = alto - altoPie;
        l.linea(QLineF(0, y, ancho, y), 0.4 * kPorPunto);
        y += 3 * kPorPunto;
        for (int i : pieVisible) {
            const LineaPlantilla &ln = p->pie.at(i);
            const double h = altoLinea[int(ln.estilo)];
            dibujarLinea(l, ln, ambitoPagina, y, h, nullptr);
            y += h;
        }
    }
}

// Maps document units to the device's resolution, on top of any transform the caller has set, and
// restores the painter afterwards so that scales do not pile up from page to page. indice counts
// from 0.
void DocumentoReporte::dibujarPagina(QPainter &p, int indice) const
{
    const double escala = p.device()->logicalDpiX() / kUnidadesPorPulgada;
    p.save();
    p.scale(escala, p.device()->logicalDpiY() / kUnidadesPorPulgada);
    LienzoPintor l(p, d->altoCelda, d->medidor);
    d->dibujar(l, indice);
    p.restore();
}

// desde and hasta count from 1 and are both included; a hasta of 0, negative or past the end means
// the last page.
bool DocumentoReporte::imprimir(QPagedPaintDevice &dispositivo, int desde, int hasta) const
{
    const int total = paginas();
    if (hasta <= 0 || hasta > total)
        hasta = total;
    desde = std::max(1, desde);
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = desde; i <= hasta; ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // between pages.
        if (i > desde)
            dispositivo.newPage();
        dibujarPagina(p, i - 1);
    }
    return p.end();
}

// Writes the pages through a PDF device and commits the file only if all the drawing succeeded. On
// failure it returns false and, when error is not null, leaves a message there for the user.
bool DocumentoReporte::exportarPdf(const QString &ruta, QString *error, int desde, int hasta) const
{
    ArchivoSalida archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        if (error)
            *error = !archivo.rechazo().isEmpty()
                         ? archivo.rechazo()
                         : QStringLiteral("No se pudo crear el archivo «%1»: %2").arg(ruta, archivo.errorString());
        return false;
    }
    {
        // The inner block destroys the PDF writer before commit, so nothing still holds the file
        // when it is finished.
        QPdfWriter pdf(&archivo);
        pdf.setResolution(int(kUnidadesPorPulgada));
        pdf.setPageLayout(m_diseno);
        pdf.setCreator(QStringLiteral("Norvane RIPS"));
        pdf.setTitle(m_contexto.titulo);
        if (!imprimir(pdf, desde, hasta)) {
            archivo.cancelWriting();
            if (error)
                *error = QStringLiteral("No se pudo escribir el archivo «%1».").arg(ruta);
            return false;
        }
    }
    if (!archivo.commit()) {
        if (error)
            *error = QStringLiteral("No se pudo guardar el archivo «%1»: %2").arg(ruta, archivo.errorString());
        return false;
    }
    return true;
}

// Renders the whole sheet, margins included: a letter page of 612 by 792 points at 96 dpi gives
// 816 by 1056 pixels.
QImage DocumentoReporte::imagenPagina(int indice, double dpi) const
{
    const QRectF pagina = m_diseno.fullRectPoints();
    const QRectF util = m_diseno.paintRect(QPageLayout::Point);
    const double k = dpi / 72.0;
    QImage img(QSize(int(pagina.width() * k + 0.5), int(pagina.height() * k + 0.5)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // An image has no page layout to place the origin inside the margins, so it is moved by hand.
    // This comes before the scale because the offset is already in pixels.
    p.translate(util.x() * k, util.y() * k);
    p.scale(dpi / kUnidadesPorPulgada, dpi / kUnidadesPorPulgada);
    LienzoPintor l(p, d->altoCelda, d->medidor);
    d->dibujar(l, indice);
    return img;
}

// Returns the texts in drawing order, which is not strictly reading order: on a totals line the
// figures come before the label.
QStringList DocumentoReporte::textosPagina(int indice) const
{
    LienzoTextos l(d->altoCelda, d->medidor);
    d->dibujar(l, indice);
    return l.textos;
}

// Gives each column's usable width, less the padding on both sides as in dibujarColumnas, with the
// fonts its cells and heading are drawn in. Spacer columns are included.
QList<DocumentoReporte::ColumnaEnPagina> DocumentoReporte::columnasEnPagina() const
{
    QList<ColumnaEnPagina> out;
    for (const Interno::Conjunto &cj : d->conjuntos) {
        for (const Interno::Col &c : cj.cols)
            out << ColumnaEnPagina{c.c, std::max(0.0, c.w - 2 * d->relleno),
                                   c.c->negrita ? d->fuenteCeldaNegrita : d->fuenteCelda, d->fuenteTitulos};
    }
    return out;
}

} // namespace norvane::reporte
