#pragma once

#include <QString>

namespace norvane {

// The text before its first NUL character; the whole text when it holds none.
QString CortarNulo(const QString &text);

// Appends the separator when the path, trimmed, ends in neither "\" nor "/";
// trailing blanks go in that case, leading blanks always stay.
void AgregarBarra(QString &path);

// Folder of the settings file, ending in a separator: the folder of the file
// named by NORVANE_INI, or the per-user configuration folder "norvane". Empty
// when the platform gives no configuration folder.
QString DirectorioSistema();

// Full path of the settings file "Norvane.INI" (or of NORVANE_INI).
QString RutaConfiguracion();

// Default data directory (templates, archive copies, rejection reports, the
// embedded database, the mass-load list): the per-user data location.
QString DirectorioDatosPorDefecto();

// Files and folders the program creates from now on are its operator's
// alone (owner-only permissions where the platform has them).
void ArchivosSoloDelPropietario();

// Makes a folder owner-only (0700); false when it cannot.
bool CarpetaPrivada(const QString &carpeta);
// Makes a file owner-only (0600); false when it cannot.
bool ArchivoPrivado(const QString &archivo);

// At every start: makes a folder (0700) or a file (0600) owner-only when it
// belongs to the user running the program and others may read it. True when
// its permissions changed; `antes` then holds the old ones (octal). A link,
// another user's file, a missing one or a platform without such permissions
// (Windows: the profile's own folders) is left as it is.
bool RestringirSiEsPropio(const QString &ruta, bool carpeta, QString *antes = nullptr);

} // namespace norvane
