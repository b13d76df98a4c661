#pragma once

#include "load/checks/Rechazos.h"

#include <QFile>
#include <QString>

namespace norvane {

class Database;

// The text rejection report of a mass run (ReporteErr, a ".Err" file), one
// per control file: a report header, then a section per data file, each
// with one detail line per rejection. Windows-1252, every line ended by CR
// LF; a line is on disk (flushed) as soon as it is written. Nothing is ever
// rewritten.
class ReporteErr
{
public:
    // The report at that full path (already created by crear()).
    explicit ReporteErr(QString ruta);

    // Run control, for each entry of the mass list: creates the folders
    // Rechazos/<code>/<MM>_<YYYY> below the data directory and the empty
    // report "<code>_<control-file name>.Err" there (an existing one is
    // emptied). Returns the path relative to the Rechazos folder
    // (ArchivoRechazos), or the empty text when it could not be created
    // (error says why). Characters that could leave the folder (path
    // separators, "..") are replaced in the code and the name.
    static QString crear(const QString &dirDatos, const QString &codigo, const QString &fechaRemision,
                         const QString &nombreControl, QString *error = nullptr);
    // Full path of a report from the data directory and ArchivoRechazos.
    static QString rutaCompleta(const QString &dirDatos, const QString &archivoRechazos);

    // The report header (kind "TT"). registroLista is the mass list's line
    // of the control file: code, ", ", remission date, ", ", full path. The
    // name of the institution or administrator of the code is looked up in
    // db (nullptr: "No Reconocida").
    void escribirEncabezado(const QString &nombreEntidad, const QString &registroLista, const Database *db);
    // The section header of a data file.
    void escribirSeccion(TipoArchivo tipo);
    // One rejection: the line number, the message (trimmed, padded or cut to
    // 70 characters) and the line as read.
    void escribirDetalle(qint64 numLinea, const QString &mensaje, const QString &registro);

    const QString &ruta() const { return m_ruta; }
    // False once a write failed (a missing folder, a locked file).
    bool ok() const { return m_ok; }

    // The lines of the layout, for whoever needs them whole.
    static QString lineaTitulos();    // 118 characters
    static QString lineaSubrayado();  // 151 characters
    static QString lineaDetalle(qint64 numLinea, const QString &mensaje, const QString &registro);

private:
    void escribir(const QStringList &lineas);

    QString m_ruta;
    QFile m_archivo;
    bool m_ok = true;
};

// The rejections of a mass run: every one a detail line of the control
// file's report; each data file opens its section. Validate-only runs
// write nothing.
class RechazosReporteErr : public SumideroRechazos
{
public:
    explicit RechazosReporteErr(ReporteErr &reporte) : m_reporte(reporte) {}

    void rechazar(LoadContext &ctx, const Rechazo &r) override;
    QString rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                            const QString &registro) override;
    void iniciarArchivo(LoadContext &ctx, TipoArchivo tipo) override;

private:
    ReporteErr &m_reporte;
};

} // namespace norvane
