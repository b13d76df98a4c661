/*
 * The version is fixed at compile time by NORVANE_VERSION, which must expand to a string literal.
 */
#include "app/Version.h"

namespace norvane {

QString versionPrograma()
{
    return QStringLiteral(NORVANE_VERSION);
}

} // namespace norvane
