/*
 * Supplies one shared Spanish (Colombia) locale, built on the first call.
 */
#include "common/Regional.h"

namespace norvane {

const QLocale &ConfiguracionRegional()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Colombia);
    return locale;
}

} // namespace norvane
