#include "ui/DialogosArchivo.h"

#include "common/ArchivosBaseSqlite.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QStandardPaths>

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

// The icons are set when a file dialog is polished, just before it is
// first shown: its folder is listed on a thread, but the entries reach the
// model, and their icons and types are asked for, only through the event
// loop, which has not run for the dialog yet. The folder it asked for is
// only in place once the dialog is being shown.
class GuardiaDialogos final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Polish && evento->type() != QEvent::Show)
            return false;
        if (auto *d = qobject_cast<QFileDialog *>(objeto)) {
            if (evento->type() == QEvent::Polish)
                d->setIconProvider(&m_iconos);
            else if (EsCarpetaDeBaseSqlite(d->directory().absolutePath()))
                d->setDirectory(carpetaFueraDeBases());
        }
        return false;
    }

private:
    IconosPorNombre m_iconos;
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
