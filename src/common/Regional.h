#pragma once

#include <QLocale>

namespace norvane {

// The one locale of the program: Spanish of Colombia. Month names, day names
// and number formats come from here, never from the workstation, so results
// are the same on every machine.
const QLocale &ConfiguracionRegional();

} // namespace norvane
