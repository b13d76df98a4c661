#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::reporte {

// The kind of a column as far as comparisons and formats care.
enum class TipoDato { Texto, Numero, Fecha, FechaHora, Otro };

TipoDato tipoDesdeMeta(QMetaType meta);

// The tables of a report's data source, under the names its selection
// formulas use, with their columns. Names compare without regard to case;
// what goes into SQL is always the spelling stored here.
class CatalogoDatos
{
public:
    struct Columna
    {
        QString nombre;
        TipoDato tipo = TipoDato::Otro;
    };

    struct Resolucion
    {
        QString tabla;    // the name the query knows the table by
        QString columna;  // as the database spells it
        TipoDato tipo = TipoDato::Otro;
        QString sql() const { return tabla + u'.' + columna; }
    };

    // One table of the data source. origen is a table or view name, or a
    // fixed SELECT read as a table called nombre.
    struct Tabla
    {
        QString nombre;
        QString origen;
        bool esConsulta = false;
    };

    void agregarTabla(const QString &nombre, QList<Columna> columnas);
    bool tieneTabla(const QString &nombre) const;
    QStringList tablas() const;

    std::optional<Resolucion> columna(const QString &tabla, const QString &columna) const;
    // A bare column name, when exactly one table has it; ambiguo tells a
    // name several tables share from one none has.
    std::optional<Resolucion> buscar(const QString &columna, bool *ambiguo = nullptr) const;

    // Reads the columns of every table from the database (no rows are read).
    // Throws ErrorReporte: PlantillaInvalida for a name that is not a plain
    // identifier, BaseDeDatos when a table cannot be read.
    static CatalogoDatos leer(const Database &db, const QList<Tabla> &tablas);

private:
    struct Entrada
    {
        QString nombre;
        QList<Columna> columnas;
    };
    const Entrada *entrada(const QString &tabla) const;

    QList<Entrada> m_tablas;
};

} // namespace norvane::reporte
