#pragma once

#include "reporting/DatosReporte.h"
#include "reporting/Plantilla.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace norvane::reporte {

// What a document shows besides its rows.
struct ContextoDocumento
{
    QString titulo;                  // report title
    QHash<QString, QString> textos;  // formula fields by lower-case name: texts as they are,
                                     // formulas as written (a literal formula shows its value)
    QDateTime impresion;             // date and time printed on the pages
};

// A computed report laid out on pages. The layout keeps one small entry per
// printed line, never the text itself; each page is drawn from the data when
// it is asked for, on any paged device (printer, PDF writer) or an image.
// Sizes inside are in 1/1200 inch, the same on every device.
class DocumentoReporte
{
public:
    static constexpr double kUnidadesPorPulgada = 1200.0;

    DocumentoReporte(std::shared_ptr<const PlantillaReporte> plantilla, std::shared_ptr<const DatosReporte> datos,
                     ContextoDocumento contexto, const QPageLayout &disenoPagina);
    ~DocumentoReporte();
    DocumentoReporte(const DocumentoReporte &) = delete;
    DocumentoReporte &operator=(const DocumentoReporte &) = delete;

    int paginas() const;
    const QPageLayout &disenoPagina() const { return m_diseno; }
    const PlantillaReporte &plantilla() const { return *m_plantilla; }
    const DatosReporte &datos() const { return *m_datos; }
    const ContextoDocumento &contexto() const { return m_contexto; }

    // Draws page indice (0-based) on a painter already begun on its device;
    // the page fills the device's full page, margins included.
    void dibujarPagina(QPainter &p, int indice) const;
    // Pages desde..hasta (1-based, 0 = last) on a printer or PDF writer,
    // whose page layout is set to this document's first. False when the
    // device cannot be painted on.
    bool imprimir(QPagedPaintDevice &dispositivo, int desde = 1, int hasta = 0) const;
    // Writes pages desde..hasta of the document as a PDF file, through
    // ArchivoSalida (never over a database's file); the error text in
    // Spanish on failure.
    bool exportarPdf(const QString &ruta, QString *error = nullptr, int desde = 1, int hasta = 0) const;
    // One page as an image at the given resolution, white background.
    QImage imagenPagina(int indice, double dpi) const;

    // The texts of a page as drawn, line by line (tests and searches).
    QStringList textosPagina(int indice) const;

    // The columns as laid out, the group levels' first and the detail
    // line's last: the width a cell's text has and the fonts of its cells
    // and its title (1/1200 inch). What a check of a template's layout reads.
    struct ColumnaEnPagina
    {
        const ColumnaPlantilla *columna = nullptr;
        double anchoTexto = 0;
        QFont fuente, fuenteTitulo;
    };
    QList<ColumnaEnPagina> columnasEnPagina() const;

    struct Interno;

private:
    std::shared_ptr<const PlantillaReporte> m_plantilla;
    std::shared_ptr<const DatosReporte> m_datos;
    ContextoDocumento m_contexto;
    QPageLayout m_diseno;
    std::unique_ptr<Interno> d;
};

} // namespace norvane::reporte
