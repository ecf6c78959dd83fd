#pragma once
// Readable GoogleTest output for Qt values.
#include <QByteArray>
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

// Bytes as text, with line ends and other control bytes as \r, \n, \xNN.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (const char c : bytes) {
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (uchar(c) < 32 || uchar(c) >= 127)
            *os << "\\x" << "0123456789abcdef"[uchar(c) >> 4] << "0123456789abcdef"[uchar(c) & 15];
        else
            *os << c;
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
