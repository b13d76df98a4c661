#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace norvane::ui {

class VentanasProceso;

// What a file chooser asks of the open-file dialog.
struct PeticionAbrir
{
    QString titulo;
    // Filter entries as the dialog shows them ("Texto RIPS  (CT*.txt)").
    QStringList filtros;
    int filtroInicial = 0;
    QString carpetaInicial;
    bool multiple = false;
};

// What a save chooser asks of the save dialog.
struct PeticionGuardar
{
    QString titulo;
    QStringList filtros;
    int filtroInicial = 0;
    QString carpetaInicial;
    // The name proposed (a bare name, or a full path to show again).
    QString nombrePropuesto;
    // Ask before an existing file is replaced (files an office may want to keep).
    bool confirmarReemplazo = false;
    // After a file of the program's database, refused, the dialog is shown
    // again as it was asked for, instead of the choice counting as cancelled.
    bool otraVezTrasArchivoDeBase = false;
};

// The one open-file dialog of the program (CommonDlg): every chooser goes
// through it, so the last file chosen carries over from one chooser to the
// next (nombreArchivo) and so does the last initial folder. Nothing here
// changes the process's current folder.
class DialogoComun
{
public:
    static DialogoComun &instancia();

    // The chosen files, full paths; empty when the operator cancelled.
    QStringList abrir(const PeticionAbrir &peticion, QWidget *parent = nullptr);

    // The full path the operator named for saving; empty when cancelled (or
    // a file of the program's database chosen, unless the request asks again).
    // The dialog asks before an existing file is replaced only when the
    // request says so, and requires an existing folder.
    QString guardar(const PeticionGuardar &peticion, QWidget *parent = nullptr);

    // The full path of the last file chosen in any chooser (empty at first).
    const QString &nombreArchivo() const { return m_nombreArchivo; }
    const QString &carpetaInicial() const { return m_carpetaInicial; }

    // Replaces the dialog (tests, unattended runs): it receives the request
    // and answers with the chosen paths.
    using Eleccion = std::function<QStringList(const PeticionAbrir &)>;
    void fijarEleccion(Eleccion eleccion) { m_eleccion = std::move(eleccion); }
    // The same for the save dialog: the answer is the path, or empty.
    using EleccionGuardar = std::function<QString(const PeticionGuardar &)>;
    void fijarEleccionGuardar(EleccionGuardar eleccion) { m_eleccionGuardar = std::move(eleccion); }

private:
    // The path the operator named in the save dialog, whole; empty when cancelled.
    QString elegirGuardar(const PeticionGuardar &peticion, QWidget *parent);

    QString m_nombreArchivo;
    QString m_carpetaInicial;
    Eleccion m_eleccion;
    EleccionGuardar m_eleccionGuardar;
};

// The four filter entries of the import choosers: all files, text files of
// the kind (the one shown first), data files of the kind and all text files.
// aplicacion goes in unchanged: "RIPS " leaves two blanks before "(".
QStringList FiltrosImportar(const QString &aplicacion, const QString &tipoArchivo);

// SeleccionaArchivoImportar: lets the operator choose one file to import and
// returns its full path, or the empty text when the operator cancelled.
// Unless consulta, the step and process windows are first emptied, placed,
// titled "Aplicación de Importación de Datos" and told "Secuencia de Pasos
// para Importación" and "   Selección de Nombre de Archivo". The dialog
// opens in carpetaPrograma (the data directory) on the text files of the
// kind; after a choice the step log gets "   Abriendo Archivo".
QString SeleccionaArchivoImportar(VentanasProceso &ventanas, const QString &aplicacion, const QString &tipoArchivo,
                                  bool consulta, const QString &carpetaPrograma, QWidget *parent = nullptr);

} // namespace norvane::ui
