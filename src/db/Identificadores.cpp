/*
 * Tests run-time names against a fixed pattern and length, answering yes or no or throwing DbError
 * at the first name that fails.
 */
#include "db/Identificadores.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace norvane {

bool esIdentificadorSeguro(const QString &nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    // Empty text and names over 128 characters fail before the pattern is tried.
    return !nombre.isEmpty() && nombre.size() <= 128 && re.match(nombre).hasMatch();
}

void exigirIdentificadores(const QStringList &nombres, const char *contexto)
{
    for (const QString &n : nombres) {
        if (!esIdentificadorSeguro(n))
            throw DbError(QString::fromUtf8(contexto), QStringLiteral("nombre inválido: ") + n);
    }
}

} // namespace norvane
