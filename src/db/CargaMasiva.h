#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace norvane {

class Database;

// How the fields of a data file map onto a table: one column per field, in
// the order of the file. Text fields go in as written; number fields must
// read as numbers ("." for decimals); date fields are dd/mm/yyyy. An empty
// field is NULL.
struct FormatoCarga
{
    enum class Tipo { Texto, Numero, Fecha };
    struct Columna
    {
        QString nombre;
        Tipo tipo = Tipo::Texto;
    };

    QChar separador = u',';
    QList<Columna> columnas;

    // Reads a format file of ours (UTF-8 text):
    //   # comment
    //   separador=,
    //   Num_Factura
    //   Cantidad numero
    //   Fecha_Factura fecha
    // one field per line after the options. nullopt with the reason in error
    // when the file cannot be read or says something else.
    static std::optional<FormatoCarga> leer(const QString &ruta, QString *error = nullptr);
};

// What a bulk load did.
struct ResultadoCarga
{
    bool ok = false;
    qint64 filas = 0;       // rows the table received (0 when it failed)
    qint64 linea = 0;       // line of the data file where it failed, 0 if none
    QString error;          // why it failed, for the operator and the log
};

// Copies a whole data file (Windows-1252 text, one record a line; blank
// lines skipped) into the table, in one transaction: either every line is
// loaded or none is. Prepared inserts, several rows per statement where the
// engine takes them. Table and column names must be plain identifiers.
// With dentroDeTransaccion the caller's open transaction is used, under a
// savepoint, instead of a transaction of its own.
ResultadoCarga CargarArchivo(const Database &db, const QString &tabla, const QString &rutaArchivo,
                             const FormatoCarga &formato, bool dentroDeTransaccion = false);

// The bulk copy as the loads call it: the data file is the folder, trimmed,
// followed directly by the file name (the folder argument holds the joined
// path afterwards); the format is the format file of that name in
// carpetaFormatos. Runs inside the program: no outside tool, no batch file,
// no credentials written anywhere.
ResultadoCarga CargarConBcp(const Database &db, const QString &tabla, QString &carpeta, const QString &archivo,
                            const QString &archivoFormato, const QString &carpetaFormatos);

} // namespace norvane
