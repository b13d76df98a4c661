#pragma once

class QCoreApplication;

namespace norvane::ui {

// Installs Qt's own Spanish texts (file, print and page dialogs, standard
// buttons) on the application. False when the translation is not installed:
// those dialogs then stay in English and nothing else changes.
bool CargarTraduccionQt(QCoreApplication &app);

} // namespace norvane::ui
