#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace norvane {

// The mass-load list CargueIps.Brv: one line per control file, in load
// order, "<code>, <remission date>, <control file's full path>", the code and
// the date as the control file's first line writes them (blanks included).
// Windows-1252 text, each line ended by CR LF, no header.

// The list's place in the data directory.
QString RutaListaCargue(const QString &dirDatos);

// What the first line of a control file gives for the list.
struct EntradaLista
{
    enum class Falla {
        Ninguna,
        NoAbre,  // the file cannot be opened or read (error says why)
        Vacia,   // empty file, or a first line of blanks only
        Formato, // no comma, a comma first, or no second comma
    };
    Falla falla = Falla::Ninguna;
    QString linea; // the list's line for the file
    QString error;
};

// Reads the control file's first line and builds its line of the list.
EntradaLista EntradaDeControl(const QString &rutaControl);

// True when a chosen path cannot go into the list: a capital accented
// letter (Á É Í Ó Ú Ñ) anywhere in it, or a character Windows-1252 cannot
// write (the run could not find the file again).
bool NombreNoPermitido(const QString &ruta);

// Writes the list whole, replacing the earlier one only once the new one is
// complete. False, with error, when it cannot be written: the earlier list,
// if any, stays as it was.
bool EscribirListaCargue(const QString &ruta, const QStringList &lineas, QString *error = nullptr);

// Every line of the list as it stands; nullopt when there is no list file
// (or it cannot be read: error says why).
std::optional<QStringList> LeerListaCargue(const QString &ruta, QString *error = nullptr);

} // namespace norvane
