#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace norvane {
class Database;
}

namespace norvane::ui {

// "Selección de Institución" (FrmInstitucion): before an affiliation load of
// contributors or beneficiaries the operator names the entity that sends the
// file. Each name of CmbInst carries its Cod_EAS, so the code always belongs
// to the name chosen. Accepted, codigoInstitucion() is that code (empty when
// no name was chosen).
class FrmInstitucion : public QDialog
{
    Q_OBJECT
public:
    FrmInstitucion(const Database &db, int tipoCargue, const QString &rutaLogo,
                   std::function<void(const QString &)> estado, QWidget *parent = nullptr);

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    const QString &codigoInstitucion() const { return m_codigo; }

    QLabel *ImgLogoApp;
    QLabel *Label1;
    QComboBox *CmbInst;
    QPushButton *CmdAceptar;
    QPushButton *CmdCancelar;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cargarEntidades(const Database &db);

    int m_tipoCargue;
    std::function<void(const QString &)> m_estado;
    QString m_codigo;
};

// "Estadístico de Cargue de Novedades" (FrmImportacion): the statistics of an
// affiliation load: municipality of origin, reporting entity, records read,
// rejected and inserted, and sixteen novelty counters. Nothing writes them
// yet; "&Aceptar" hides the window.
class FrmImportacion : public QDialog
{
    Q_OBJECT
public:
    explicit FrmImportacion(QWidget *parent = nullptr);

    // Back to "Desconocido" and zeros; for novelties of EPS (TipoCargue 12)
    // the captions of the EPS.
    void LimpiarCampos(int tipoCargue);

    QLabel *LblMunicipio;
    QLabel *LblARSEPS;
    QLabel *TxtMunicipio;
    QLabel *TxtARS;
    QLabel *txtLeidos;
    QLabel *txtRechazados;
    QLabel *txtInsertados;
    QList<QLabel *> LblNovedad; // LblNovedad(0) .. (15)
    QList<QLabel *> txtNovedad; // txtNovedad(0) .. (15)
    QPushButton *BtnAceptar;
};

} // namespace norvane::ui
