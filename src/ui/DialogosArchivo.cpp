#include "ui/DialogosArchivo.h"

#include "common/ArchivosBaseSqlite.h"

#include <QApplication>
#include <QChildEvent>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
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
        if (!caja || caja->property(kCajaVigilada).toBool())
            return;
        caja->setProperty(kCajaVigilada, true);
        connect(caja, &QLineEdit::textChanged, caja, [caja] { revisarSalida(caja); });
        revisarSalida(caja);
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
