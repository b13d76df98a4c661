#pragma once

#include "reports/health/RangosEdad.h"

#include <QFrame>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;

namespace norvane {
class InterfazMensajes;
}

namespace norvane::salud {

// The age-range panel "Selección de Rangos de Edad" (pnlRangos): a preset
// list, the grid GrdRango with its floating editors, the menu "Rango" and
// the buttons "Cerrar" and "Cancelar". The rows live in a ModeloRangos the
// window owns; the panel only shows and edits them. While it is open the
// window's frames are disabled through the signal abierto.
class PanelRangos : public QFrame
{
    Q_OBJECT
public:
    PanelRangos(ModeloRangos &modelo, InterfazMensajes &mensajes, QString tituloAplicacion, QWidget *parent);

    // "Rangos de Edad": shows the panel over the window, with one empty row
    // when the grid has none (as the window's policy says).
    void abrir();
    // "Cerrar": validates with messages and closes only a good grid.
    bool cerrar();
    // "Cancelar": closes without validating; the rows stay as they are.
    void cancelar();
    // The window's activation: with no range at all, loads "Grupo Estandar".
    void ofrecerGrupoEstandar();
    void cargarPredefinido(int indice);
    void adicionar();
    void eliminar();

    // Writes the open editor's text (after the leave check) into its cell.
    void cerrarEditor();
    // Places the editor of the column over a cell.
    void editarCelda(int fila, int columna);

    QTableWidget *grilla() const { return m_grilla; }
    QComboBox *tipoRango() const { return m_tipoRango; }
    QLineEdit *editorTexto() const { return m_txtRango; }
    QComboBox *editorUnidad() const { return m_cmbTipoEdad; }
    QMenu *menu() const { return m_menu; }
    QWidget *sombra() const { return m_sombra; }

Q_SIGNALS:
    void abierto(bool abierto);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void refrescar();
    void redimensionar();
    void prepararMenu();
    void mostrar(bool visible);

    ModeloRangos &m_modelo;
    InterfazMensajes &m_mensajes;
    QString m_titulo;
    QComboBox *m_tipoRango = nullptr;
    QTableWidget *m_grilla = nullptr;
    QLineEdit *m_txtRango = nullptr;
    QComboBox *m_cmbTipoEdad = nullptr;
    QPushButton *m_cerrar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_adicionar = nullptr;
    QAction *m_eliminar = nullptr;
    QPointer<QWidget> m_sombra;
    QWidget *m_editor = nullptr; // the open editor
    int m_fila = -1;
    int m_columna = -1;
};

} // namespace norvane::salud
