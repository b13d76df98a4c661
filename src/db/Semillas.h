#pragma once

#include "db/Migraciones.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace norvane {

// One column of a seeded table: the CSV column it takes its value from, or a
// fixed value written "=value".
struct CampoSemilla
{
    QString columna;
    QString origen;
};

// A code table filled from a CSV file shipped with the program (resource
// ":/norvane/data/<archivo>"; an absolute path is read as it is).
struct Semilla
{
    QString archivo;
    QString tabla;
    QList<CampoSemilla> campos;
    // Optional row filter and value fix-up; return false to skip the row.
    std::function<bool(QStringList &valores, const QStringList &fila, const QHash<QString, int> &columnas)> ajustar;
};

// Inserts every row of the file. A malformed file throws DbError naming the
// file and the line.
void cargarSemilla(const ContextoMigracion &ctx, const Semilla &s);

// Adds the file to a table that an office may already have filled, keeping
// what it holds: a row whose key (the first field) the table lacks is
// inserted; a row it holds gets the columns named in completar only while
// all of them are NULL there. Keys compare without regard to letter case;
// the first row of the file wins over later ones with the same key. tabla
// declares the columns (their types for the updates). Throws as
// cargarSemilla.
void completarSemilla(const ContextoMigracion &ctx, const Semilla &s, const Tabla &tabla,
                      const QStringList &completar = {}, bool agregarFaltantes = true);

// Fingerprint of the shipped seed files.
QByteArray huellaSemillas();

} // namespace norvane
