#pragma once

#include <QLocale>

namespace norvane {

// The one locale of month names and number formats (Spanish, Colombia), so
// that texts do not change with the workstation's regional settings.
const QLocale &localeCO();

// An amount in the regional currency form: "$ 1.234.567,50", "-$ 12,00".
QString FormatoMoneda(double valor);

} // namespace norvane
