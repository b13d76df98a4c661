/*
 * Builds the About window with a logo that brightens under the mouse, a version line and scrolling
 * credits. The window opens too short to show the credits; the details button enlarges it and
 * starts the timer, whose ticks call avanzar on the panel. The panel's scroll state is a line
 * number and a pixel position, which avanzar changes and paintEvent reads. The logo keeps an
 * untouched image and a lit copy, and painting uses the copy.
 */
#include "app/ui/AboutBox.h"

#include "app/Version.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "common/LocaleColombia.h"
#include "common/Twips.h"
#include "ui/UtilidadesUi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace norvane {

namespace {
// The closed height equals the top of the credits panel (2520), which hides the panel at first.
// The collapsed height is 380 twips more, so a strip of the panel stays in view after the details
// are closed.
const int kAltoCerrado = Pixeles(2520);
const int kAltoAbierto = Pixeles(4965);
const int kAltoRecogido = Pixeles(2900);
} // namespace

// ---------------------------------------------------------------- credits

PanelCreditos::PanelCreditos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicCreditos"));
    // Without this a child widget lets its parent's background through and the black of the
    // palette would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
}

// Empty entries are blank lines and take a full line height while scrolling. avanzar and
// paintEvent ask the list for its size, so lines can be added or removed here alone.
const QStringList &PanelCreditos::Creditos()
{
    static const QStringList l = {
        QStringLiteral("Norvane"),
        QStringLiteral("Módulo Administrador de RIPS"),
        QString(),
        QStringLiteral("Dirección del Proyecto"),
        QStringLiteral("Equipo de Proyectos de Salud de Brivanta"),
        QString(),
        QStringLiteral("Análisis Funcional"),
        QStringLiteral("Área de Aseguramiento y Prestación de Servicios"),
        QStringLiteral("Oficinas de Salud Municipales y Departamentales"),
        QString(),
        QStringLiteral("Diseño y Desarrollo"),
        QStringLiteral("Grupo de Ingeniería de Software de Brivanta"),
        QString(),
        QStringLiteral("Validación de RIPS"),
        QStringLiteral("Normas del Ministerio de Salud y Protección Social"),
        QString(),
        QStringLiteral("Pruebas y Control de Calidad"),
        QStringLiteral("Grupo de Calidad de Brivanta"),
        QString(),
        QStringLiteral("Documentación y Ayudas"),
        QStringLiteral("Grupo de Soporte a Usuarios"),
        QString(),
        QStringLiteral("Implantación y Capacitación"),
        QStringLiteral("Consultores de Salud Pública"),
        QString(),
        QString(),
        QStringLiteral("Norvane es un producto de"),
        QStringLiteral("Brivanta"),
        QStringLiteral("Soluciones de Información en Salud"),
        QStringLiteral("Bogotá D.C., Colombia"),
        QStringLiteral("soporte@brivanta.com.co"),
        QStringLiteral("www.brivanta.com.co"),
        QString(),
        QString(),
        QStringLiteral("Gracias por usar Norvane"),
    };
    return l;
}

int PanelCreditos::altoLinea() const
{
    return fontMetrics().height();
}

// The start position is the panel's own height, just below its visible area, so the panel must
// have its final size before this call.
void PanelCreditos::reiniciar()
{
    m_lineaInicial = 1;
    m_posicion = height();
    update();
}

void PanelCreditos::avanzar()
{
    m_posicion -= 1;
    if (m_posicion < -altoLinea()) {
        if (m_lineaInicial < Creditos().size()) {
            ++m_lineaInicial;
            m_posicion += altoLinea();
        } else {
            // The last line has left at the top, so the credits begin again from below.
            m_lineaInicial = 1;
            m_posicion = height();
        }
    }
    update();
}

void PanelCreditos::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    int y = m_posicion;
    // Begins at the first line still in view and stops below the bottom edge. i counts from 1,
    // hence the i - 1 into the list.
    for (int i = m_lineaInicial; y <= height() && i <= Creditos().size(); ++i) {
        const QString &t = Creditos().at(i - 1);
        // drawText takes the baseline, so the ascent is added to the top of the line.
        p.drawText(width() / 2 - fm.horizontalAdvance(t) / 2, y + fm.ascent(), t);
        y += fm.height();
    }
}

// ---------------------------------------------------------------- logo

LogoAnimado::LogoAnimado(const QImage &fondo, QWidget *parent)
    : QWidget(parent), m_fondo(fondo.convertToFormat(QImage::Format_ARGB32)), m_imagen(m_fondo)
{
    // m_imagen is initialised from m_fondo, so m_fondo must stay declared before it in the class.
    setObjectName(QStringLiteral("PictLogo"));
    // Without tracking, move events would arrive only while a mouse button is held down.
    setMouseTracking(true);
    // Widget and image have the same size, so a mouse position serves directly as an image
    // position.
    setFixedSize(m_fondo.size());
}

// Each call starts again from m_fondo, so earlier lights do not add up. It only changes m_imagen;
// the caller has to ask for the repaint.
void LogoAnimado::AnimarLogo(const QPoint &centro)
{
    // A soft light that follows the mouse over the untouched source.
    m_imagen = m_fondo;
    // A quarter of the width, 25 for a logo 100 pixels wide. The minimum of 8 also keeps the
    // division by radio below away from zero.
    const int radio = qMax(8, m_fondo.width() / 4);
    // Both loops are clipped to the image, so a centre near an edge never reaches a row or column
    // outside it.
    for (int y = qMax(0, centro.y() - radio); y < qMin(m_imagen.height(), centro.y() + radio); ++y) {
        // Reading the row as QRgb relies on the conversion to ARGB32 in the constructor.
        auto *fila = reinterpret_cast<QRgb *>(m_imagen.scanLine(y));
        for (int x = qMax(0, centro.x() - radio); x < qMin(m_imagen.width(), centro.x() + radio); ++x) {
            const int dx = x - centro.x(), dy = y - centro.y();
            const double d = std::sqrt(double(dx * dx + dy * dy)) / radio;
            // Skips the corners of the square outside the circle, and the fully transparent
            // pixels.
            if (d >= 1.0 || qAlpha(fila[x]) == 0)
                continue;
            // The light falls from 0.55 at the centre to 0 at the rim and moves each channel that
            // far towards 255: a value of 100 becomes 185 at the centre and 142 at half the
            // radius. Alpha is kept.
            const double luz = 0.55 * (1.0 - d);
            auto brillo = [luz](int c) { return qMin(255, int(c + (255 - c) * luz)); };
            fila[x] = qRgba(brillo(qRed(fila[x])), brillo(qGreen(fila[x])), brillo(qBlue(fila[x])),
                            qAlpha(fila[x]));
        }
    }
}

void LogoAnimado::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_imagen);
}

void LogoAnimado::mouseMoveEvent(QMouseEvent *e)
{
    // A move that arrives while the previous one is still being drawn is dropped.
    if (m_animando)
        return;
    m_animando = true;
    AnimarLogo(e->position().toPoint());
    // repaint draws before it returns, so m_animando covers the painting too; update would only
    // queue it.
    repaint();
    m_animando = false;
}

// ---------------------------------------------------------------- window

QString AboutBox::lineaVersion(const QString &rutaPrograma)
{
    const QFileInfo f(rutaPrograma);
    if (!f.exists())
        return QStringLiteral("Versión 1.0  Noviembre 1999");
    // The month and year are those of the program file's last change. The quotes keep the d of
    // "de" from being read as a day field.
    return QStringLiteral("Versión ") + versionPrograma() + u' ' +
           localeCO().toString(f.lastModified().date(), QStringLiteral("MMMM 'de' yyyy"));
}

AboutBox::AboutBox(QWidget *parent) : QDialog(parent, dialogoFijo())
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Acerca de Norvane"));
    setModal(true);
    setFixedSize(Pixeles(8880), kAltoCerrado);

    const QImage logo = logoNorvane(Pixeles(1500)).toImage();
    auto *fondo = new QLabel(this);
    fondo->setObjectName(QStringLiteral("PictFondo"));
    fondo->setPixmap(QPixmap::fromImage(logo));
    fondo->hide();
    auto *pictLogo = new LogoAnimado(logo, this);
    pictLogo->move(Pixeles(240), Pixeles(300));
    // Lights the middle of the logo until the mouse first moves over it.
    pictLogo->AnimarLogo(QPoint(logo.width() / 2, logo.height() / 2));

    auto *icono = new QLabel(this);
    icono->setObjectName(QStringLiteral("Pic_ApplicationIcon"));
    icono->setPixmap(logoNorvane(Pixeles(480)));
    icono->setGeometry(Pixeles(2000), Pixeles(1500), Pixeles(480), Pixeles(480));

    auto *nombre = new QLabel(QStringLiteral("Norvane"), this);
    nombre->setObjectName(QStringLiteral("Label2_1"));
    QFont fn(QStringLiteral("Arial"));
    fn.setPointSize(18);
    fn.setBold(true);
    nombre->setFont(fn);
    nombre->setStyleSheet(QStringLiteral("color: #1b7a3e;"));
    // The label must take its final width here, because the next label is placed 2 pixels after
    // its right edge.
    nombre->adjustSize();
    nombre->move(Pixeles(2000), Pixeles(240));
    auto *mr = new QLabel(QStringLiteral("®"), this);
    mr->setObjectName(QStringLiteral("LblMR"));
    mr->move(nombre->geometry().right() + 2, Pixeles(240));

    auto *modulo = new QLabel(QStringLiteral("Módulo Administrador de RIPS"), this);
    modulo->setGeometry(Pixeles(2000), Pixeles(780), Pixeles(4500), Pixeles(300));

    auto *lblVersion = new QLabel(lineaVersion(QCoreApplication::applicationFilePath()), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(Pixeles(2000), Pixeles(1080), Pixeles(4500), Pixeles(300));

    auto *derechos = new QLabel(QStringLiteral("Brivanta - Soluciones de Información en Salud"), this);
    derechos->setGeometry(Pixeles(2600), Pixeles(1600), Pixeles(4400), Pixeles(300));

    auto boton = [this](const char *nombreBoton, const QString &texto, int top) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombreBoton));
        b->setGeometry(Pixeles(7080), top, Pixeles(1575), Pixeles(375));
        // Keeps a focused button from becoming the default one, so Enter stays with Aceptar.
        b->setAutoDefault(false);
        return b;
    };
    auto *aceptar = boton("BtnAceptar", QStringLiteral("&Aceptar"), Pixeles(240));
    auto *sistema = boton("BtnSistema", QStringLiteral("&Sistema..."), Pixeles(720));
    auto *detalles = boton("BtnDetalles", QStringLiteral("&Detalles"), Pixeles(1200));
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(sistema, &QPushButton::clicked, this, [this] { ui::MostrarInfoSistema(this); });
    connect(detalles, &QPushButton::clicked, this, &AboutBox::BtnDetalles_Click);

    PicCreditos = new PanelCreditos(this);
    PicCreditos->setGeometry(Pixeles(60), Pixeles(2520), Pixeles(8715), Pixeles(1995));
    // Comes after setGeometry because the start position is taken from the panel's height.
    PicCreditos->reiniciar();

    TmrCreditos.setObjectName(QStringLiteral("TmrCreditos"));
    // One pixel every 50 ms, about 20 pixels a second. The timer is not started here but when the
    // details are opened.
    TmrCreditos.setInterval(50);
    connect(&TmrCreditos, &QTimer::timeout, PicCreditos, &PanelCreditos::avanzar);
}

// The current height tells whether the details are open; there is no separate flag. Closing stops
// the timer as well.
void AboutBox::BtnDetalles_Click()
{
    if (height() >= kAltoAbierto) {
        setFixedHeight(kAltoRecogido);
        TmrCreditos.stop();
        return;
    }
    setFixedHeight(kAltoAbierto);
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (frameGeometry().bottom() < area.bottom())
            move(x(), area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    // Each opening plays the credits from the first line, not from where they were stopped.
    PicCreditos->reiniciar();
    TmrCreditos.start();
}

} // namespace norvane
