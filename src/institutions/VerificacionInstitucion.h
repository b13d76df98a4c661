#pragma once

#include "institutions/DatosInstitucion.h"

#include <QString>

namespace norvane {

class Database;
class InterfazMensajes;

namespace instituciones {

class OfertaInstitucion;

inline const QString kTituloIPS = QStringLiteral("Administración de IPS");

struct ResultadoVerificacion
{
    bool ok = false;
    QString foco; // objectName of the control to focus (tab "General"); empty: none
};

// The checks before an institution is saved: sixteen field rules in order,
// the first that fails is told (information icon, the window's caption) and
// names its control; then every offered service without CUPS procedures is
// refused when a contract of the institution covers it (or the contracts
// cannot be counted), and otherwise saved only on the operator's word, which
// leaves the placeholder "000000" (and "00000" when it has no SOAT either)
// in its code rows. nueva: a new institution; codInstitucion: the code of the
// stored institution shown (empty for a new one).
ResultadoVerificacion CheckErrors(const Database &db, const DatosInstitucion &d, bool nueva,
                                  const QString &codInstitucion, OfertaInstitucion &oferta, InterfazMensajes &mensajes);

} // namespace instituciones
} // namespace norvane
