#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace norvane {

// The credits box: the lines scroll upward one pixel (15 twips) a tick and
// enter again from below after the last one has left.
class PanelCreditos : public QWidget
{
    Q_OBJECT
public:
    explicit PanelCreditos(QWidget *parent = nullptr);

    static const QStringList &Creditos(); // 35 lines, 1-based in the window's terms
    void reiniciar();                     // line 1 enters from the bottom
    void avanzar();                       // one tick of TmrCreditos

    int LineaInicial() const { return m_lineaInicial; }
    int PosicionCreditos() const { return m_posicion; }
    int altoLinea() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_lineaInicial = 1;
    int m_posicion = 0;
};

// The product logo that lights up where the mouse passes.
class LogoAnimado : public QWidget
{
    Q_OBJECT
public:
    LogoAnimado(const QImage &fondo, QWidget *parent = nullptr);
    // One step of the effect at a point of the logo.
    void AnimarLogo(const QPoint &p);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QImage m_fondo;  // PictFondo: the untouched source
    QImage m_imagen; // what PictLogo shows
    bool m_animando = false;
};

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    void BtnDetalles_Click();
    // "Versión 5.4.2 noviembre de 2024" for the program file, or the design
    // text when it cannot be found.
    static QString lineaVersion(const QString &rutaPrograma);

    PanelCreditos *creditos() const { return PicCreditos; }
    QTimer *temporizador() { return &TmrCreditos; }

private:
    PanelCreditos *PicCreditos = nullptr;
    QTimer TmrCreditos;
};

} // namespace norvane
