#include "strings.h"

#include "textcodec.h"
#include "vberror.h"

namespace vb {

namespace {

Qt::CaseSensitivity sensitivity(Compare compare)
{
    return compare == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void requireNonNegative(qsizetype value)
{
    if (value < 0)
        raiseError(5);
}

void requireStart(int start)
{
    if (start < 1)
        raiseError(5);
}

} // namespace

int Len(const QString &s) { return int(s.size()); }

QString Left(const QString &s, int length)
{
    requireNonNegative(length);
    return s.left(length);
}

QString Right(const QString &s, int length)
{
    requireNonNegative(length);
    return s.right(length);
}

QString Mid(const QString &s, int start)
{
    requireStart(start);
    if (start > s.size())
        return {};
    return s.mid(start - 1);
}

QString Mid(const QString &s, int start, int length)
{
    requireStart(start);
    requireNonNegative(length);
    if (start > s.size())
        return {};
    return s.mid(start - 1, length);
}

int InStr(int start, const QString &s1, const QString &s2, Compare compare)
{
    requireStart(start);
    if (start > s1.size())
        return 0;
    if (s2.isEmpty())
        return start;
    return int(s1.indexOf(s2, start - 1, sensitivity(compare))) + 1;
}

int InStr(const QString &s1, const QString &s2) { return InStr(1, s1, s2); }

int InStrRev(const QString &s1, const QString &s2, int start, Compare compare)
{
    if (start == -1)
        start = int(s1.size());
    else
        requireStart(start);
    if (start > s1.size() || s1.isEmpty())
        return 0;
    if (s2.isEmpty())
        return start;
    const qsizetype from = qsizetype(start) - s2.size();
    if (from < 0)
        return 0;
    return int(s1.lastIndexOf(s2, from, sensitivity(compare))) + 1;
}

int StrComp(const QString &s1, const QString &s2, Compare compare)
{
    const int c = s1.compare(s2, sensitivity(compare));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// One simple case mapping per character, so the text keeps its length and
// positions found in the mapped copy hold in the original. A character of
// 1252 maps only to another of 1252 (µ stays µ), as on a Windows-1252 system.
template <bool Upper>
QString mappedCase(const QString &s)
{
    const auto map = [](char32_t c) { return Upper ? QChar::toUpper(c) : QChar::toLower(c); };
    QString out = s;
    QChar *to = nullptr;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        if (u < 0x80) {
            // Plain ASCII (nearly all code) is mapped without the Unicode tables.
            const bool change = Upper ? (u >= 'a' && u <= 'z') : (u >= 'A' && u <= 'Z');
            if (change) {
                if (!to)
                    to = out.data();
                to[i] = QChar(Upper ? char16_t(u - 32) : char16_t(u + 32));
            }
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, s.at(i + 1).unicode());
            const char32_t m = map(c);
            if (m != c && QChar::requiresSurrogates(m)) {
                if (!to)
                    to = out.data();
                to[i] = QChar(QChar::highSurrogate(m));
                to[i + 1] = QChar(QChar::lowSurrogate(m));
            }
            ++i;
            continue;
        }
        const char32_t m = map(u);
        if (m == u || QChar::requiresSurrogates(m))
            continue;
        const QChar from{u}, mapped{char16_t(m)};
        if (fits1252(QStringView(&from, 1)) && !fits1252(QStringView(&mapped, 1)))
            continue;
        if (!to)
            to = out.data();
        to[i] = mapped;
    }
    return out;
}

} // namespace

QString UCase(const QString &s) { return mappedCase<true>(s); }

QString LCase(const QString &s) { return mappedCase<false>(s); }

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString &s) { return LTrim(RTrim(s)); }

QString Replace(const QString &s, const QString &find, const QString &with, int start, int count,
                Compare compare)
{
    requireStart(start);
    if (count < -1)
        raiseError(5);
    if (start > s.size())
        return {};
    const QString rest = s.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return rest;
    QString result;
    qsizetype from = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype hit = rest.indexOf(find, from, sensitivity(compare));
        if (hit < 0)
            break;
        result += QStringView(rest).mid(from, hit - from);
        result += with;
        from = hit + find.size();
        ++done;
    }
    result += QStringView(rest).mid(from);
    return result;
}

QString Space(int count)
{
    requireNonNegative(count);
    return QString(count, u' ');
}

QString String(int count, QChar ch)
{
    requireNonNegative(count);
    return QString(count, ch);
}

QString String(int count, const QString &firstCharOf)
{
    if (firstCharOf.isEmpty())
        raiseError(5);
    return String(count, firstCharOf.at(0));
}

QString StrReverse(const QString &s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        raiseError(5);
    return static_cast<unsigned char>(encode1252(QStringView(s).left(1)).at(0));
}

int AscW(const QString &s)
{
    if (s.isEmpty())
        raiseError(5);
    return s.at(0).unicode();
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        raiseError(5);
    const char byte = char(code);
    return decode1252(QByteArrayView(&byte, 1));
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        raiseError(5);
    return QString(QChar(char16_t(code & 0xFFFF)));
}

QStringList Split(const QString &s, const QString &delimiter, int limit, Compare compare)
{
    if (limit < -1)
        raiseError(5);
    if (s.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty())
        return {s};
    QStringList parts;
    qsizetype from = 0;
    while (limit == -1 || parts.size() < limit - 1) {
        const qsizetype hit = s.indexOf(delimiter, from, sensitivity(compare));
        if (hit < 0)
            break;
        parts.append(s.mid(from, hit - from));
        from = hit + delimiter.size();
    }
    parts.append(s.mid(from));
    return parts;
}

QString Join(const QStringList &parts, const QString &delimiter) { return parts.join(delimiter); }

} // namespace vb
