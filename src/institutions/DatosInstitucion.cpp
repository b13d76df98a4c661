/*
 * Turns typed texts and institution or service codes into the forms the tables hold, without
 * shared state.
 */
#include "institutions/DatosInstitucion.h"

#include <QRegularExpression>

namespace norvane::instituciones {

qint64 valorNumerico(const QString &texto)
{
    const QString t = texto.trimmed();
    int fin = 0;
    // Stopping after 18 digits keeps the number within qint64.
    while (fin < t.size() && fin < 18 && t.at(fin).isDigit())
        ++fin;
    return fin == 0 ? 0 : t.left(fin).toLongLong();
}

QString nombreParaGrabar(const QString &cajaNombre, bool nueva)
{
    QString n = cajaNombre;
    if (!nueva) {
        static const QRegularExpression sede(QStringLiteral("^\\d{2}-"));
        n.remove(sede);
    }
    return n.left(200);
}

QString codigoPrestador(const QString &codigo)
{
    // "0500112345" gives "05" and "12345", joined as "0512345"; a shorter code gives a shorter
    // result.
    return codigo.left(2) + codigo.mid(5, 5);
}

QString codigoServicio(qint64 numero)
{
    return QString::number(numero).rightJustified(6, u'0');
}

QString codigoServicio(const QString &codigo)
{
    return codigoServicio(valorNumerico(codigo));
}

} // namespace norvane::instituciones
