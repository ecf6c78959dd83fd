#pragma once
// Dialog value records ("KIND.NAME=value" Chr(6)) keep their markers out of
// the values: "<(" (a history block's start), Chr(6) (a record's end),
// Chr(11) and Chr(10) (a list value's parts) are written as Chr(7) and a
// letter, and read back unchanged.
#include <QString>

namespace script {

inline QString escapeDialogValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QChar(7))
            out += QStringLiteral("\x07" "e");
        else if (c == QChar(6))
            out += QStringLiteral("\x07" "r");
        else if (c == QChar(11))
            out += QStringLiteral("\x07" "i");
        else if (c == QChar(10))
            out += QStringLiteral("\x07" "n");
        else if (c == u'<' && i + 1 < value.size() && value[i + 1] == u'(')
            out += QStringLiteral("\x07" "b");
        else
            out += c;
    }
    return out;
}

inline QString unescapeDialogValue(const QString &value)
{
    if (!value.contains(QChar(7)))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QChar(7) || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 'e': out += QChar(7); break;
        case 'r': out += QChar(6); break;
        case 'i': out += QChar(11); break;
        case 'n': out += QChar(10); break;
        case 'b': out += u'<'; break;
        default: out += QChar(7); out += value[i]; break;
        }
    }
    return out;
}

} // namespace script
