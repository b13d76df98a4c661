/*
 * Holds the tables a report can use, with their columns and types, and resolves names against
 * them. leer builds the catalogue by running a query without rows for each table and reading the
 * shape of its result; columna and buscar then answer from memory. Names match without regard to
 * case, and a resolved name carries the catalogue's own spelling.
 */
#include "reporting/Catalogo.h"

#include "reporting/ErrorReporte.h"
#include "db/SqlQuery.h"

#include <QSqlField>
#include <QSqlRecord>

namespace norvane::reporte {

// The type the driver delivers decides: a decimal that arrives as QString is Texto, not Numero.
// Types not listed, such as bool, become Otro.
TipoDato tipoDesdeMeta(QMetaType meta)
{
    switch (meta.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TipoDato::Numero;
    case QMetaType::QDate:
        return TipoDato::Fecha;
    case QMetaType::QDateTime:
        return TipoDato::FechaHora;
    case QMetaType::QString:
        return TipoDato::Texto;
    default:
        return TipoDato::Otro;
    }
}

void CatalogoDatos::agregarTabla(const QString &nombre, QList<Columna> columnas)
{
    m_tablas << Entrada{nombre, std::move(columnas)};
}

// The first match wins, as agregarTabla does not look for repeated names. The pointer leads into
// m_tablas, so do not keep it past another agregarTabla.
const CatalogoDatos::Entrada *CatalogoDatos::entrada(const QString &tabla) const
{
    for (const Entrada &e : m_tablas) {
        if (e.nombre.compare(tabla, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool CatalogoDatos::tieneTabla(const QString &nombre) const
{
    return entrada(nombre) != nullptr;
}

QStringList CatalogoDatos::tablas() const
{
    QStringList out;
    for (const Entrada &e : m_tablas)
        out << e.nombre;
    return out;
}

std::optional<CatalogoDatos::Resolucion> CatalogoDatos::columna(const QString &tabla, const QString &columna) const
{
    const Entrada *e = entrada(tabla);
    if (!e)
        return std::nullopt;
    for (const Columna &c : e->columnas) {
        if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return Resolucion{e->nombre, c.nombre, c.tipo};
    }
    return std::nullopt;
}

// Resolves a column given without its table. Found in one table, it is returned; found in none,
// the answer is empty and ambiguo is false; found in two, it is empty and ambiguo is true, which
// tells the two failures apart.
std::optional<CatalogoDatos::Resolucion> CatalogoDatos::buscar(const QString &columna, bool *ambiguo) const
{
    std::optional<Resolucion> hallada;
    int veces = 0;
    for (const Entrada &e : m_tablas) {
        if (auto r = this->columna(e.nombre, columna)) {
            if (!hallada)
                hallada = r;
            ++veces;
        }
    }
    if (ambiguo)
        *ambiguo = veces > 1;
    return veces == 1 ? hallada : std::nullopt;
}

CatalogoDatos CatalogoDatos::leer(const Database &db, const QList<Tabla> &tablas)
{
    CatalogoDatos cat;
    for (const Tabla &t : tablas) {
        // Identifiers cannot be bound as query parameters, so they are checked before being joined
        // into the SQL. The origen of a consulta is a query, not a name, so there the check
        // applies to nombre.
        if (!esIdentificadorSeguro(t.nombre) || (!t.esConsulta && !esIdentificadorSeguro(t.origen)))
            throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                               QStringLiteral("El nombre de tabla «%1» no es válido.").arg(t.esConsulta ? t.nombre : t.origen));
        // Only the shape is wanted: the condition keeps every row out.
        const QString origen = t.esConsulta ? u'(' + t.origen + QStringLiteral(") ") + t.nombre : t.origen;
        // A consulta T with origen SELECT A FROM B gives SELECT * FROM (SELECT A FROM B) T WHERE
        // 1=0; a plain table B gives SELECT * FROM B WHERE 1=0.
        const QString sql = QStringLiteral("SELECT * FROM ") + origen + QStringLiteral(" WHERE 1=0");
        QList<Columna> columnas;
        try {
            SqlQuery q(db, sql, "columnas del reporte");
            q.exec();
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                columnas << Columna{r.fieldName(i), tipoDesdeMeta(r.field(i).metaType())};
        } catch (const DbError &e) {
            // One unreadable table ends the whole load: no partial catalogue is returned.
            throw ErrorReporte(ErrorReporte::BaseDeDatos,
                               QStringLiteral("No se pudo leer la tabla «%1» del reporte: %2")
                                   .arg(t.esConsulta ? t.nombre : t.origen, e.textoDriver()),
                               e.clase() != ClaseFalla::Otra);
        }
        // Filed under nombre, not origen, so that is the table name later look-ups must use.
        cat.agregarTabla(t.nombre, std::move(columnas));
    }
    return cat;
}

} // namespace norvane::reporte
