#pragma once

#include <QString>

namespace norvane::esquema {

// Table, column and index names of the schema files are ASCII literals.
inline QString n(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace norvane::esquema
