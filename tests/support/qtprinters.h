#pragma once
// Readable GoogleTest output for Qt values.
#include <QString>
#include <QStringList>
#include <ostream>

// Control characters (the script engine's markers among them) show as \N.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"';
    for (QChar ch : text) {
        if (ch.unicode() < 32)
            *os << '\\' << int(ch.unicode());
        else
            *os << QString(ch).toStdString();
    }
    *os << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << '}';
}
