#pragma once

#include "app/ServicioIngreso.h"
#include "common/Configuracion.h"
#include "common/Sesion.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace norvane {

class Database;

// The login window. Shown modally; it closes itself after a successful
// attempt, and every other way out of it ends the program (terminar()).
class Inicio : public QDialog
{
    Q_OBJECT
public:
    Inicio(const Database &db, const Configuracion &cfg, QWidget *parent = nullptr);

    bool terminar() const { return m_terminar; }
    const Operador &operador() const { return m_operador; }
    int IntentosIngreso() const { return m_servicio.IntentosIngreso(); }

    // The attempt: Enter in either box.
    void CmdAceptar_Click();

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void terminarPrograma();
    void placeholderClave();

    ServicioIngreso m_servicio;
    Operador m_operador;
    bool m_terminar = false;
    QLineEdit *txtUsuario = nullptr;
    QLineEdit *txtClave = nullptr;
    QLabel *lblOficina = nullptr;
    QLabel *lblMaximoClave = nullptr;
    QLabel *LbVersion = nullptr;
};

} // namespace norvane
