#pragma once

#include <QDialog>

class QLineEdit;

namespace norvane {

class Database;

// Asked once, when Usuario is empty: the first administrator of the
// installation. There is no built-in operator.
class FrmAdministradorInicial : public QDialog
{
    Q_OBJECT
public:
    FrmAdministradorInicial(const Database &db, const QString &municipioUso, QWidget *parent = nullptr);

    void BtnAceptar_Click();

private:
    const Database &m_db;
    QLineEdit *txtUsuario = nullptr;
    QLineEdit *txtNombre = nullptr;
    QLineEdit *txtClave = nullptr;
    QLineEdit *txtClaveConf = nullptr;
    QLineEdit *txtMunicipio = nullptr;
};

} // namespace norvane
