#include "ui/DialogosArchivo.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"

#include <QApplication>
#include <QChildEvent>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

#include <utility>

namespace norvane::ui {

namespace {

QMimeType tipoPorNombre(const QFileInfo &info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

// Where a dialog that would open in a database's folder opens instead.
QString carpetaFueraDeBases()
{
    for (const QString &c :
         {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!c.isEmpty() && QFileInfo(c).isDir() && !EsCarpetaDeBaseSqlite(c))
            return c;
    return QDir::rootPath();
}

// The print dialog's output box: the line edit that completes file names.
QLineEdit *cajaDeSalida(QWidget *dialogo)
{
    for (QLineEdit *caja : dialogo->findChildren<QLineEdit *>())
        if (caja->completer() && qobject_cast<QFileSystemModel *>(caja->completer()->model()))
            return caja;
    return nullptr;
}

QPushButton *botonImprimir(QWidget *dialogo)
{
    auto *botones = dialogo->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    return botones ? botones->button(QDialogButtonBox::Ok) : nullptr;
}

const char *const kCajaVigilada = "norvane_salida_vigilada";
const char *const kImprimirRetenido = "norvane_imprimir_retenido";

// The print dialog checks that its output file can be written by opening
// it, before it accepts. Over a database file Imprimir waits for another
// name, and the box and the button say why. Qt takes a relative name from
// the working folder for that check and from home for the output.
void revisarSalida(QLineEdit *caja)
{
    QPushButton *imprimir = botonImprimir(caja->window());
    if (!imprimir)
        return;
    const QString texto = caja->text().trimmed();
    QString deLaBase;
    if (caja->isEnabled() && !texto.isEmpty()) {
        if (!RechazoDeEscritura(texto).isEmpty())
            deLaBase = texto;
        else if (QDir::isRelativePath(texto) && !RechazoDeEscritura(QDir::home().filePath(texto)).isEmpty())
            deLaBase = QDir::home().filePath(texto);
    }
    // Only what this guard held back is released.
    if (deLaBase.isEmpty() && !imprimir->property(kImprimirRetenido).toBool())
        return;
    imprimir->setEnabled(deLaBase.isEmpty());
    imprimir->setProperty(kImprimirRetenido, !deLaBase.isEmpty());
    const QString aviso = deLaBase.isEmpty() ? QString() : AvisoArchivoDeBase(QDir::cleanPath(deLaBase));
    caja->setToolTip(aviso);
    imprimir->setToolTip(aviso);
}

// The file a print dialog's output box names, as Qt takes it for the
// output: a relative name from home.
QString salidaDeLaCaja(const QLineEdit *caja)
{
    const QString texto = caja->text().trimmed();
    return QDir::isRelativePath(texto) ? QDir::home().filePath(texto) : texto;
}

// The name in the output box looked at without opening it, as Imprimir
// asks: a database's file or a folder is refused, an existing file replaced
// only when the operator says so; then the dialog is accepted, past Qt's
// check.
void aceptarSinAbrir(QDialog *dialogo, QLineEdit *caja)
{
    revisarSalida(caja);
    const QString ruta = salidaDeLaCaja(caja);
    const QString titulo = dialogo->windowTitle();
    InterfazMensajes &mensajes = MensajesPrograma();
    if (caja->text().trimmed().isEmpty()) {
        mensajes.mostrar(titulo, QStringLiteral("Escriba el nombre del archivo en el que se imprime."),
                         InterfazMensajes::Icono::Advertencia);
        return;
    }
    if (const QString aviso = RechazoDeEscritura(ruta); !aviso.isEmpty()) {
        mensajes.mostrar(titulo, aviso, InterfazMensajes::Icono::Advertencia);
        return;
    }
    const QFileInfo info(ruta);
    if (info.isDir()) {
        mensajes.mostrar(titulo,
                         QStringLiteral("«%1» es una carpeta: escriba el nombre de un archivo.")
                             .arg(QDir::toNativeSeparators(ruta)),
                         InterfazMensajes::Icono::Advertencia);
        return;
    }
    if ((info.exists() || info.isSymLink()) &&
        !mensajes.preguntar(titulo, QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?").arg(info.fileName()),
                            InterfazMensajes::Icono::Advertencia, false))
        return;
    dialogo->accept();
}

// Imprimir with the output box in use. Qt's own check hears the button
// box's accepted(), told right after this clicked(), and opens the named
// file to see that it can be written: its close would drop this process's
// locks on a database that a link made since names, and it asks its own
// question on an existing file. That accepted() is not told for this click,
// and the name is looked at once the click is over: a message's event loop
// run inside the click would let Qt's check hear it. The printers write the
// file through ArchivoSalida.
void imprimirSinAbrir(QDialog *dialogo, QLineEdit *caja, QDialogButtonBox *botones)
{
    if (!caja->isEnabled())
        return;
    botones->blockSignals(true);
    QMetaObject::invokeMethod(
        botones,
        [dialogo, caja, botones] {
            botones->blockSignals(false);
            if (dialogo->isVisible())
                aceptarSinAbrir(dialogo, caja);
        },
        Qt::QueuedConnection);
}

// One guard for every file model, file dialog and print dialog of the
// process, Qt's own included, through the application's events:
// - a file system model (a dialog's, a completer's) lists by name. It is
//   caught as a new child and fixed once it is whole, through the event
//   loop: it takes in what it lists, and guesses icons and types, only
//   through events posted after it was created.
// - a file dialog gets the same icons when it is polished, just before it
//   is first shown, and does not open in a database's folder: the folder it
//   asked for is only in place once it is being shown.
// - a print dialog does not take a database file as its output.
class GuardiaDialogos final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::ChildAdded:
            if (QThread::currentThread() == thread())
                vigilarHijo(static_cast<QChildEvent *>(evento)->child());
            break;
        case QEvent::Polish:
            if (auto *d = qobject_cast<QFileDialog *>(objeto))
                d->setIconProvider(&m_iconos);
            else if (objeto->inherits("QPrintDialog"))
                vigilarImpresion(static_cast<QWidget *>(objeto));
            break;
        case QEvent::Show:
            if (auto *d = qobject_cast<QFileDialog *>(objeto);
                d && EsCarpetaDeBaseSqlite(d->directory().absolutePath()))
                d->setDirectory(carpetaFueraDeBases());
            break;
        case QEvent::EnabledChange:
            // The box is in use only while the PDF entry is chosen.
            if (objeto->property(kCajaVigilada).toBool())
                revisarSalida(static_cast<QLineEdit *>(objeto));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // What class a new child is shows only once it is constructed.
    void vigilarHijo(QObject *hijo)
    {
        if (hijo->isWidgetType())
            return;
        m_nuevos << hijo;
        if (m_nuevos.size() == 1)
            QMetaObject::invokeMethod(this, &GuardiaDialogos::revisarNuevos, Qt::QueuedConnection);
    }

    void revisarNuevos()
    {
        const QList<QPointer<QObject>> nuevos = std::exchange(m_nuevos, {});
        for (const QPointer<QObject> &o : nuevos)
            if (auto *modelo = qobject_cast<QFileSystemModel *>(o.data()); modelo && modelo->iconProvider() != &m_iconos)
                modelo->setIconProvider(&m_iconos);
    }

    static void vigilarImpresion(QWidget *dialogo)
    {
        QLineEdit *caja = cajaDeSalida(dialogo);
        auto *botones = dialogo->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
        if (!caja || caja->property(kCajaVigilada).toBool())
            return;
        caja->setProperty(kCajaVigilada, true);
        connect(caja, &QLineEdit::textChanged, caja, [caja] { revisarSalida(caja); });
        revisarSalida(caja);
        // The box tells its clicked() before its accepted(), which Qt's
        // check hears.
        if (auto *d = qobject_cast<QDialog *>(dialogo); d && botones)
            connect(botones, &QDialogButtonBox::clicked, caja, [d, caja, botones](QAbstractButton *b) {
                if (botones->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    imprimirSinAbrir(d, caja, botones);
            });
    }

    IconosPorNombre m_iconos;
    QList<QPointer<QObject>> m_nuevos;
};

} // namespace

QIcon IconosPorNombre::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return icon(info.isRoot() ? Drive : Folder);
    if (!info.isFile())
        return icon(File);
    const QIcon delTema = QIcon::fromTheme(tipoPorNombre(info).iconName());
    return delTema.isNull() ? icon(File) : delTema;
}

QString IconosPorNombre::type(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType tipo = tipoPorNombre(info);
    return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
}

void ProtegerDialogosArchivo()
{
#ifndef Q_OS_WIN
    // A desktop's own dialog runs in this process and guesses types from
    // contents. Windows locks belong to each opening, not to the process.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    static GuardiaDialogos *guardia = nullptr;
    if (!guardia) {
        guardia = new GuardiaDialogos(qApp);
        qApp->installEventFilter(guardia);
    }
}

} // namespace norvane::ui
