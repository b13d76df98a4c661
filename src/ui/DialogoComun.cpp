/*
 * Runs the program's open and save choosers and turns what the operator picks into clean absolute
 * paths. A request is answered by a replacement function when one is set, otherwise by a
 * QFileDialog built for that call, and either answer goes through the same check against database
 * files. Only a choice that passes becomes the last file chosen, which the one shared instance
 * carries to the next chooser along with the last initial folder the open dialog was given. The
 * import chooser wraps abrir with its own filters and step lines.
 */
#include "ui/DialogoComun.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/Utilidades.h"
#include "ui/VentanasProceso.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace norvane::ui {

namespace {

// The patterns of a filter entry: "Texto RIPS  (CT*.txt)" gives "CT*.txt".
QString patronFiltro(const QString &filtro)
{
    // The last pair counts, so "Datos (viejos) (CT*.dat)" gives "CT*.dat". An entry without a pair
    // in that order is compared whole.
    const qsizetype a = filtro.lastIndexOf(QLatin1Char('('));
    const qsizetype b = filtro.lastIndexOf(QLatin1Char(')'));
    return a >= 0 && b > a ? filtro.mid(a + 1, b - a - 1).simplified() : filtro.simplified();
}

// Qt folds repeated blanks of a filter's caption, so the entry to select is
// found among the dialog's own entries by its patterns.
void seleccionarFiltro(QFileDialog &d, const QString &filtro)
{
    const QString patron = patronFiltro(filtro);
    for (const QString &f : d.nameFilters()) {
        if (patronFiltro(f) == patron) {
            d.selectNameFilter(f);
            return;
        }
    }
}

// A file of the program's own database is never read nor written by a
// chooser's caller: the choice is refused, as if cancelled. A file to write
// is not its load lock file either.
bool esDeLaBase(const QStringList &elegidos, const QString &titulo, bool escribir = false)
{
    for (const QString &e : elegidos) {
        // Reading and writing use different tests; either way an empty aviso means the file may be
        // used. One refused file refuses the whole list, and only the first is reported.
        const QString aviso =
            escribir ? RechazoDeEscritura(e) : (EsArchivoDeBaseSqlite(e) ? AvisoArchivoDeBase(e) : QString());
        if (!aviso.isEmpty()) {
            MensajesPrograma().mostrar(titulo, aviso, InterfazMensajes::Icono::Advertencia);
            return true;
        }
    }
    return false;
}

} // namespace

DialogoComun &DialogoComun::instancia()
{
    static DialogoComun d;
    return d;
}

QStringList DialogoComun::abrir(const PeticionAbrir &peticion, QWidget *parent)
{
    // Kept even if the operator then cancels. A request without a folder opens where the last one
    // that named a folder did.
    if (!peticion.carpetaInicial.isEmpty())
        m_carpetaInicial = peticion.carpetaInicial;
    QStringList elegidos;
    if (m_eleccion) {
        elegidos = m_eleccion(peticion);
    } else {
        QFileDialog d(parent, peticion.titulo, m_carpetaInicial);
        d.setObjectName(QStringLiteral("dlgCommonDialog"));
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(peticion.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        d.setOption(QFileDialog::ReadOnly);
        d.setNameFilters(peticion.filtros);
        if (peticion.filtroInicial >= 0 && peticion.filtroInicial < peticion.filtros.size())
            seleccionarFiltro(d, peticion.filtros.at(peticion.filtroInicial));
        if (d.exec() == QDialog::Accepted)
            elegidos = d.selectedFiles();
    }
    // Empty names go first, so that an empty list can stand for a cancel. The rest are made
    // absolute before the database check and before one is remembered.
    elegidos.removeAll(QString());
    for (QString &e : elegidos)
        e = QDir::cleanPath(QFileInfo(e).absoluteFilePath());
    if (esDeLaBase(elegidos, peticion.titulo))
        return {};
    // Of several files the last is remembered. A cancelled or refused choice leaves the earlier
    // name in place.
    if (!elegidos.isEmpty())
        m_nombreArchivo = elegidos.last();
    return elegidos;
}

QString DialogoComun::guardar(const PeticionGuardar &peticion, QWidget *parent)
{
    // Goes round again only after a refused database file, and only if the request wants it. Each
    // round starts from the request's own proposed name, not from the refused one.
    for (;;) {
        const QString elegido = elegirGuardar(peticion, parent);
        if (elegido.isEmpty())
            return {};
        if (!esDeLaBase({elegido}, peticion.titulo, true)) {
            m_nombreArchivo = elegido;
            return elegido;
        }
        if (!peticion.otraVezTrasArchivoDeBase)
            return {};
    }
}

QString DialogoComun::elegirGuardar(const PeticionGuardar &peticion, QWidget *parent)
{
    QString elegido;
    if (m_eleccionGuardar) {
        elegido = m_eleccionGuardar(peticion);
    } else {
        QString propuesto = peticion.nombrePropuesto;
        // Repeats only when the operator declines to replace a file; a new dialog then proposes
        // that same name.
        for (;;) {
            QFileDialog d(parent, peticion.titulo, peticion.carpetaInicial);
            d.setObjectName(QStringLiteral("dlgCommonDialog"));
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
            // Qt's own question on an existing file would come before the
            // refusal of a database's file: asked here, after it.
            d.setOption(QFileDialog::DontConfirmOverwrite, true);
            d.setNameFilters(peticion.filtros);
            if (peticion.filtroInicial >= 0 && peticion.filtroInicial < peticion.filtros.size())
                d.selectNameFilter(peticion.filtros.at(peticion.filtroInicial));
            if (!propuesto.isEmpty())
                d.selectFile(propuesto);
            elegido.clear();
            if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
                elegido = d.selectedFiles().first();
            // The order matters: the question is reached only for an existing file, when the
            // request wants it asked and the file is not a refused one, which guardar reports by
            // itself. Answering no to "a.txt" makes the whole condition false, and the loop shows
            // "a.txt" again.
            if (elegido.isEmpty() || !peticion.confirmarReemplazo || !RechazoDeEscritura(elegido).isEmpty() ||
                !QFileInfo::exists(elegido) ||
                MensajesPrograma().preguntar(peticion.titulo,
                                             QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?")
                                                 .arg(QFileInfo(elegido).fileName()),
                                             InterfazMensajes::Icono::Advertencia, false))
                break;
            propuesto = elegido;
        }
    }
    if (elegido.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(elegido).absoluteFilePath());
}

QStringList FiltrosImportar(const QString &aplicacion, const QString &tipoArchivo)
{
    // With "RIPS " and "CT" the second entry is "Texto RIPS  (CT*.txt)" and the third "Datos RIPS
    // (CT*.dat CT*.lst)".
    return {QStringLiteral("Todos los archivos (*.*)"),
            QStringLiteral("Texto ") + aplicacion + QStringLiteral(" (") + tipoArchivo +
                QStringLiteral("*.txt)"),
            QStringLiteral("Datos ") + aplicacion + QStringLiteral(" (") + tipoArchivo +
                QStringLiteral("*.dat ") + tipoArchivo + QStringLiteral("*.lst)"),
            QStringLiteral("Texto (*.txt)")};
}

QString SeleccionaArchivoImportar(VentanasProceso &ventanas, const QString &aplicacion,
                                  const QString &tipoArchivo, bool consulta, const QString &carpetaPrograma,
                                  QWidget *parent)
{
    if (!consulta) {
        ventanas.reiniciar();
        ventanas.mostrar();
        ventanas.fijarTitulo(QStringLiteral("Aplicación de Importación de Datos"));
        ventanas.lineaPaso(QStringLiteral("Secuencia de Pasos para Importación"));
        ventanas.lineaPaso(QStringLiteral("   Selección de Nombre de Archivo"));
    }
    PeticionAbrir p;
    p.titulo = QStringLiteral("Importar Archivo ") + aplicacion;
    p.filtros = FiltrosImportar(aplicacion, tipoArchivo);
    // Position of the "Texto" entry in FiltrosImportar; a change of order there must be followed
    // here.
    p.filtroInicial = 1;
    p.carpetaInicial = carpetaPrograma;
    const QStringList elegidos = DialogoComun::instancia().abrir(p, parent);
    // After a cancel the windows stay open, with the file selection line as the last step written.
    if (elegidos.isEmpty())
        return {};
    if (!consulta)
        ventanas.lineaPaso(QStringLiteral("   Abriendo Archivo"));
    return elegidos.first();
}

} // namespace norvane::ui
