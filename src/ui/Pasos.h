#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace norvane {
class InterfazMensajes;
}

namespace norvane::ui {

// Adds a line to a log box as the runs expect: the box's text, a line feed
// and the line. Keeps the newest line in view.
void AgregarLineaLog(QPlainTextEdit *caja, const QString &linea);

// A log box of the progress windows: read-only, and the selection that
// keeps the newest line in view is not painted.
void PrepararLog(QPlainTextEdit *caja);

// Places a button of the progress windows (twips), widened around its
// centre when its caption needs more room.
void ColocarBoton(QPushButton *boton, int izquierda, int arriba, int ancho, int alto);

// The title bar shared by both progress windows: the raised panel SSPanel1
// with the run's title lblProceso (caption "Aplicación" until a run writes
// its own).
void CrearBarraTitulo(QWidget *ventana, QFrame *&panel, QLabel *&titulo);

// The step window "Guía de Secuencia para Proceso": the log of the steps a
// run takes and the cancel button. It holds no logic of the runs; they write
// through VentanasProceso.
class Pasos : public QWidget
{
    Q_OBJECT
public:
    explicit Pasos(InterfazMensajes &mensajes, QWidget *parent = nullptr);

    // The main window's busy indicator, stopped while the cancel question is
    // asked and started again when the operator says No.
    void fijarAnimacion(std::function<void()> detener, std::function<void()> reanudar);

    // Set only by a confirmed cancel; the runs reset it at their start.
    bool CancelarImportacion = false;

    QFrame *SSPanel1;
    QLabel *lblProceso;
    QPlainTextEdit *rtbPaso;
    QPushButton *BtnCancelarImportacion;

private:
    void BtnCancelarImportacion_Click();

    InterfazMensajes &m_mensajes;
    std::function<void()> m_detenerAnimacion;
    std::function<void()> m_reanudarAnimacion;
};

} // namespace norvane::ui
