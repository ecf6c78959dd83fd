#pragma once
// Fixture texts are written with "\n"; VB6 files end their lines in CR LF.
#include <QByteArray>

namespace testsupport {

inline QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

} // namespace testsupport
