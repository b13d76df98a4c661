#pragma once

// Layout and drawing internals of DocumentoReporte, shared by its two
// source files. Not part of the library's interface.

#include "reporting/DocumentoReporte.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

namespace norvane::reporte {

// Where a text is evaluated: the whole report, or one group.
struct Ambito
{
    int nivel = -1;     // -1: the report
    int segmento = -1;
    int pagina = 0;     // 0-based
};

// Widths of texts per font, kept for the document: listings repeat their
// codes, dates and causes on every page, and measuring is what costs.
class MedidorTexto
{
public:
    const QFontMetricsF &metricas(const QFont &f);
    double ancho(const QFont &f, const QString &t);

private:
    struct Entrada
    {
        QFont fuente;
        QFontMetricsF fm;
        QHash<QString, double> anchos;
    };
    Entrada &entrada(const QFont &f);
    std::vector<std::unique_ptr<Entrada>> m_entradas;
};

// Receives what a page draws: a painter, or a list of texts for tests.
class Lienzo
{
public:
    virtual ~Lienzo() = default;
    virtual void texto(const QRectF &r, const QString &t, const QFont &f, Alineacion a, bool ajustar) = 0;
    virtual void linea(const QLineF &l, double grosor) = 0;
    virtual void fondo(const QRectF &r, const QColor &c) = 0;
};

struct DocumentoReporte::Interno
{
    struct Col
    {
        const ColumnaPlantilla *c = nullptr;
        double x = 0, w = 0;
        Alineacion alinear = Alineacion::Izquierda;
        FormatoValor formato;
        int campo = -1, numerador = -1, denominador = -1;
        int total = -1; // aggregated position of the column's total
    };
    struct Conjunto
    {
        QList<Col> cols;
        double altoTitulos = 0;
        bool hayTitulos = false;
    };
    enum TipoBanda : quint8 { LineaEncabezado, ColumnasGrupo, Detalle, LineaPie, LineaResumen, SinDatos, Titulos };
    struct Banda
    {
        TipoBanda tipo = Detalle;
        qint8 nivel = -1;
        bool separador = false;
        bool saltoAntes = false;
        int indice = 0; // row, or group segment
        int linea = 0;  // line of the group's or summary's list
        float alto = 0;
    };

    const PlantillaReporte *p = nullptr;
    const DatosReporte *d = nullptr;
    const ContextoDocumento *ctx = nullptr;

    double ancho = 0, alto = 0; // printable area, 1/1200 inch
    QFont fuentes[5];           // by EstiloLinea
    double altoLinea[5] = {};
    QFont fuenteCelda, fuenteCeldaNegrita, fuenteTitulos;
    double altoCelda = 0;       // one text line in a cell
    double relleno = 0;         // cell padding

    QList<Conjunto> conjuntos;  // group levels' columns first, the detail columns last
    QList<int> conjuntoDeNivel; // -1 when the level shows no columns
    int conjuntoDetalle = 0;

    QList<int> encabezadoVisible, pieVisible; // page header and footer lines shown
    double altoEncabezado = 0, altoTitulos = 0, altoPie = 0;
    // The level whose groups carry the column headings above their rows
    // ("titulosColumnas"; -1: they stand under the page header), the
    // headings' height, and the pages that go on with rows and repeat them.
    int nivelTitulos = -1;
    double altoTitulosColumnas = 0;
    QList<int> paginasConTitulos;

    QList<Banda> bandas;
    QList<int> inicioPagina;

    void preparar(const QPageLayout &diseno);
    void maquetar();

    // Texts and values.
    QString evaluar(const TextoPlantilla &t, const Ambito &a, bool *vacio = nullptr) const;
    bool omitida(const LineaPlantilla &ln, const Ambito &a) const; // "omitirVacia" and all its fields empty
    QString valorParte(const TextoPlantilla::Parte &parte, const Ambito &a) const;
    QString celda(const Col &c, int fila) const;                          // a detail cell
    QString celdaGrupo(const Col &c, int nivel, int segmento) const;       // a group's columns line
    QString celdaTotal(const Col &c, const Ambito &a) const;               // a "totales" line
    const QList<Acumulado> &acumulados(const Ambito &a) const;
    double sumaBase(int agregado, bool baseGrupo, int fila) const;
    FormatoValor formatoPorDefecto(int campo) const;

    // Geometry.
    double altoBanda(const Banda &b) const;
    double altoFilaColumnas(const Conjunto &cj, const std::function<QString(const Col &)> &valor) const;
    int lineasAjustadas(const QString &t, const QFont &f, double ancho) const;
    // Lines a band line takes: a left text alone that is wider than the page
    // runs on over more lines instead of being cut; so does the label of a
    // totals line, over its figures, when it does not fit beside them.
    int renglones(const LineaPlantilla &ln, const Ambito &a) const;
    // Where the label of a totals line must end: before the first figure.
    double finEtiqueta(const Conjunto &totales, const Ambito &a) const;
    bool etiquetaAlLado(const QString &texto, const QFont &f, const Ambito &a) const;
    mutable MedidorTexto medidor;
    const QList<LineaPlantilla> &lineasDe(const Banda &b) const;

    void dibujar(Lienzo &l, int pagina) const;
    void dibujarTitulos(Lienzo &l, double y) const;
    void dibujarLinea(Lienzo &l, const LineaPlantilla &ln, const Ambito &a, double y, double h,
                      const Conjunto *totales) const;
    void dibujarColumnas(Lienzo &l, const Conjunto &cj, double y, double h,
                         const std::function<QString(const Col &)> &valor, const QFont &f) const;
};

} // namespace norvane::reporte
