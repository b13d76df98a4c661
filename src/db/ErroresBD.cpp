#include "db/ErroresBD.h"

#include "db/DbError.h"
#include "db/Dialect.h"

namespace norvane {

bool claveRepetida(const Dialect &d, const DbError &e)
{
    const QString c = e.codigoNativo();
    switch (d.producto()) {
    case Producto::SQLite: {
        // A constraint (19) of a unique index or primary key (extended codes
        // keep the primary one in their low byte).
        bool ok = false;
        const int codigo = c.toInt(&ok);
        return ok && (codigo & 0xFF) == 19 &&
               (codigo == 2067 || codigo == 1555 || e.textoDriver().contains(QLatin1String("UNIQUE constraint")));
    }
    case Producto::SqlServer:
        if (c == QLatin1String("2627") || c == QLatin1String("2601"))
            return true;
        break;
    case Producto::Oracle:
        if (e.textoDriver().contains(QLatin1String("ORA-00001")))
            return true;
        break;
    case Producto::PostgreSQL:
        break;
    }
    // SQLSTATE unique violation (PostgreSQL, ODBC drivers that give it).
    return c == QLatin1String("23505");
}

} // namespace norvane
