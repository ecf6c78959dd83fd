#include "scripttext.h"

namespace script {

bool isOperatorChar(QChar c)
{
    return kOperatorChars.contains(c);
}

QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b).toString();
}

bool startsWithNoCase(QStringView text, QLatin1String word)
{
    if (text.size() < word.size())
        return text.startsWith(word, Qt::CaseInsensitive);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.startsWith(word, Qt::CaseInsensitive);
        const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        const char w = word.data()[i];
        const char16_t wLower = (w >= 'A' && w <= 'Z') ? char16_t(w + 32) : char16_t(uchar(w));
        if (lower != wLower)
            return false; // folding maps one character to one: no later one can mend it
    }
    return true;
}

QString upperCased(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return s.toString().toUpper();
        *d++ = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    return out;
}

QString upperCased(const QString &s)
{
    bool lower = false;
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return s.toUpper();
        lower = lower || (c >= u'a' && c <= u'z');
    }
    if (!lower)
        return s;
    QString out(s.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (QChar c : s)
        *d++ = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    return out;
}

namespace {

// Keeps the blank before "(" after AND / OR (" OR AND" holds both words).
bool keepsBlankBeforeBracket(const QString &t, qsizetype i)
{
    if (i < 4) // 0-based: position i+1 must be at least 5
        return false;
    const QString three = t.mid(i - 3, 3).toUpper();
    return QStringLiteral(" OR AND").contains(three);
}

// Removes a comment starting at i; the end of the text counts as a line end.
void removeComment(QString &t, qsizetype i)
{
    const qsizetype tab = t.indexOf(u'\t', i);
    t.remove(i, (tab < 0 ? t.size() : tab) - i);
}

} // namespace

NormalizeResult normalizeScriptText(QString &code)
{
    NormalizeResult r;
    if (code.size() < 3) {
        r.text = trimBlanks(code);
        return r;
    }
    QString t = code;
    bool inQuote = false, inBlock = false;
    for (qsizetype i = 1; i < t.size() - 1;) {
        const QChar c = t[i];
        if (inBlock) {
            if (c == u']' && t[i + 1] == u']')
                inBlock = false;
        } else if (c == u'"') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == u'\'') {
                removeComment(t, i);
                continue;
            }
            if (c == u'=' && QStringView(t).mid(i + 1, 2) == u"[[") {
                inBlock = true;
            } else if (c == u' ') {
                const QChar prev = t[i - 1], next = t[i + 1];
                const bool dropAfterOp = isOperatorChar(prev) && prev != u')';
                const bool dropBeforeOp = isOperatorChar(next)
                    && !(next == u'(' && keepsBlankBeforeBracket(t, i));
                if (dropAfterOp || dropBeforeOp) {
                    t.remove(i, 1);
                    continue;
                }
            }
        }
        ++i;
    }
    code = t;
    r.text = t + u':';
    r.unclosedBlock = inBlock;
    return r;
}

QString normalizeEquals(QString &text)
{
    for (;;) {
        qsizetype p = text.indexOf(QStringLiteral(" ="));
        if (p < 0)
            p = text.indexOf(QStringLiteral("= "));
        if (p < 0)
            break;
        text.replace(p, 2, QStringLiteral("="));
    }
    return text;
}

QString splitStatementArgs(QString &rest, bool splitAmpPlus)
{
    bool inQuote = false;
    int depth = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        const bool stop = c == u':' || depth < 0 || (depth == 0 && c == u',')
            || (depth == 0 && splitAmpPlus && (c == u'&' || c == u'+'));
        if (stop) {
            const QString piece = trimBlanks(QStringView(rest).left(i));
            rest = rest.mid(i + 1);
            return piece;
        }
    }
    const QString piece = trimBlanks(rest);
    rest.clear();
    return piece;
}

QString formatTwoDigits(long long n)
{
    QString s = QString::number(n);
    if (s.size() < 2)
        s.prepend(u'0');
    return s;
}

} // namespace script
