/*
 * Writes report templates to disk for the tests and turns a finished PDF back into plain lines
 * they can compare.
 */
#include "ComunReporte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace norvane::prueba {

QString escribirPlantilla(const QString &carpeta, const QString &nombre, const QByteArray &json)
{
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".nrp"));
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(json);
    return ruta;
}

QStringList lineasPdf(const QString &ruta)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty())
        return {};
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList out;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The -layout option pads lines with spaces, so trimming drops the indent; blank lines go
        // too, and an index counts printed lines.
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}

} // namespace norvane::prueba
