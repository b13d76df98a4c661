#pragma once

#include "contracts/Interventores.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace norvane {
class Database;
struct Sesion;
}

namespace norvane::ui {

// "Creación de Auditores": the internal and external auditors. The operator
// types or picks a code, sees its name and type, walks the list with four
// buttons and adds auditors by typing a new code. Above level 1 the data can
// be changed; at 1 or less an auditor is only shown.
class FrmInterventores : public QDialog
{
    Q_OBJECT
public:
    FrmInterventores(const Database &db, Sesion &sesion, int nivelAcceso,
                     std::function<void(const QString &)> estado = {}, QWidget *parent = nullptr);

    void IniciaCampos();
    void CargaCodigos();
    void Consultar();
    void ValidaAcceso();
    bool CheckErrors();
    void Registrar();

    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void cmdMueveReg_Click(int indice);

    int TipoInterventorCargado = 0;

    QComboBox *CmbCodigo;
    QFrame *frmDatos;
    QList<QPushButton *> cmdMueveReg; // (0) ">>", (1) ">", (2) "<", (3) "<<"
    QList<QRadioButton *> optAuditor; // (0) internal, (1) external
    QLineEdit *txtNumInternos;
    QLineEdit *txtNombre;
    QLabel *ImgLogoApp;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void estado(const QString &texto);
    void limpiarTipo();
    void marcarModificado();
    void navegacion(bool activa);

    const Database &m_db;
    Sesion &m_sesion;
    int m_nivel;
    std::function<void(const QString &)> m_estado;
    contratos::ListaCodigos m_lista;
    bool m_llenando = false;
    bool m_iniciada = false;
};

} // namespace norvane::ui
