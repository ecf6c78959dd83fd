#pragma once
// Readable QString values in test failures; control characters as \N.
#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"';
    for (QChar ch : s) {
        if (ch.unicode() < 32)
            *os << '\\' << int(ch.unicode());
        else
            *os << QString(ch).toStdString();
    }
    *os << '"';
}
