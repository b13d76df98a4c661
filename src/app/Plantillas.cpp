/*
 * Installs the report templates by copying a resource tree into the data folder, one file at a
 * time through a temporary neighbour.
 */
#include "app/Plantillas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace norvane {

int CopiaReportes(const QString &dirDatos, const QString &origen)
{
    const QDir destino(QDir(dirDatos).filePath(QStringLiteral("Reportes")));
    // Without the target folder there is nowhere to copy to, so the count is 0.
    if (!QDir().mkpath(destino.path()))
        return 0;
    const QDir raiz(origen);
    int copiados = 0;
    QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fuente = it.next();
        // The path below origen is kept, so a/b.rpt lands in Reportes/a/b.rpt.
        const QString relativo = raiz.relativeFilePath(fuente);
        const QString objetivo = destino.filePath(relativo);
        QDir().mkpath(QFileInfo(objetivo).absolutePath());
        // Copy beside it first, so a failed copy leaves the old template.
        const QString temporal = objetivo + QStringLiteral(".nuevo");
        // QFile::copy does not overwrite, so a leftover from an interrupted run would block it.
        QFile::remove(temporal);
        if (!QFile::copy(fuente, temporal))
            continue;
        // Files copied out of Qt resources arrive read-only.
        QFile::setPermissions(temporal, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // QFile::rename does not overwrite either.
        QFile::remove(objetivo);
        if (QFile::rename(temporal, objetivo))
            ++copiados;
        else
            QFile::remove(temporal);
    }
    return copiados;
}

} // namespace norvane
