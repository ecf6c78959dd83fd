#include "scripttext.h"
#include <runtime/strings.h>

namespace script {

bool isOperatorChar(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '<': case '>': case '*': case '/': case '\\': case '(': case ')': case '|': case ':':
    case '&': case ' ': case '=':
        return true;
    default:
        return false;
    }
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
            return vb::UCase(s.toString());
        *d++ = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    return out;
}

QString upperCased(const QString &s)
{
    return vb::UCase(s); // shares s when nothing changes
}

namespace {

// Keeps the blank before "(" after AND / OR (" OR AND" holds both words):
// `done` is the prepared text before the blank.
bool keepsBlankBeforeBracket(QStringView done)
{
    if (done.size() < 4) // the blank must be at least the fifth character
        return false;
    return QStringView(u" OR AND").contains(upperCased(done.last(3)));
}

// Whether the blank between `done` (prepared so far) and `next` goes.
bool dropsBlank(QStringView done, QChar next)
{
    const QChar prev = done.back();
    const bool dropAfterOp = isOperatorChar(prev) && prev != u')';
    return dropAfterOp || (isOperatorChar(next) && !(next == u'(' && keepsBlankBeforeBracket(done)));
}

// A hexadecimal or octal literal with the Long suffix ("&HFFFF&") standing
// at `at`: its length, and its value as a 32-bit integer in `value`; 0 when
// there is none. Without the suffix "&HFFFF" is an Integer (-1), which the
// operand reading does; the suffix makes it 65535.
qsizetype longRadixLiteral(QStringView in, qsizetype at, qint32 &value)
{
    // It stands where an operand begins ("x=&HFF&", "(&HFF&"), not after a
    // name or a literal ("a&HFF&b" joins three operands).
    const auto opensOperand = [](QChar c) { return c == u'\t' || c == u',' || (isOperatorChar(c) && c != u'&' && c != u')'); };
    const auto endsOperand = [](QChar c) { return c == u'\t' || c == u',' || (isOperatorChar(c) && c != u'&' && c != u'('); };
    if (at + 3 >= in.size() || in[at] != u'&' || (at > 0 && !opensOperand(in[at - 1])))
        return 0;
    const QChar marker = in[at + 1].toUpper();
    const int radix = marker == u'H' ? 16 : marker == u'O' ? 8 : 0;
    if (radix == 0)
        return 0;
    quint64 n = 0;
    qsizetype i = at + 2;
    for (; i < in.size(); ++i) {
        const char16_t c = in[i].unicode();
        const int d = (c >= u'0' && c <= u'9') ? c - u'0'
            : (c >= u'a' && c <= u'f')         ? c - u'a' + 10
            : (c >= u'A' && c <= u'F')         ? c - u'A' + 10
                                               : radix;
        if (d >= radix)
            break;
        n = n * quint64(radix) + quint64(d);
        if (n > 0xFFFFFFFFull)
            return 0;
    }
    if (i == at + 2 || i >= in.size() || in[i] != u'&')
        return 0;
    if (i + 1 < in.size() && !endsOperand(in[i + 1]))
        return 0; // "&H1F&x": the "&" joins an operand
    value = qint32(quint32(n));
    return i + 1 - at;
}

} // namespace

// One pass into a new text. The first and the last character are
// never examined; a comment runs to the next TAB (kept) or to the end.
NormalizeResult normalizeScriptText(QString &code)
{
    NormalizeResult r;
    if (code.size() < 3) {
        r.text = trimBlanks(code);
        return r;
    }
    const QStringView in(code);
    QString t;
    t.reserve(in.size() + 1);
    t += in[0];
    bool inQuote = false, inBlock = false;
    qsizetype i = 1;
    while (i < in.size() - 1) {
        const QChar c = in[i];
        if (inBlock) {
            if (c == u']' && in[i + 1] == u']')
                inBlock = false;
        } else if (c == u'"') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == u'\'') {
                const qsizetype tab = in.indexOf(u'\t', i);
                i = tab < 0 ? in.size() : tab;
                continue;
            }
            qint32 value = 0;
            if (const qsizetype length = longRadixLiteral(in, i, value); length > 0) {
                t += QString::number(value);
                i += length;
                continue;
            }
            if (c == u'=' && in.mid(i + 1, 2) == u"[[") {
                inBlock = true;
            } else if (c == u' ' && dropsBlank(t, in[i + 1])) {
                ++i;
                continue;
            }
        }
        t += c;
        ++i;
    }
    t += in.mid(i); // the last character, unless a comment took it
    code = t;
    r.text = t + u':';
    r.unclosedBlock = inBlock;
    return r;
}

// Every run of blanks next to "=" goes (the same as removing " =" and "= "
// one at a time until none is left).
QString normalizeEquals(QString &text)
{
    if (!text.contains(u'='))
        return text;
    QString out;
    out.reserve(text.size());
    const QStringView in(text);
    for (qsizetype i = 0; i < in.size();) {
        if (in[i] != u' ') {
            out += in[i++];
            continue;
        }
        qsizetype end = i;
        while (end < in.size() && in[end] == u' ')
            ++end;
        const bool nextToEquals = (i > 0 && in[i - 1] == u'=') || (end < in.size() && in[end] == u'=');
        if (!nextToEquals)
            out += in.mid(i, end - i);
        i = end;
    }
    text = out;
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
        // "&" that begins "&H1F" or "&O17" is part of its operand.
        const bool stop = c == u':' || depth < 0 || (depth == 0 && c == u',')
            || (depth == 0 && splitAmpPlus && (c == u'+' || (c == u'&' && !startsRadixLiteral(rest, i))));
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
