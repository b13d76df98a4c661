#pragma once

#include <QString>

namespace norvane {

// The program's version as major.minor.revision.
QString versionPrograma();

} // namespace norvane
