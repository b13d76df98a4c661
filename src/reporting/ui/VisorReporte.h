#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace norvane::reporte {
class DocumentoReporte;
class ReporteCargado;
} // namespace norvane::reporte

namespace norvane::ui {

// The page viewer of one report slot: one page at a time, drawn when it is
// shown, with page turning, zoom, print, print preview and export to PDF.
// A report that cannot be computed shows why in place of its pages.
class VisorReporte : public QWidget
{
    Q_OBJECT
public:
    enum Zoom { PaginaCompleta = 1, AnchoDePagina = 2 }; // other values: percent

    explicit VisorReporte(QWidget *parent = nullptr);

    // Binds a report (nullptr: none) and displays its first page.
    void mostrarReporte(reporte::ReporteCargado *reporte);
    // Binds a report without reading it, showing `error` in place of its
    // pages: the server failed another report of the window.
    void mostrarSinLeer(reporte::ReporteCargado *reporte, const QString &error);
    // The report could not be read because the database server failed
    // (time-out, lock wait, lost connection), as the next read would now.
    bool errorDelServidor() const { return m_errorDelServidor; }
    reporte::ReporteCargado *reporte() const { return m_reporte; }
    void Zoom(int modo);

    int paginaActual() const { return m_pagina; }
    int paginas() const;
    void irAPagina(int indice);
    QString error() const { return m_error; }

    // How the printer and the PDF file are chosen; by default the print
    // dialog and the save dialog. Tests put their own here.
    void fijarEleccionImpresora(std::function<bool(QPrinter &)> f) { m_elegirImpresora = std::move(f); }
    void fijarEleccionArchivo(std::function<QString(const QString &sugerido)> f) { m_elegirArchivo = std::move(f); }

    void imprimir();
    void vistaPreliminar();
    void exportarPdf();

    QToolButton *btnImprimir;
    QToolButton *btnVistaPreliminar;
    QToolButton *btnExportarPdf;
    QToolButton *btnPrimera;
    QToolButton *btnAnterior;
    QToolButton *btnSiguiente;
    QToolButton *btnUltima;
    QLabel *lblPagina;
    QComboBox *cmbZoom;
    QScrollArea *scrPagina;
    QLabel *lblHoja;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void dibujarPagina();
    void actualizarControles();
    void prepararImpresora(QPrinter &printer) const;
    // Prints on the printer's paper, laying the report out again when it differs.
    bool imprimirEn(QPrinter &printer);
    void avisar(const QString &texto) const;

    reporte::ReporteCargado *m_reporte = nullptr;
    const reporte::DocumentoReporte *m_documento = nullptr;
    QString m_error;
    bool m_errorDelServidor = false;
    int m_pagina = 0;
    int m_zoom = AnchoDePagina;
    bool m_pendiente = false;
    std::function<bool(QPrinter &)> m_elegirImpresora;
    std::function<QString(const QString &)> m_elegirArchivo;
};

} // namespace norvane::ui
