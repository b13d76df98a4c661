#include "common/LocaleColombia.h"

namespace norvane {

const QLocale &localeCO()
{
    static const QLocale l(QLocale::Spanish, QLocale::Colombia);
    return l;
}

} // namespace norvane
