#include "ui/TraduccionQt.h"

#include "common/LocaleColombia.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace norvane::ui {

namespace {

// Texts of the file and print dialogs that Qt's Spanish file leaves in
// English ("Folder" in the type column of every file dialog).
class TraduccionComplementaria : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *, const char *texto, const char * = nullptr, int = -1) const override
    {
        static const QHash<QByteArray, QString> textos = {
            {"Folder", QStringLiteral("Carpeta")},
            {"File Folder", QStringLiteral("Carpeta de archivos")},
            {"Drive", QStringLiteral("Unidad")},
            {"Shortcut", QStringLiteral("Acceso directo")},
            {"Unknown", QStringLiteral("Desconocido")},
            {"Double Sided Printing", QStringLiteral("Impresión a doble cara")},
            {"Long side binding", QStringLiteral("Encuadernación por el lado largo")},
            {"Short side binding", QStringLiteral("Encuadernación por el lado corto")},
            {"Off", QStringLiteral("Desactivada")},
            {"Pages", QStringLiteral("Páginas")},
        };
        return texto ? textos.value(QByteArray(texto)) : QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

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
    // Installed last, asked first; what it does not know goes on to Qt's file.
    app.installTranslator(new TraduccionComplementaria(&app));
    return true;
}

} // namespace norvane::ui
