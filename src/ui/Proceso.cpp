/*
 * Shows the progress of a run, with a result log, up to four captioned counters and a button that
 * prints the job. fijarRotulos chooses which counters a kind of run uses and acomodar then fits
 * the layout to the captions; fijarContador and mostrarContadores work on that choice. For
 * printing, CargaJob composes the report in the hidden rtbHeader, and BtnImprimirJob_Click copies
 * it to a separate document and sends that to a printer or a PDF file.
 */
#include "ui/Proceso.h"

#include "common/ArchivoSalida.h"
#include "common/Mensajes.h"
#include "common/TextoJob.h"
#include "ui/Pasos.h"
#include "common/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>

namespace norvane::ui {

namespace {

// Tops in twips. The counters' are relative to Frame2, which lies at 5730 in Frame1, and the
// captions' to Frame1: the first counter is at 5730 + 60 = 5790, 30 below its caption at 5760, and
// the other three pairs keep the same distance.
const int kTopesContador[4] = {60, 315, 570, 840};
const int kTopesRotulo[4] = {5760, 6015, 6270, 6540};

// The dialog works on the caller's printer, so the choices made in it are found there afterwards.
// False means the operator cancelled.
bool elegirConDialogo(QPrinter &impresora)
{
    QPrintDialog dlg(&impresora);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

Proceso::Proceso(InterfazMensajes &mensajes, QWidget *parent)
    : QWidget(parent), m_mensajes(mensajes), m_elegirImpresora(elegirConDialogo)
{
    setObjectName(QStringLiteral("Proceso"));
    setWindowTitle(QStringLiteral("Estado de Procesos"));
    setFixedSize(Pixeles(6060), Pixeles(7320));

    // The counters' frame lies under the result log; only its lower part,
    // below the log, shows.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Pixeles(30), Pixeles(390), Pixeles(6495), Pixeles(6825));

    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(Pixeles(2550), Pixeles(5730), Pixeles(1620), Pixeles(1095));
    // Disabling the frame disables the counters inside it, so they take no focus.
    Frame2->setEnabled(false);

    for (int i = 0; i < 4; ++i) {
        auto *t = new QLineEdit(QStringLiteral("0"), Frame2);
        t->setObjectName(QStringLiteral("txtEstado_%1").arg(i));
        t->setFrame(false);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setGeometry(Pixeles(300), Pixeles(kTopesContador[i]), Pixeles(1005), Pixeles(225));
        QPalette pal = t->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        // The counters are always drawn as disabled because of Frame2; this gives them the normal
        // text colour instead of the greyed one.
        pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
        t->setPalette(pal);
        t->hide();
        txtEstado[i] = t;

        auto *l = new QLabel(QStringLiteral("Aplicación"), Frame1);
        l->setObjectName(QStringLiteral("lblEstado_%1").arg(i));
        l->move(Pixeles(390), Pixeles(kTopesRotulo[i]));
        l->adjustSize();
        l->hide();
        lblEstado[i] = l;
    }

    rtbHeader = new QTextEdit(this);
    rtbHeader->setObjectName(QStringLiteral("rtbHeader"));
    rtbHeader->setGeometry(Pixeles(390), Pixeles(870), Pixeles(3645), Pixeles(3345));
    rtbHeader->hide();

    // Created after Frame1, so it lies on top of it. The log ends at 390 + 5715 = 6105 twips and
    // Frame2 begins at 390 + 5730 = 6120, which leaves the counters in view.
    rtbProceso = new QPlainTextEdit(this);
    rtbProceso->setObjectName(QStringLiteral("rtbProceso"));
    PrepararLog(rtbProceso);
    rtbProceso->setGeometry(Pixeles(30), Pixeles(390), Pixeles(5985), Pixeles(5715));

    CrearBarraTitulo(this, SSPanel1, lblProceso);

    BtnImprimirJob = new QPushButton(QStringLiteral("&Imprimir Job"), this);
    BtnImprimirJob->setObjectName(QStringLiteral("BtnImprimirJob"));
    ColocarBoton(BtnImprimirJob, 2190, 6450, 1785, 405);
    BtnImprimirJob->hide();
    connect(BtnImprimirJob, &QPushButton::clicked, this, &Proceso::BtnImprimirJob_Click);
    // Reads the sizes of the captions, counters, log, title panel and button, so all of them must
    // exist by now.
    acomodar();
}

// Run again whenever the captions change. The counters' position is worked out afresh each time,
// but the window only grows: shorter captions later do not narrow it.
void Proceso::acomodar()
{
    int finRotulos = 0;
    for (QLabel *l : lblEstado)
        if (!l->text().isEmpty())
            finRotulos = std::max(finRotulos, l->x() + l->width());
    // The counters begin after the widest caption.
    const int margen = Pixeles(60);
    // Captions ending at 220 pixels, a margin of 4 and counters 20 inside Frame2 put the frame at
    // 204, unless Pixeles(2550) is more.
    Frame2->move(std::max(Pixeles(2550), finRotulos + margen - txtEstado[0]->x()), Frame2->y());
    const int finContadores = Frame1->x() + Frame2->x() + txtEstado[0]->x() + txtEstado[0]->width();
    // The print button at the right, past the counters; the window widens
    // when the font leaves it no room there.
    const int ancho = std::max(Pixeles(1785), BtnImprimirJob->sizeHint().width());
    // Pixels lacking at the right: counters ending at 300, a button of 120 and two margins of 4
    // need 428, so a window of 404 grows by 24.
    const int falta = finContadores + margen + ancho + margen - width();
    if (falta > 0) {
        setFixedSize(width() + falta, height());
        Frame1->resize(Frame1->width() + falta, Frame1->height());
        rtbProceso->resize(rtbProceso->width() + falta, rtbProceso->height());
        SSPanel1->resize(SSPanel1->width() + falta, SSPanel1->height());
    }
    // Uses the width after any widening, so the button keeps its margin from the right edge.
    BtnImprimirJob->setGeometry(width() - margen - ancho, BtnImprimirJob->y(), ancho, BtnImprimirJob->height());
}

// CargaJob reads both values at each print, so they have to be set before the button is used.
void Proceso::fijarDatosJob(const QDate &fechaSistema, const QString &nombreEntidad)
{
    m_fechaSistema = fechaSistema;
    m_nombreEntidad = nombreEntidad;
}

void Proceso::fijarRotulos(MonitorProceso::Rotulos r)
{
    // Caption per counter; a null text hides the pair, an empty one leaves
    // the caption blank and the counter empty.
    std::array<QString, 4> rotulos;
    switch (r) {
    case MonitorProceso::Rotulos::Cargue:
        rotulos = {QStringLiteral("Registros Leídos:"), QStringLiteral("Registros Insertados:"),
                   QStringLiteral("Registros Repetidos:"), QStringLiteral("Registros Rechazados Cargue:")};
        break;
    case MonitorProceso::Rotulos::Validacion:
        // The third text is empty but not null, so its pair stays in use with a blank counter;
        // QString() in the export case is null and hides the pair.
        rotulos = {QStringLiteral("Registros Validados:"), QStringLiteral("Registros Correctos:"),
                   QStringLiteral(""), QStringLiteral("Registros Errados:")};
        break;
    case MonitorProceso::Rotulos::Exportacion:
        rotulos = {QString(), QStringLiteral("Registros Leídos"), QStringLiteral("Registros Exportados:"), QString()};
        break;
    }
    for (int i = 0; i < 4; ++i) {
        const bool visible = !rotulos[i].isNull();
        m_enUso[i] = visible;
        m_textoVacio[i] = visible && rotulos[i].isEmpty();
        lblEstado[i]->setText(rotulos[i]);
        lblEstado[i]->adjustSize();
        lblEstado[i]->setVisible(visible);
        txtEstado[i]->setVisible(visible);
        // Must come after m_textoVacio[i] is set, because fijarContador reads it to choose between
        // 0 and a blank.
        fijarContador(i, 0);
    }
    acomodar();
}

// Pairs that the last fijarRotulos left out stay hidden even when visible is true.
void Proceso::mostrarContadores(bool visible)
{
    for (int i = 0; i < 4; ++i) {
        lblEstado[i]->setVisible(visible && m_enUso[i]);
        txtEstado[i]->setVisible(visible && m_enUso[i]);
    }
}

// i must be 0 to 3; it is not checked. The value is stored even when the box stays blank.
void Proceso::fijarContador(int i, qint64 valor)
{
    m_valores[i] = valor;
    txtEstado[i]->setText(m_textoVacio[i] ? QString() : QString::number(valor));
}

// Rebuilds the report from nothing, so each print has the log as it stands at that moment. Without
// a source for the steps' text that part is empty.
void Proceso::CargaJob()
{
    const QString pasos = m_textoPasos ? m_textoPasos() : QString();
    rtbHeader->clear();
    QTextCursor c(rtbHeader->document());
    const QFont base = rtbHeader->font();
    for (const TramoJob &t : ComponerJob(m_fechaSistema, m_nombreEntidad, pasos, rtbProceso->toPlainText())) {
        QTextCharFormat f;
        f.setFontWeight(t.negrita ? QFont::Bold : QFont::Normal);
        // A piece with no size of its own (puntos 0 or less) takes the size of the box's font.
        f.setFontPointSize(t.puntos > 0 ? t.puntos : base.pointSizeF());
        c.insertText(t.texto, f);
    }
}

void Proceso::BtnImprimirJob_Click()
{
    CargaJob();
    QPrinter impresora;
    if (!m_elegirImpresora(impresora))
        return; // cancelled: nothing printed, nothing said
    update();
    QTextCursor c = rtbHeader->textCursor();
    // With no selection the whole report is taken; the selection is what gets copied into impreso,
    // formats included.
    if (!c.hasSelection()) {
        c.select(QTextCursor::Document);
        rtbHeader->setTextCursor(c);
    }
    QTextDocument impreso;
    QTextCursor(&impreso).insertFragment(c.selection());
    // Printed to a file: the program writes it (ArchivoSalida), looked at as
    // it is opened, and puts it in place; the printer never opens the name.
    const QString titulo = QStringLiteral("Vista Previa Job a Imprimir");
    const QString fallo = QStringLiteral("Error: No fue posible imprimir en ") + impresora.printerName() +
                          impresora.outputFileName();
    // Only a PDF with a file name goes through ArchivoSalida; the rest is printed by QPrinter
    // itself.
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
        ArchivoSalida archivo(impresora.outputFileName());
        if (!archivo.open(QIODevice::WriteOnly)) {
            // A refusal brings its own reason and is shown as a warning; other failures to open
            // get the general error text.
            if (!archivo.rechazo().isEmpty())
                m_mensajes.mostrar(titulo, archivo.rechazo(), InterfazMensajes::Icono::Advertencia);
            else
                m_mensajes.mostrar(titulo, fallo, InterfazMensajes::Icono::Critico);
        } else {
            {
                // The inner block destroys the writer before commit, so nothing more is written to
                // archivo once it is being put in place. Page layout and resolution are copied
                // from the chosen printer before printing starts, since they decide how the text
                // is paged.
                QPdfWriter pdf(&archivo);
                pdf.setPageLayout(impresora.pageLayout());
                pdf.setResolution(impresora.resolution());
                pdf.setTitle(impresora.docName());
                impreso.print(&pdf);
            }
            if (!archivo.commit())
                m_mensajes.mostrar(titulo, fallo, InterfazMensajes::Icono::Critico);
        }
    } else {
        impreso.print(&impresora);
        if (impresora.printerState() == QPrinter::Error)
            m_mensajes.mostrar(titulo, fallo, InterfazMensajes::Icono::Critico);
    }
    // Drops the selection made for printing, also when printing failed.
    c.setPosition(0);
    rtbHeader->setTextCursor(c);
}

} // namespace norvane::ui
