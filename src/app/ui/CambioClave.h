/*
 * Declares a dialog of four text boxes and a message label. It refers to the caller's database,
 * which must outlive it, but keeps its own copy of the operator, so later changes to the caller's
 * operator don't reach it.
 */
#pragma once

#include "common/Sesion.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;

namespace norvane {

class Database;

// The logged-in operator changes their own password.
class CambioClave : public QDialog
{
    Q_OBJECT
public:
    CambioClave(const Database &db, const Operador &operador, QWidget *parent = nullptr);

    void CmdAceptar_Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    const Database &m_db;
    Operador m_operador;
    QLineEdit *txtUsuario = nullptr;
    QLineEdit *txtClaveAct = nullptr;
    QLineEdit *txtClaveNva = nullptr;
    QLineEdit *txtClaveConf = nullptr;
    QLabel *pd3Mensaje = nullptr;
    QHash<QObject *, QString> m_pistas;
};

} // namespace norvane
