/*
 * Turns the control files chosen for a mass load into the lines of a text list, and stores and
 * reads back that list. The functions share no state: each opens its own reader or writer and
 * reports failure through its result. EntradaDeControl does not test the path it is given, so
 * NombreNoPermitido has to be asked separately.
 */
#include "load/ui/ListaCargue.h"

#include "common/ArchivoSalida.h"
#include "common/LectorLineas.h"

#include <QDir>
#include <QFile>

namespace norvane {

QString RutaListaCargue(const QString &dirDatos)
{
    return QDir(dirDatos).filePath(QStringLiteral("CargueIps.Brv"));
}

EntradaLista EntradaDeControl(const QString &rutaControl)
{
    EntradaLista e;
    LectorLineas lector;
    if (!lector.abrir(rutaControl)) {
        e.falla = EntradaLista::Falla::NoAbre;
        e.error = lector.error();
        return e;
    }
    QString primera;
    // A false answer without an error text is the end of an empty file, which the blank test below
    // reports as Vacia.
    if (!lector.siguiente(primera) && !lector.error().isEmpty()) {
        e.falla = EntradaLista::Falla::NoAbre;
        e.error = lector.error();
        return e;
    }
    if (primera.trimmed().isEmpty()) {
        e.falla = EntradaLista::Falla::Vacia;
        return e;
    }
    // For "123,D1,US,5" c1 is 3 and c2 is 6, so the line becomes "123, D1, <path>".
    const qsizetype c1 = primera.indexOf(u',');
    const qsizetype c2 = c1 < 0 ? -1 : primera.indexOf(u',', c1 + 1);
    // A line with one comma has no end for its date: not a control file.
    if (c1 <= 0 || c2 < 0) {
        e.falla = EntradaLista::Falla::Formato;
        return e;
    }
    e.linea = primera.left(c1) + QStringLiteral(", ") + primera.mid(c1 + 1, c2 - c1 - 1) + QStringLiteral(", ") +
              QDir::toNativeSeparators(rutaControl);
    return e;
}

bool NombreNoPermitido(const QString &ruta)
{
    for (QChar c : {u'Ú', u'Ó', u'Í', u'É', u'Á', u'Ñ'}) {
        if (ruta.contains(c))
            return true;
    }
    // A character without a Windows-1252 code does not survive the round trip, so the texts
    // differ. A small "ñ" does survive and is allowed.
    return DesdeWindows1252(AWindows1252(ruta)) != ruta;
}

bool EscribirListaCargue(const QString &ruta, const QStringList &lineas, QString *error)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    ArchivoSalida f(ruta);
    bool ok = f.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; ok && i < lineas.size(); ++i)
        ok = f.write(AWindows1252(lineas.at(i)) + "\r\n") >= 0;
    // Reached with ok false after a failed write, so an incomplete list is never committed.
    ok = ok && f.commit();
    if (!ok) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
    }
    return ok;
}

std::optional<QStringList> LeerListaCargue(const QString &ruta, QString *error)
{
    // A missing file leaves error untouched, unlike one that cannot be read; an empty file gives
    // an empty list.
    if (!QFile::exists(ruta))
        return std::nullopt;
    LectorLineas lector;
    if (!lector.abrir(ruta)) {
        if (error)
            *error = lector.error();
        return std::nullopt;
    }
    QStringList lineas;
    QString l;
    while (lector.siguiente(l))
        lineas << l;
    if (!lector.error().isEmpty()) {
        if (error)
            *error = lector.error();
        return std::nullopt;
    }
    return lineas;
}

} // namespace norvane
