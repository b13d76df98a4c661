/*
 * Checks a trimmed copy of the entity code, first for being empty and then, when a digit count is
 * given, for non-digits and for length, returning the first message that applies.
 */
#include "export/CodigoEntidad.h"

namespace norvane {

QString RevisarCodigoEntidad(const QString &codigo, int digitos)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Falta el código de la entidad, que esta exportación escribe en sus archivos: "
                              "escríbalo en la clave Codigo de la sección [Entidad] de Norvane.INI y vuelva a "
                              "abrir el programa.");
    if (digitos > 0) {
        for (const QChar ch : c) {
            // Compared by range because QChar::isDigit() would also let through digits of other
            // scripts.
            if (ch < u'0' || ch > u'9')
                return QStringLiteral("El código de la entidad \"%1\" (clave Codigo de la sección [Entidad] de "
                                      "Norvane.INI) no es numérico, y esta exportación lo escribe como número: "
                                      "corríjalo y vuelva a abrir el programa.")
                    .arg(c);
        }
        // Zeros on the left are the field's own fill; any other digit past
        // the field's width would be written whole or lost.
        qsizetype primero = 0;
        // Stops at the last character, so a code of zeros keeps one digit. For a field of 3,
        // "00123" leaves "123" and passes, while "001234" leaves four digits and is refused.
        while (primero < c.size() - 1 && c.at(primero) == u'0')
            ++primero;
        if (c.size() - primero > digitos)
            return QStringLiteral(
                       "El código de la entidad \"%1\" (clave Codigo de la sección [Entidad] de "
                       "Norvane.INI) tiene más de %2 dígitos, y esta exportación lo escribe en un campo "
                       "de %2: corríjalo y vuelva a abrir el programa.")
                .arg(c)
                .arg(digitos);
    }
    return {};
}

} // namespace norvane
