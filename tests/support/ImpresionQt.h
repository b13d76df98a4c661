#pragma once

// Qt's texts as text in failed assertions. GoogleTest finds PrintTo by the
// argument's namespace; without it a QString prints as its bytes, and a
// QStringList, a list of them, as a list of those.
#include <QString>

#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}
