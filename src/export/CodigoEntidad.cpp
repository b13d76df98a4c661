#include "export/CodigoEntidad.h"

namespace norvane {

QString RevisarCodigoEntidad(const QString &codigo, bool numerico)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Falta el código de la entidad, que esta exportación escribe en sus archivos: "
                              "escríbalo en la clave Codigo de la sección [Entidad] de Norvane.INI y vuelva a "
                              "abrir el programa.");
    if (numerico) {
        for (const QChar ch : c) {
            if (ch < u'0' || ch > u'9')
                return QStringLiteral("El código de la entidad \"%1\" (clave Codigo de la sección [Entidad] de "
                                      "Norvane.INI) no es numérico, y esta exportación lo escribe como número: "
                                      "corríjalo y vuelva a abrir el programa.")
                    .arg(c);
        }
    }
    return {};
}

} // namespace norvane
