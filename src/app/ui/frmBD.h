#pragma once

#include "app/ConfiguracionBD.h"
#include "common/Configuracion.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace norvane {

// "Seleccionar base de datos": the embedded SQLite file, a PostgreSQL server
// or an ODBC data source (created here with an installed driver when needed).
// Saving writes the settings file; the next start uses it.
class frmBD : public QDialog
{
    Q_OBJECT
public:
    frmBD(const Configuracion &cfg, const QString &rutaIni, QWidget *parent = nullptr);

    int exec() override;
    // The program must end (no settings file, or No to the close question).
    bool terminar() const { return m_terminar; }
    const Configuracion &configuracion() const { return m_cfg; }

    void BtnAceptar_Click();
    void cmdRutaBD_Click();
    // The file chosen in the dialog (tests call it with the path).
    void elegirArchivo(const QString &ruta);
    EntradaBD entradas() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Consultar();
    void seleccionar(OpcionBD o);
    void optBdLocal_Click();
    void optBdServidor_Click();
    void optBdOdbc_Click();
    void habilitar();
    bool ValidarConexion();
    void estado(const QString &t);

    Configuracion m_cfg;
    QString m_rutaIni;
    bool m_sinConfiguracion = false;
    bool m_terminar = false;
    bool m_cerrando = false;

    QRadioButton *optBdLocal = nullptr;
    QLabel *lblRutaBd = nullptr;
    QPushButton *cmdRutaBD = nullptr;
    QRadioButton *optBdServidor = nullptr;
    QComboBox *cmbServidor = nullptr;
    QSpinBox *txtPuerto = nullptr;
    QLineEdit *txtBaseDatos = nullptr;
    QLineEdit *txtUsuarioSqlServer = nullptr;
    QLineEdit *txtClaveSqlServer = nullptr;
    QRadioButton *optBdOdbc = nullptr;
    QComboBox *cmbFuenteDatos = nullptr;
    QComboBox *cmbControladorOdbc = nullptr;
    QLineEdit *txtServidorOdbc = nullptr;
    QSpinBox *txtPuertoOdbc = nullptr;
    QLineEdit *txtBaseDatosOdbc = nullptr;
    QLineEdit *txtUsuarioOdbc = nullptr;
    QLineEdit *txtClaveOdbc = nullptr;
    QComboBox *cmbDominios = nullptr;
    QPushButton *BtnAceptar = nullptr;
    QLabel *lblEstado = nullptr;
};

} // namespace norvane
