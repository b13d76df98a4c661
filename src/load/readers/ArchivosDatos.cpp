#include "load/readers/ArchivosDatos.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/LectorLineas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvane {

bool codigoArchivoValido(QStringView codigo)
{
    if (codigo.isEmpty())
        return false;
    for (QChar c : codigo)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

namespace {

// A name of an entry of the folder itself, never of another folder.
bool nombreSimple(const QString &nombre)
{
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') && nombre != u"." &&
           nombre != u"..";
}

} // namespace

QString buscarArchivoDatos(const QString &carpeta, const QString &nombre)
{
    if (!nombreSimple(nombre))
        return {};
    const QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    // A file of the program's own database (a link to it under a data file's
    // name) is never read: opening it would drop the engine's locks.
    const QFileInfo exacto(dir.filePath(nombre));
    if (exacto.isFile() && !EsArchivoDeBaseSqlite(exacto.filePath()))
        return exacto.filePath();
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0 && !EsArchivoDeBaseSqlite(dir.filePath(n)))
            return dir.filePath(n);
    return {};
}

QString causaSinArchivoDatos(const QString &carpeta, const QString &nombre)
{
    if (!nombreSimple(nombre))
        return {};
    const QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    const QStringList carpetas =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : carpetas)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return causaLectura(dir.filePath(n), false);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : archivos)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0 && EsArchivoDeBaseSqlite(dir.filePath(n)))
            return QStringLiteral("es un archivo de la base de datos del programa");
    return {};
}

QString carpetaDe(const QString &ruta)
{
    const qsizetype p = qMax(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return p < 0 ? QString() : ruta.left(p + 1);
}

QString nombreDe(const QString &ruta)
{
    const qsizetype p = qMax(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(p + 1);
}

bool contarRegistros(const QString &ruta, qint64 &registros, const std::function<bool()> &cancelar, QString *error)
{
    registros = 0;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = causaLectura(ruta, false);
        return false;
    }
    constexpr qint64 kBloque = 1 << 16;
    QByteArray buffer(kBloque, Qt::Uninitialized);
    bool enLinea = false;     // characters seen since the last line end
    bool ultimoEsCtrlZ = false; // the last character of the line so far is Ctrl-Z
    bool soloCtrlZ = false;     // the line so far is that one Ctrl-Z
    char anterior = 0;
    for (;;) {
        if (cancelar && cancelar())
            return true;
        const qint64 n = f.read(buffer.data(), kBloque);
        if (n < 0) {
            if (error)
                *error = causaLectura(ruta, true);
            return false;
        }
        if (n == 0)
            break;
        const char *b = buffer.constData();
        for (qint64 i = 0; i < n; ++i) {
            const char c = b[i];
            if (c == '\n' || c == '\r') {
                if (!(c == '\n' && anterior == '\r') && enLinea)
                    ++registros;
                enLinea = false;
                ultimoEsCtrlZ = soloCtrlZ = false;
            } else {
                soloCtrlZ = !enLinea && c == '\x1A';
                enLinea = true;
                ultimoEsCtrlZ = c == '\x1A';
            }
            anterior = c;
        }
    }
    // The last line without its end; a Ctrl-Z that ends the file is no text.
    if (enLinea && !(ultimoEsCtrlZ && soloCtrlZ))
        ++registros;
    return true;
}

} // namespace norvane
