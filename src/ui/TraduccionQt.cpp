#include "ui/TraduccionQt.h"

#include "common/LocaleColombia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace norvane::ui {

bool CargarTraduccionQt(QCoreApplication &app)
{
    auto *t = new QTranslator(&app);
    // es_CO falls back to the Spanish file the Qt packages ship.
    if (!t->load(localeCO(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    app.installTranslator(t);
    return true;
}

} // namespace norvane::ui
