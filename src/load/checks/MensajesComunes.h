#pragma once

#include <QString>
#include <QStringView>

namespace norvane {

// "Campo Excede su Tamaño '" + columna + "'".
QString mensajeTamano(QStringView columna);

} // namespace norvane
