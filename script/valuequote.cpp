#include "valuequote.h"

namespace script {

QString valueQuoted(const QString &value)
{
    if (!value.contains(kValueQuote) && !value.contains(kValueEscape))
        return kValueQuote + value + kValueQuote;
    QString out;
    out.reserve(value.size() + 8);
    out += kValueQuote;
    for (QChar c : value) {
        if (c == kValueQuote)
            out += kValueEscape + QLatin1Char('q');
        else if (c == kValueEscape)
            out += kValueEscape + QLatin1Char('e');
        else
            out += c;
    }
    out += kValueQuote;
    return out;
}

QString valueOfQuoted(QStringView inner)
{
    if (!inner.contains(kValueEscape))
        return inner.toString();
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar next = i + 1 < inner.size() ? inner[i + 1] : QChar();
        if (inner[i] == kValueEscape && (next == u'q' || next == u'e')) {
            out += next == u'q' ? kValueQuote : kValueEscape;
            ++i;
        } else {
            out += inner[i];
        }
    }
    return out;
}

QString literalText(QStringView inner)
{
    QString out = inner.toString();
    if (out.contains(QLatin1String("\"\"")))
        out.replace(QLatin1String("\"\""), QLatin1String("\""));
    return out;
}

QString valueQuotesAsLiterals(const QString &text)
{
    if (!text.contains(kValueQuote))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kValueQuote) {
            out += text[i];
            continue;
        }
        qsizetype close = text.indexOf(kValueQuote, i + 1);
        if (close < 0)
            close = text.size();
        QString value = valueOfQuoted(QStringView(text).mid(i + 1, close - i - 1));
        value.replace(u'"', QLatin1String("\"\""));
        out += u'"' + value + u'"';
        i = close;
    }
    return out;
}

} // namespace script
