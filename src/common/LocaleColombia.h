#pragma once

#include <QLocale>

namespace norvane {

// The one locale of month names and number formats (Spanish, Colombia), so
// that texts do not change with the workstation's regional settings.
const QLocale &localeCO();

} // namespace norvane
