/*
 * Draws one page of a report as an image in a scroll area and offers turning, zoom, printing,
 * preview and PDF export. mostrarReporte asks the report for its document and keeps either a
 * pointer to it or the error text; dibujarPagina then shows whichever there is. Page, zoom and
 * size changes lead back to dibujarPagina, which puts the work off while the viewer is hidden.
 * Printing and preview share imprimirEn, which lays the report out again when the printer's paper
 * differs. The document belongs to the report, not to the viewer.
 */
#include "reporting/ui/VisorReporte.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/Utilidades.h"
#include "reporting/ErrorReporte.h"
#include "reporting/ReporteCargado.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

QToolButton *boton(QWidget *padre, const char *nombre, const QString &texto, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    // Without a focus policy the button does not take the keyboard, so key presses keep going
    // where they went before the click.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The cursor of a long task, restored whatever happens.
struct CursorEspera
{
    // Qt stacks override cursors, so each one set needs its own restore; the destructor gives it
    // even when an exception leaves the block.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

VisorReporte::VisorReporte(QWidget *parent) : QWidget(parent)
{
    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(4, 2, 4, 2);
    barra->setSpacing(2);
    btnImprimir = boton(this, "btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el reporte (Ctrl+P)"));
    btnVistaPreliminar = boton(this, "btnVistaPreliminar", QStringLiteral("Vista preliminar"),
                               QStringLiteral("Ver el reporte como saldrá impreso"));
    btnExportarPdf = boton(this, "btnExportarPdf", QStringLiteral("Exportar a PDF"), QStringLiteral("Guardar el reporte en un archivo PDF"));
    btnPrimera = boton(this, "btnPrimera", QStringLiteral("|<"), QStringLiteral("Primera página"));
    btnAnterior = boton(this, "btnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior (Re Pág)"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setMinimumWidth(110);
    lblPagina->setAlignment(Qt::AlignCenter);
    btnSiguiente = boton(this, "btnSiguiente", QStringLiteral(">"), QStringLiteral("Página siguiente (Av Pág)"));
    btnUltima = boton(this, "btnUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setFocusPolicy(Qt::NoFocus);
    // Each item carries the mode that Zoom() takes: 1 and 2 for the two fits, or the percentage
    // itself. Zoom() finds the item again by that value.
    cmbZoom->addItem(QStringLiteral("Página completa"), int(PaginaCompleta));
    cmbZoom->addItem(QStringLiteral("Ancho de página"), int(AnchoDePagina));
    for (int p : {50, 75, 100, 125, 150, 200})
        cmbZoom->addItem(QStringLiteral("%1 %").arg(p), p);
    for (QWidget *w : std::initializer_list<QWidget *>{btnImprimir, btnVistaPreliminar, btnExportarPdf})
        barra->addWidget(w);
    barra->addSpacing(16);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrimera, btnAnterior, lblPagina, btnSiguiente, btnUltima})
        barra->addWidget(w);
    barra->addSpacing(16);
    barra->addWidget(cmbZoom);
    barra->addStretch(1);

    scrPagina = new QScrollArea(this);
    scrPagina->setObjectName(QStringLiteral("scrPagina"));
    scrPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPagina->setBackgroundRole(QPalette::Dark);
    lblHoja = new QLabel;
    lblHoja->setObjectName(QStringLiteral("lblHoja"));
    lblHoja->setAlignment(Qt::AlignCenter);
    lblHoja->setWordWrap(true);
    // The scroll area takes ownership of lblHoja, which was made without a parent.
    scrPagina->setWidget(lblHoja);

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addLayout(barra);
    todo->addWidget(scrPagina, 1);

    connect(btnImprimir, &QToolButton::clicked, this, &VisorReporte::imprimir);
    connect(btnVistaPreliminar, &QToolButton::clicked, this, &VisorReporte::vistaPreliminar);
    connect(btnExportarPdf, &QToolButton::clicked, this, &VisorReporte::exportarPdf);
    connect(btnPrimera, &QToolButton::clicked, this, [this] { irAPagina(0); });
    // The page asked for may lie outside the report; irAPagina brings it back into range.
    connect(btnAnterior, &QToolButton::clicked, this, [this] { irAPagina(m_pagina - 1); });
    connect(btnSiguiente, &QToolButton::clicked, this, [this] { irAPagina(m_pagina + 1); });
    connect(btnUltima, &QToolButton::clicked, this, [this] { irAPagina(paginas() - 1); });
    // activated is sent for the user's choices only, so the setCurrentIndex inside Zoom() does not
    // call back here.
    connect(cmbZoom, &QComboBox::activated, this, [this](int i) { Zoom(cmbZoom->itemData(i).toInt()); });
    actualizarControles();
}

void VisorReporte::mostrarReporte(reporte::ReporteCargado *r)
{
    m_reporte = r;
    // m_documento points into the report. Once a setter there drops the pages, mostrarReporte has
    // to be called again before the pointer is used.
    m_documento = nullptr;
    m_error.clear();
    m_errorDelServidor = false;
    m_pagina = 0;
    if (!r) {
        m_error = QStringLiteral("No hay un reporte cargado.");
    } else {
        try {
            // Declared inside the try block, so the normal cursor is back before the handler runs.
            CursorEspera espera;
            m_documento = &r->documento();
        } catch (const reporte::ErrorReporte &e) {
            m_error = e.mensaje();
            m_errorDelServidor = e.delServidor();
        }
    }
    dibujarPagina();
}

void VisorReporte::mostrarSinLeer(reporte::ReporteCargado *r, const QString &error)
{
    m_reporte = r;
    m_documento = nullptr;
    m_error = error;
    // Set as if this report had failed itself, so errorDelServidor() answers the same for it as
    // for the one that did.
    m_errorDelServidor = true;
    m_pagina = 0;
    dibujarPagina();
}

int VisorReporte::paginas() const
{
    return m_documento ? m_documento->paginas() : 0;
}

void VisorReporte::irAPagina(int indice)
{
    if (!m_documento)
        return;
    // With 3 pages, -1 becomes 0 and 3 becomes 2. std::clamp needs a lower bound no greater than
    // the upper one, so the document must have at least one page.
    indice = std::clamp(indice, 0, paginas() - 1);
    if (indice == m_pagina)
        return;
    m_pagina = indice;
    dibujarPagina();
    // A new page starts at its top, not where the previous one was scrolled to.
    scrPagina->verticalScrollBar()->setValue(0);
}

void VisorReporte::Zoom(int modo)
{
    m_zoom = modo;
    const int i = cmbZoom->findData(modo);
    // A percentage missing from the list is still applied; the box then keeps its former item.
    if (i >= 0)
        cmbZoom->setCurrentIndex(i);
    dibujarPagina();
}

void VisorReporte::dibujarPagina()
{
    actualizarControles();
    // A hidden viewer draws when it is shown.
    if (!isVisible()) {
        // Several changes while hidden cost a single drawing, made by showEvent. The window relies
        // on this when it zooms all its hidden viewers.
        m_pendiente = true;
        return;
    }
    m_pendiente = false;
    if (!m_documento) {
        lblHoja->setPixmap(QPixmap());
        lblHoja->setText(m_error.isEmpty() ? QString() : QStringLiteral("No se puede mostrar el reporte.\n\n") + m_error);
        // The label fills the visible area, so the wrapped message is centred in it.
        lblHoja->resize(scrPagina->viewport()->size());
        return;
    }
    const QSizeF pagina = m_documento->disenoPagina().fullRectPoints().size();
    const double dpiPantalla = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    // The margin of 16 pixels keeps a fitted page a little smaller than the visible area.
    const QSize vista = scrPagina->viewport()->size() - QSize(16, 16);
    double dpi = dpiPantalla;
    // A point is 1/72 inch, so pixels * 72 / points gives the resolution that fits: 850 pixels for
    // a page 612 points wide is 100 dpi. The floor of 20 keeps the resolution positive when the
    // area is tiny or its size goes negative after the margin. The whole-page mode takes the
    // smaller of the two fits, so neither side overflows.
    if (m_zoom == AnchoDePagina)
        dpi = std::max(20.0, vista.width() * 72.0 / pagina.width());
    else if (m_zoom == PaginaCompleta)
        dpi = std::max(20.0, std::min(vista.width() * 72.0 / pagina.width(), vista.height() * 72.0 / pagina.height()));
    else if (m_zoom > 2)
        dpi = dpiPantalla * m_zoom / 100.0;
    // The image is drawn in physical pixels and shown in logical ones. At a ratio of 2, a 100 dpi
    // page is drawn at 200 dpi and the label gets half the image's size, which keeps the text
    // sharp.
    const qreal escala = devicePixelRatioF();
    QImage img = m_documento->imagenPagina(m_pagina, dpi * escala);
    img.setDevicePixelRatio(escala);
    lblHoja->setText(QString());
    lblHoja->setPixmap(QPixmap::fromImage(img));
    lblHoja->resize(img.size() / escala);
}

void VisorReporte::actualizarControles()
{
    const bool hay = m_documento != nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{btnImprimir, btnVistaPreliminar, btnExportarPdf, cmbZoom})
        w->setEnabled(hay);
    btnPrimera->setEnabled(hay && m_pagina > 0);
    btnAnterior->setEnabled(hay && m_pagina > 0);
    // m_pagina counts from 0 and the label from 1: on the last of 3 pages m_pagina is 2, 2 + 1 < 3
    // is false, and both forward buttons go off.
    btnSiguiente->setEnabled(hay && m_pagina + 1 < paginas());
    btnUltima->setEnabled(hay && m_pagina + 1 < paginas());
    lblPagina->setText(hay ? QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(paginas()) : QString());
}

void VisorReporte::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_pendiente)
        dibujarPagina();
}

void VisorReporte::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A percentage does not depend on the window's size, so that page is not drawn again. The fits
    // do, and so does the error message, whose label follows the visible area.
    if (m_zoom == AnchoDePagina || m_zoom == PaginaCompleta || !m_documento)
        dibujarPagina();
}

void VisorReporte::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_PageDown)
        irAPagina(m_pagina + 1);
    else if (e->key() == Qt::Key_PageUp)
        irAPagina(m_pagina - 1);
    else if (e->matches(QKeySequence::Print))
        imprimir();
    else
        QWidget::keyPressEvent(e);
}

void VisorReporte::avisar(const QString &texto) const
{
    MensajesPrograma().mostrar(kTituloMensajes, texto, InterfazMensajes::Icono::Critico);
}

bool VisorReporte::imprimirEn(QPrinter &printer)
{
    try {
        CursorEspera espera;
        // The operator may have chosen other paper: lay the report out on it.
        const QPageLayout papel = printer.pageLayout();
        // Owns the second layout until printing ends; doc merely points to it or to the displayed
        // document.
        std::unique_ptr<reporte::DocumentoReporte> otro;
        const reporte::DocumentoReporte *doc = m_documento;
        // The displayed layout is reused when the paper matches; otherwise the same rows are laid
        // out on the chosen paper, which may change the number of pages.
        if (!papel.isEquivalentTo(m_documento->disenoPagina())) {
            otro = m_reporte->documentoPara(papel);
            doc = otro.get();
        }
        // The printer's bounds are read only when the user chose a page range; otherwise 1 and 0
        // are passed.
        const bool rango = printer.printRange() == QPrinter::PageRange;
        const int desde = rango ? printer.fromPage() : 1;
        const int hasta = rango ? printer.toPage() : 0;
        // Printed to a file: the program writes it (ArchivoSalida), looked
        // at as it is opened, and puts it in place; the printer never opens
        // the name.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            QString error;
            if (doc->exportarPdf(printer.outputFileName(), &error, desde, hasta))
                return true;
            avisar(error);
            return false;
        }
        if (doc->imprimir(printer, desde, hasta))
            return true;
        avisar(QStringLiteral("No se pudo imprimir el reporte en «%1».").arg(printer.printerName()));
    } catch (const reporte::ErrorReporte &e) {
        avisar(e.mensaje());
    }
    // Reached after a failed print or a report error, both already told to the user.
    return false;
}

void VisorReporte::prepararImpresora(QPrinter &printer) const
{
    // The printer starts with the report's own paper, so unless the user changes it imprimirEn
    // finds an equal layout and computes no other.
    printer.setPageLayout(m_documento->disenoPagina());
    printer.setDocName(m_reporte->titulo());
}

void VisorReporte::imprimir()
{
    if (!m_documento)
        return;
    QPrinter printer(QPrinter::HighResolution);
    prepararImpresora(printer);
    printer.setFromTo(1, paginas());
    // A chooser set by fijarEleccionImpresora replaces the dialog; otherwise the lambda is run on
    // the spot. Either way the printer carries the choices, and false means cancelled.
    const bool elegida = m_elegirImpresora ? m_elegirImpresora(printer) : [&] {
        QPrintDialog dialogo(&printer, this);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        dialogo.setMinMax(1, paginas());
        return dialogo.exec() == QDialog::Accepted;
    }();
    if (elegida)
        imprimirEn(printer);
}

void VisorReporte::vistaPreliminar()
{
    if (!m_documento)
        return;
    QPrinter printer(QPrinter::HighResolution);
    prepararImpresora(printer);
    QPrintPreviewDialog dialogo(&printer, this);
    dialogo.setWindowTitle(QStringLiteral("Vista preliminar - ") + m_reporte->titulo());
    // The preview sends this whenever it needs the pages painted, such as after a change of paper,
    // with its own printer; the pages are then laid out to match.
    connect(&dialogo, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { imprimirEn(*p); });
    dialogo.setWindowState(Qt::WindowMaximized);
    dialogo.exec();
}

void VisorReporte::exportarPdf()
{
    if (!m_documento)
        return;
    QString nombre = m_reporte->titulo().trimmed();
    // Characters that Windows forbids in file names become underscores: "Ventas 01/02" gives
    // "Ventas 01_02". A slash left in would be taken as a folder.
    nombre.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (nombre.isEmpty())
        nombre = QStringLiteral("Reporte");
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString sugerido = QDir(carpeta).filePath(nombre + QStringLiteral(".pdf"));
    QString ruta;
    // Repeats until a name is accepted. An empty name, meaning cancelled, leaves without writing;
    // a refused name or a declined replacement asks again.
    for (;;) {
        // Qt's own question on an existing file would come before the
        // refusal of a database's file: asked here, after it.
        ruta = m_elegirArchivo ? m_elegirArchivo(sugerido)
                               : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a PDF"), sugerido,
                                                              QStringLiteral("Documentos PDF (*.pdf)"), nullptr,
                                                              QFileDialog::DontConfirmOverwrite);
        if (ruta.isEmpty())
            return;
        // The next round offers the name just given, so the user can correct it instead of typing
        // it anew.
        sugerido = ruta;
        if (const QString aviso = RechazoDeEscritura(ruta); !aviso.isEmpty()) {
            avisar(aviso);
            continue;
        }
        // The question is put only for a file that exists; a new name ends the loop without it.
        if (!QFileInfo::exists(ruta) ||
            MensajesPrograma().preguntar(QStringLiteral("Exportar a PDF"),
                                         QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?")
                                             .arg(QFileInfo(ruta).fileName()),
                                         InterfazMensajes::Icono::Advertencia, false))
            break;
    }
    QString error;
    bool ok = false;
    {
        // The inner block ends the wait cursor before a failure is told, so the message appears
        // with the normal one.
        CursorEspera espera;
        ok = m_documento->exportarPdf(ruta, &error);
    }
    if (!ok)
        avisar(error);
}

} // namespace norvane::ui
