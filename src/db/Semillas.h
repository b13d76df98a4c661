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

// Fingerprint of the shipped seed files.
QByteArray huellaSemillas();

} // namespace norvane
