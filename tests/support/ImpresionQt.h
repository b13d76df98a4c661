#pragma once

// Qt's texts as text in failed assertions. GoogleTest finds PrintTo by the
// argument's namespace; without it a QString prints as its bytes, and a
// QStringList, a list of them, as a list of those. The operators serve what
// a test adds to a failure's message.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

inline std::ostream &operator<<(std::ostream &os, const QString &texto)
{
    return os << texto.toStdString();
}

inline std::ostream &operator<<(std::ostream &os, const QStringList &textos)
{
    os << '{';
    for (qsizetype i = 0; i < textos.size(); ++i) {
        os << (i ? ", " : " ");
        PrintTo(textos[i], &os);
    }
    return os << (textos.isEmpty() ? "}" : " }");
}
