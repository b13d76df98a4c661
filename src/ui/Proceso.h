#pragma once

#include "common/MonitorProceso.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace norvane {
class InterfazMensajes;
}

namespace norvane::ui {

// The process window "Estado de Procesos": the log of results, four labelled
// counters and the print of the job. The runs write to it through
// VentanasProceso.
class Proceso : public QWidget
{
    Q_OBJECT
public:
    explicit Proceso(InterfazMensajes &mensajes, QWidget *parent = nullptr);

    // What the job text needs besides this window: the server date read at
    // start-up, the health authority's name and the step log of "Pasos".
    void fijarDatosJob(const QDate &fechaSistema, const QString &nombreEntidad);
    void fijarFuentePasos(std::function<QString()> textoPasos) { m_textoPasos = std::move(textoPasos); }

    // Chooses the printer; false when the operator cancels. By default the
    // printer dialog (no page range). Tests put their own here.
    void fijarEleccionImpresora(std::function<bool(QPrinter &)> elegir) { m_elegirImpresora = std::move(elegir); }

    // Composes the job text in rtbHeader.
    void CargaJob();

    void fijarRotulos(MonitorProceso::Rotulos r);
    qint64 contador(int i) const { return m_valores[i]; }
    void fijarContador(int i, qint64 valor);
    // Hides every counter, or shows again those of the caption set.
    void mostrarContadores(bool visible);

    QFrame *SSPanel1;
    QLabel *lblProceso;
    QPlainTextEdit *rtbProceso;
    QFrame *Frame1;
    QFrame *Frame2;
    std::array<QLineEdit *, 4> txtEstado;
    std::array<QLabel *, 4> lblEstado;
    QTextEdit *rtbHeader;
    QPushButton *BtnImprimirJob;

private:
    void BtnImprimirJob_Click();
    // Captions, counters and the print button side by side, each as wide as
    // its text asks at the font in use: nothing covers a caption.
    void acomodar();

    InterfazMensajes &m_mensajes;
    QDate m_fechaSistema;
    QString m_nombreEntidad;
    std::function<QString()> m_textoPasos;
    std::function<bool(QPrinter &)> m_elegirImpresora;
    std::array<qint64, 4> m_valores{};
    std::array<bool, 4> m_textoVacio{};
    std::array<bool, 4> m_enUso{};
};

} // namespace norvane::ui
