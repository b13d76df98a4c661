#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace norvane {

// The data files of a submission live in the control file's folder and
// nowhere else. The control file names them by a code (two letters of the
// file type and the remission number); the file is the code followed by
// ".txt", whatever the letter case of the name on disk.

// True when a data file code is letters and digits only (it never names
// another folder).
bool codigoArchivoValido(QStringView codigo);

// Full path of the file named `nombre` in `carpeta`, the exact name first,
// else the first name that differs only in letter case; the empty text when
// there is none, the name is not a plain file name, or the file is one of
// the program's own database (by any name).
QString buscarArchivoDatos(const QString &carpeta, const QString &nombre);

// Why buscarArchivoDatos found no file: what stands in the data file's place
// under its name, letter case aside (a folder, a file of the program's
// database), as causaLectura says it; the
// empty text when nothing of that name is there.
QString causaSinArchivoDatos(const QString &carpeta, const QString &nombre);

// The folder of a file path, ending in "/" (native separators accepted); the
// empty text for a bare name.
QString carpetaDe(const QString &ruta);
// The part of a path after its last separator ("/" or "\").
QString nombreDe(const QString &ruta);

// The records of a data file as the control file counts them: lines that
// are not empty (a line of blanks counts), with CR LF, LF or CR ending a
// line and a final Ctrl-Z ignored. Stops early when cancelar() answers true.
// False when the file cannot be read (error says why, in Spanish).
bool contarRegistros(const QString &ruta, qint64 &registros, const std::function<bool()> &cancelar,
                     QString *error = nullptr);

} // namespace norvane
