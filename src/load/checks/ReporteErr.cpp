/*
 * Writes the rejection report of a load, a text file with fixed columns kept under Rechazos by
 * code and month. ReporteErr::crear prepares the folder, empties the file and returns its relative
 * path; a ReporteErr on the full path then appends the heading, the section titles and one line
 * per rejection. All of that text goes through escribir, which opens the file on first use and
 * records a failure in m_ok instead of throwing. RechazosReporteErr passes rejections on to the
 * report, except when the context is only validating.
 */
#include "load/checks/ReporteErr.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/LectorLineas.h"
#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"

#include <QDir>

namespace norvane {

namespace {

QString espacios(int n)
{
    return QString(n, u' ');
}

// A name for a file or folder that stays inside its parent.
QString nombreSeguro(QString s)
{
    for (QChar &c : s)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            c = u'_';
    // An empty name would drop a level from the path, and the dot names would point to the folder
    // itself or its parent. The prefix turns them into "_", "_." and "_..".
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        s = QStringLiteral("_") + s;
    return s;
}

// "    Nombre Institucion: code-name" of the institution (by its code or
// former code) or administrator of the code.
QString lineaNombre(const QString &codigo, const Database *db)
{
    if (db) {
        try {
            // Institutions are searched first, so a code found in both tables shows the
            // institution's name. The administrators are only asked when this gives an invalid
            // QVariant.
            QVariant nombre =
                db->escalar(db->dialecto().limitar(
                                QStringLiteral("SELECT Nombre_Institucion FROM Institucion WHERE Cod_Institucion = ? "
                                               "OR Cod_Institucion_Ant = ?"),
                                1),
                            {codigo, codigo}, "nombre de la institución");
            if (!nombre.isValid())
                nombre = db->escalar(db->dialecto().limitar(
                                         QStringLiteral("SELECT Nombre_EAS FROM Administradoras_Salud WHERE Cod_EAS = ?"), 1),
                                     {codigo}, "nombre de la administradora");
            if (nombre.isValid())
                return QStringLiteral("    Nombre Institucion: ") + codigo + u'-' + nombre.toString();
        } catch (const DbError &) {
            // A failed look-up leaves the name unknown.
        }
    }
    return QStringLiteral("     Nombre Institucion: No Reconocida");
}

} // namespace

// m_archivo is built from m_ruta because ruta has already been moved from, so m_ruta must be
// declared before m_archivo in the class. The file is not opened here.
ReporteErr::ReporteErr(QString ruta) : m_ruta(std::move(ruta)), m_archivo(m_ruta) {}

QString ReporteErr::crear(const QString &dirDatos, const QString &codigo, const QString &fechaRemision,
                          const QString &nombreControl, QString *error)
{
    // "15/03/2004" gives the period "03_2004". A date that cannot be read day first goes to
    // "00_0000" and does not stop the report.
    const QDate fecha = fechaDiaPrimero(fechaRemision.trimmed());
    const QString periodo = fecha.isValid() ? QStringLiteral("%1_%2").arg(fecha.month(), 2, 10, QLatin1Char('0')).arg(fecha.year(), 4, 10, QLatin1Char('0'))
                                            : QStringLiteral("00_0000");
    const QString carpetaCodigo = nombreSeguro(codigo.trimmed());
    // Code "0500", control file "CT000123" and March 2004 give "0500/03_2004/0500_CT000123.Err".
    const QString relativa = carpetaCodigo + u'/' + periodo + u'/' + carpetaCodigo + u'_' +
                             nombreSeguro(nombreControl) + QStringLiteral(".Err");
    const QString carpeta = dirDatos + QStringLiteral("/Rechazos/") + carpetaCodigo + u'/' + periodo;
    // mkpath creates the missing parents as well and succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta)) {
        if (error)
            *error = QStringLiteral("No se pudo crear la carpeta ") + carpeta;
        return {};
    }
    const QString ruta = rutaCompleta(dirDatos, relativa);
    // Asked before opening, because opening with Truncate already empties an existing report.
    if (const QString rechazo = RechazoDeEscritura(ruta); !rechazo.isEmpty()) {
        if (error)
            *error = rechazo;
        return {};
    }
    QFile f(DestinoDeEscritura(ruta));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    // An empty result means failure. The path leaves out dirDatos and Rechazos, which rutaCompleta
    // puts back.
    return relativa;
}

QString ReporteErr::rutaCompleta(const QString &dirDatos, const QString &archivoRechazos)
{
    return dirDatos + QStringLiteral("/Rechazos/") + archivoRechazos;
}

QString ReporteErr::lineaTitulos()
{
    // The message starts at offset 21 + 8 + 2 = 31 and the record at 31 + 16 + 57 = 104.
    // lineaSubrayado and lineaDetalle add up to the same offsets, so a change of width must be
    // made in all three.
    return espacios(21) + QStringLiteral("Registro") + espacios(2) + QStringLiteral("Mensaje de Error") + espacios(57) +
           QStringLiteral("Registro Leido");
}

QString ReporteErr::lineaSubrayado()
{
    return espacios(21) + QString(8, u'=') + espacios(2) + QString(70, u'=') + espacios(3) + QString(47, u'=');
}

QString ReporteErr::lineaDetalle(qint64 numLinea, const QString &mensaje, const QString &registro)
{
    const QString texto = mensaje.trimmed().left(70).leftJustified(70, u' ');
    return espacios(21) + QStringLiteral("%1").arg(numLinea, 7, 10, QLatin1Char('0')) + espacios(3) + texto +
           espacios(3) + registro;
}

void ReporteErr::escribir(const QStringList &lineas)
{
    // The file stays open between calls. After a failed opening the next call tries again, but
    // m_ok remains false, so one lost block is enough to mark the report.
    if (!m_archivo.isOpen()) {
        // Appended to by later runs too: asked each time it is opened.
        if (!RechazoDeEscritura(m_ruta).isEmpty()) {
            m_ok = false;
            return;
        }
        m_archivo.setFileName(DestinoDeEscritura(m_ruta));
        // Append keeps what is already in the file. Without the Text flag the "\r\n" added below
        // is written as it stands on every platform.
        if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_ok = false;
            return;
        }
    }
    QByteArray bytes;
    for (const QString &l : lineas)
        bytes += AWindows1252(l) + QByteArrayLiteral("\r\n");
    // Flushing on each call makes a write error show up in the call that caused it, and leaves no
    // lines waiting in QFile's buffer.
    if (m_archivo.write(bytes) != bytes.size() || !m_archivo.flush())
        m_ok = false;
}

void ReporteErr::escribirEncabezado(const QString &nombreEntidad, const QString &registroLista, const Database *db)
{
    const qsizetype coma = registroLista.indexOf(u',');
    const QString codigo = coma >= 0 ? registroLista.left(coma) : registroLista;
    QString fecha;
    if (coma >= 0) {
        const qsizetype siguiente = registroLista.indexOf(u',', coma + 1);
        // The + 2 skips the comma and the blank after it. In "0500, 15/03/2004, C:\rips\CT000123"
        // the commas are at 4 and 16, so 10 characters are taken from position 6. Without a second
        // comma, -1 takes the rest.
        fecha = registroLista.mid(coma + 2, siguiente >= 0 ? siguiente - coma - 2 : -1).trimmed();
    }
    // Either kind of slash may end the folder part. With neither, barra is -1 and the whole text
    // is taken as the name.
    const qsizetype barra = qMax(registroLista.lastIndexOf(u'\\'), registroLista.lastIndexOf(u'/'));
    const QString control = registroLista.mid(barra + 1);
    // The heading already ends with the control file's section and column titles, so its
    // rejections can follow without a call to escribirSeccion.
    escribir({QString(), QString(), espacios(23) + nombreEntidad,
              espacios(31) + QStringLiteral("Reporte de Rechazos RIPS"), espacios(39) + QStringLiteral("Norvane"),
              QString(), QString(), lineaNombre(codigo, db), QStringLiteral("    Fecha Rips        : ") + fecha,
              QStringLiteral("    Archivo de Control: ") + control, QString(), QString(), QString(),
              QStringLiteral("        Validación Archivo: De Control"), QString(), lineaTitulos(), lineaSubrayado()});
}

void ReporteErr::escribirSeccion(TipoArchivo tipo)
{
    escribir({QString(), QString(), QString(), espacios(8) + QStringLiteral("Validación Archivo: De ") + tituloArchivo(tipo),
              QString(), lineaTitulos(), lineaSubrayado()});
}

void ReporteErr::escribirDetalle(qint64 numLinea, const QString &mensaje, const QString &registro)
{
    escribir({lineaDetalle(numLinea, mensaje, registro)});
}

void RechazosReporteErr::rechazar(LoadContext &ctx, const Rechazo &r)
{
    if (!ctx.soloValidar())
        m_reporte.escribirDetalle(r.numLinea, r.mensaje, r.registro);
}

QString RechazosReporteErr::rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                                            const QString &registro)
{
    if (!ctx.soloValidar())
        m_reporte.escribirDetalle(numLinea, mensaje, registro);
    // The message is returned even when nothing was written, so the caller gets it in a
    // validation-only run too.
    return mensaje;
}

void RechazosReporteErr::iniciarArchivo(LoadContext &ctx, TipoArchivo tipo)
{
    if (!ctx.soloValidar())
        m_reporte.escribirSeccion(tipo);
}

} // namespace norvane
