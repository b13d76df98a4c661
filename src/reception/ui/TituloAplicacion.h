#pragma once

#include <QString>

namespace norvane::ui {

// The title of the reception's message boxes that name no window.
inline const QString kTituloAplicacion = QStringLiteral("Norvane RIPS");

} // namespace norvane::ui
