#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace norvane::ui {

// What the mass-load list window needs of the command that opens it.
struct EntornoListaCargue
{
    QString rutaLista;   // CargueIps.Brv in the data directory
    int nivel = 0;       // the access level the command copied into the tag
    QString logoEntidad; // the authority's logo file
    // The main window's status bar, first panel.
    std::function<void(const QString &)> estado;
};

// "Selección de Archivos RIPS" (FrmIpsRips): the operator builds the list of
// control files of a mass load, stores it in the list file and starts the
// sequence. Its answer is archivoSeleccionado: "OK" when the list was stored
// (by "&Almacenar" or "Iniciar &Secuencia") and no file was chosen after
// that, empty otherwise. The list is written only whole; a list that could
// not be written is reported and never answers "OK".
class FrmIpsRips : public QDialog
{
    Q_OBJECT
public:
    FrmIpsRips(QString &archivoSeleccionado, EntornoListaCargue entorno, QWidget *parent = nullptr);

    // The buttons' actions.
    void CmdAceptar_Click();   // "&Seleccionar": the selection loop
    bool cmdAlmacenar_Click(); // false: the list file could not be written
    void CmdCargue_Click();    // "Iniciar &Secuencia"
    void cmdConfig_Click();    // "&Selección Previa"
    void cmdNuevo_Click();
    void CmdCancelar_Click();
    void lstIPS_DblClick();

    bool ListaAlmacenada() const { return m_listaAlmacenada; }
    const QString &UltimoArchivoControl() const { return m_ultimoArchivoControl; }
    bool ampliada() const { return m_ampliada; }

    QLabel *ImgLogoApp;
    QLabel *Label1;
    QLabel *Label2;
    QListWidget *lstIPS;
    QListWidget *lstCodIPS; // hidden twin of lstIPS
    QPushButton *cmdNuevo;
    QPushButton *CmdAceptar;
    QPushButton *cmdConfig;
    QPushButton *cmdAlmacenar;
    QPushButton *CmdCancelar;
    QPushButton *CmdCargue;

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void done(int r) override;

private:
    void Form_Activate();
    void agregarArchivo(const QString &ruta);
    void agregarEntrada(const QString &linea);
    void vaciarListas();
    void ampliar();
    void estado(const QString &texto) const;

    QString &m_archivoSeleccionado;
    EntornoListaCargue m_entorno;
    QWidget *m_inferior = nullptr;
    QString m_ultimoArchivoControl;
    bool m_listaAlmacenada = true;
    bool m_ampliada = false;
};

} // namespace norvane::ui
