#pragma once

#include <QCollator>
#include <QLocale>

namespace norvane {

// The one locale of month names and number formats (Spanish, Colombia), so
// that texts do not change with the workstation's regional settings.
const QLocale &localeCO();

// Spanish alphabetical order of names, without regard to letter case
// (ÁBREGO beside ABEJORRAL, not after ZONA BANANERA; Ñ after N): the order of
// every list and listing of names, whatever the database.
QCollator ordenAlfabetico();

// An amount in the regional currency form: "$ 1.234.567,50", "-$ 12,00".
QString FormatoMoneda(double valor);

} // namespace norvane
