#include "db/Numeracion.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"

namespace norvane {

qint64 siguienteNumero(const Database &db, const QString &nombre, qint64 inicial, const std::function<void()> &alEsperar)
{
    // The UPDATE locks the counter's row (its table on SQLite) until the
    // commit, so a second session waits and then reads the next value. Two
    // sessions creating the same counter at once: one insert loses on the
    // key and that session starts over, finding the row.
    for (int intento = 0;; ++intento) {
        try {
            qint64 numero = 0;
            escribirConEspera(db, alEsperar, "numeración", [&] {
                SqlQuery sube(db, QStringLiteral("UPDATE Numeracion SET Ultimo = Ultimo + 1 WHERE Nombre = ?"),
                              "numeración");
                sube.bind(nombre).exec();
                if (sube.filasAfectadas() < 1) {
                    db.ejecutar(QStringLiteral("INSERT INTO Numeracion (Nombre, Ultimo) VALUES (?, ?)"),
                                {nombre, inicial}, "numeración");
                }
                numero = db.escalar(QStringLiteral("SELECT Ultimo FROM Numeracion WHERE Nombre = ?"), {nombre},
                                    "numeración")
                             .toLongLong();
            });
            return numero;
        } catch (const DbError &) {
            if (intento >= 2)
                throw;
        }
    }
}

} // namespace norvane
