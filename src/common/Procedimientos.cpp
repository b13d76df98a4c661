/*
 * Two independent helpers: a path test that lists the folder only when the last part holds a
 * wildcard, and a word-by-word capitaliser.
 */
#include "common/Procedimientos.h"

#include <QDir>
#include <QFileInfo>

namespace norvane {

bool ExisteArchivo(const QString &ruta)
{
    if (ruta.isEmpty())
        return false;
    const QFileInfo fi(ruta);
    const QString nombre = fi.fileName();
    if (!nombre.contains(u'*') && !nombre.contains(u'?'))
        return fi.exists();
    const QDir carpeta = fi.dir();
    return !carpeta.entryList({nombre}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

QString NombrePropio(const QString &texto)
{
    QString r = texto.toLower();
    auto esDelimitador = [](QChar c) { return c == u' ' || c == u'(' || c == u')'; };
    qsizetype inicio = 0;
    // Reaching r.size() is harmless: the word there is empty, so nothing is indexed.
    while (inicio <= r.size()) {
        qsizetype fin = inicio;
        while (fin < r.size() && !esDelimitador(r.at(fin)))
            ++fin;
        const qsizetype largo = fin - inicio;
        // "SAN JUAN DEL CESAR" becomes "San Juan del Cesar": "del" also has three letters but is
        // not "san".
        if (largo > 3 || (largo == 3 && r.mid(inicio, 3).toUpper() == QLatin1String("SAN")))
            r[inicio] = r.at(inicio).toUpper();
        inicio = fin + 1;
    }
    return r;
}

} // namespace norvane
