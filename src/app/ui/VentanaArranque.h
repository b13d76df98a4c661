#pragma once

#include "db/Instalacion.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace norvane {

class ActualizacionAparte;

// What the start shows while the database is opened and its structure
// brought up to date: the step that runs or the wait for another
// workstation, the time it has taken, who holds what it waits for, and
// "Salir", which stops it and leaves the database as the last finished step
// left it. The work runs on its own threads; this window only looks at it.
class VentanaArranque : public QDialog
{
    Q_OBJECT
public:
    VentanaArranque(ActualizacionAparte &trabajo, QWidget *parent = nullptr);

    // Runs the work to its end; the window shows itself as soon as the work
    // says something, and closes when it ends.
    BaseAbierta esperar();

    void reject() override;

private:
    void mirar();
    void salir();
    // Taller when its texts need more lines than it shows.
    void crecer();

    ActualizacionAparte &m_trabajo;
    QLabel *lblEstado = nullptr;
    QLabel *lblTiempo = nullptr;
    QLabel *lblBloqueo = nullptr;
    QProgressBar *barra = nullptr;
    QPushButton *cmdSalir = nullptr;
    QTimer *m_reloj = nullptr;
    QElapsedTimer m_desde; // since the text of lblEstado was set
    QString m_aviso;
    bool m_terminada = false;
};

} // namespace norvane
