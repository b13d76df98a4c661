#pragma once

#include "reporting/Catalogo.h"
#include "reporting/Formula.h"
#include "reporting/Plantilla.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <limits>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::reporte {

// Running figures of one numeric field over a span of rows.
struct Acumulado
{
    qint64 valores = 0;    // rows with a number
    qint64 presentes = 0;  // rows with any value (what "cuenta" counts)
    double suma = 0;
    double minimo = std::numeric_limits<double>::infinity();
    double maximo = -std::numeric_limits<double>::infinity();

    // numero false: the figure is only ever counted, so the value is not
    // read as a number (a listing counts thousands of documents).
    void agregar(const QVariant &v, bool numero = true);
    // The same for a value already read: present, and its number if it has one.
    // A row adds to every level's figures, its value read once.
    void agregarLeido(const std::optional<double> &numero);
    static std::optional<double> leerNumero(const QVariant &v);
    // The figure a total asks for; null when there is no value to show.
    QVariant resultado(Agregado a) const;
};

// One group: the rows [inicio, fin) that share the group's value.
struct SegmentoGrupo
{
    int inicio = 0;
    int fin = 0;
    int subgrupos = 0;          // groups of the next level inside this one
    QList<Acumulado> acumulados; // one per aggregated field (DatosReporte::agregados)
    int filas() const { return fin - inicio; }
};

// A report computed from its data source: the rows in order, their groups
// and the running figures the template asks for. Renderers read it; it knows
// nothing of pages.
class DatosReporte
{
public:
    int numeroFilas() const { return m_filas; }
    int numeroCampos() const { return m_nombres.size(); }

    // Index of a field by any name the template uses for it; -1 when none.
    int indiceCampo(const QString &nombre) const { return m_indices.value(nombre.toLower(), -1); }
    TipoDato tipoCampo(int campo) const { return m_tipos.at(campo); }
    const QVariant &valor(int fila, int campo) const
    {
        const qsizetype i = qsizetype(fila) * m_nombres.size() + campo;
        return m_bloques.at(i >> kBitsBloque).at(i & (kTamBloque - 1));
    }

    int niveles() const { return m_grupos.size(); }
    const QList<SegmentoGrupo> &grupos(int nivel) const { return m_grupos.at(nivel); }
    // The group of a level that holds a row.
    int segmentoDeFila(int nivel, int fila) const;

    // Position of a field among the aggregated ones; -1 when it is not aggregated.
    int agregado(int campo) const { return agregado(campo, {}); }
    // The same for a field counted once per combination of the key fields.
    int agregado(int campo, const QList<int> &unaVezPor) const;
    int agregado(const QString &campo, const QStringList &unaVezPor) const;
    // Whether the rows [inicio, fin) hold more than one value of a field.
    bool variosValores(int campo, int inicio, int fin) const;
    const QList<Acumulado> &totales() const { return m_totales; }
    // Rows of the template's "fuera" source that the selection picks.
    qint64 fuera() const { return m_fuera; }

private:
    friend class ConsultaReporte;

    QStringList m_nombres;
    QList<TipoDato> m_tipos;
    QHash<QString, int> m_indices;
    // The values row after row, in blocks of fixed size: a listing holds
    // millions, and one growing array would be copied and its memory touched
    // anew at every doubling.
    static constexpr int kBitsBloque = 16;
    static constexpr qsizetype kTamBloque = qsizetype(1) << kBitsBloque;
    void agregarValor(QVariant &&v);
    // Puts the rows of each innermost group in the order of the template's
    // "orden", names in Spanish alphabetical order: no engine sorts them so.
    // Rows come sorted by the database with names byte by byte; those equal
    // up to the last name keep that order.
    void ordenarNombres(const QList<OrdenPlantilla> &orden);
    QList<QList<QVariant>> m_bloques;
    int m_filas = 0;
    QList<QList<SegmentoGrupo>> m_grupos;
    QList<int> m_agregados;                // the field of each aggregated position
    QList<QList<int>> m_clavesAgregados;  // and the keys it counts once per (none: every row)
    QList<Acumulado> m_totales;
    qint64 m_fuera = 0;
};

// The query of one template on one connection: the columns its data source
// offers, the translation of selection formulas against them, and the run
// that fills a DatosReporte.
class ConsultaReporte
{
public:
    // Reads the columns of the data source. Throws ErrorReporte.
    ConsultaReporte(const Database &db, const PlantillaReporte &plantilla);

    const CatalogoDatos &catalogo() const { return m_catalogo; }
    ExpresionSql traducirSeleccion(const QString &formula) const;

    // Runs the query with the selection already translated and the current
    // text of the template's formula fields (name -> formula, for the fields
    // that hold formulas). Throws ErrorReporte (PlantillaInvalida for a field
    // the data source lacks, FormulaInvalida, BaseDeDatos).
    DatosReporte ejecutar(const ExpresionSql &seleccion, const QHash<QString, QString> &formulas) const;

private:
    struct Referencias; // the fields the template reads, and those it aggregates
    struct Columnas;    // the select list of a run

    // The jobs of a run, in order: each field's SQL and its place in the
    // rows; the statement (sums, condition, order); the rows read into their
    // groups and figures; the rows left out.
    Columnas resolverCampos(const Referencias &refs, const QHash<QString, QString> &formulas, DatosReporte &d) const;
    QString sentencia(const Referencias &refs, const Columnas &cols, const ExpresionSql &seleccion,
                      const DatosReporte &d) const;
    void leerFilas(const QString &sql, const QVariantList &valoresSelect, const ExpresionSql &seleccion,
                   const Referencias &refs, DatosReporte &d) const;
    qint64 contarFuera(const ExpresionSql &seleccion) const;

    const Database &m_db;
    const PlantillaReporte &m_plantilla;
    CatalogoDatos m_catalogo;
};

} // namespace norvane::reporte
