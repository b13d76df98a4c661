/*
 * Decides whether an institution may be deleted and deletes it with its dependent rows in one
 * transaction. The deletion does not count the contracts again, so a caller has to ask
 * PuedeEliminarse first.
 */
#include "institutions/EliminacionInstitucion.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "institutions/OfertaInstitucion.h"

namespace norvane::instituciones {

const QString kMsgInstitucionContratada = QStringLiteral("No se puede eliminar una Institucion Contratada");
const QString kMsgReferencias = QStringLiteral("No se puede eliminar por que existen referencias con otras tablas");

Eliminable PuedeEliminarse(const Database &db, const QString &codigo)
{
    const std::optional<qint64> contratos = contratosDeInstitucion(db, codigo);
    // A count that could not be made is treated like an existing contract, so a database error
    // never permits the deletion.
    return contratos && *contratos == 0 ? Eliminable::Si : Eliminable::Contratada;
}

ResultadoEliminacion EliminarInstitucion(const Database &db, const QString &codigo)
{
    try {
        Transaccion t(db, "eliminación de la institución");
        // Dependent rows go before the Institucion row, so that a foreign key to it finds nothing
        // left pointing there.
        for (const char *tabla : {"Telefono_Institucion", "Portafolio_Servicio_Especialis", "Portafolio_Servicio_Cups",
                                  "Portafolio_Servicio_Soat", "Cama", "Portafolio_Servicio", "Portafolio_Medicamento",
                                  "Institucion"})
            db.ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla)
                            + QStringLiteral(" WHERE Cod_Institucion = ?"),
                        {codigo}, "eliminación de la institución");
        t.confirmar();
        return {true, {}};
    } catch (const DbError &e) {
        const QString c = e.codigoNativo();
        // 23503 is PostgreSQL's foreign key violation and 787 is SQLite's extended code; the text
        // test covers a driver that reports another code.
        if (c == QLatin1String("23503") || c == QLatin1String("787")
            || e.textoDriver().contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            return {false, kMsgReferencias};
        return {false, e.mensaje()};
    }
}

} // namespace norvane::instituciones
