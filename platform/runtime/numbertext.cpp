// Reading and writing numbers with VB's rules (no locale).
#include "conversions.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vb {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digitValue(QChar c, int radix)
{
    int d = -1;
    if (isDigit(c))
        d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c.unicode() - u'A' + 10;
    return d < radix ? d : -1;
}

// "&H" / "&O" digits: up to &HFFFF they are an Integer, up to &HFFFFFFFF a
// Long, as VB's literals (so "&HFFFF" is -1). Reads as many digits as fit.
double radixValue(QStringView digits, int radix, qsizetype *used)
{
    quint64 value = 0;
    qsizetype i = 0;
    for (; i < digits.size(); ++i) {
        const int d = digitValue(digits[i], radix);
        if (d < 0 || value * quint64(radix) + quint64(d) > 0xFFFFFFFFull)
            break;
        value = value * quint64(radix) + quint64(d);
    }
    *used = i;
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// Length of a decimal number at the start of text ("-1.5E+3"), 0 when none.
// With strict, an exponent marker must be followed by digits.
qsizetype decimalLength(QStringView text, bool strict)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        if (j > expStart)
            i = j;
        else if (strict)
            return 0;
    }
    return i;
}

double decimalValue(QStringView text)
{
    QByteArray bytes = text.toLatin1();
    for (char &c : bytes) {
        if (c == 'd' || c == 'D')
            c = 'E';
    }
    return std::strtod(bytes.constData(), nullptr);
}

bool isRadixPrefix(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text[at] == u'&'
        && QStringLiteral("hHoO").contains(text[at + 1]);
}

int radixOf(QChar marker) { return (marker == u'h' || marker == u'H') ? 16 : 8; }

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QStringView body = text.mid(begin, end - begin);
    if (body.isEmpty())
        return std::nullopt;
    if (isRadixPrefix(body, 0)) {
        qsizetype used = 0;
        const double value = radixValue(body.mid(2), radixOf(body[1]), &used);
        if (used == 0 || used + 2 != body.size())
            return std::nullopt;
        return value;
    }
    const qsizetype length = decimalLength(body, true);
    if (length == 0 || length != body.size())
        return std::nullopt;
    const double value = decimalValue(body);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double Val(const QString &text)
{
    QString packed;
    packed.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            packed += c;
    }
    const QStringView body(packed);
    if (isRadixPrefix(body, 0)) {
        qsizetype used = 0;
        return radixValue(body.mid(2), radixOf(body[1]), &used);
    }
    const qsizetype length = decimalLength(body, false);
    if (length == 0)
        return 0;
    const double value = decimalValue(body.left(length));
    return std::isfinite(value) ? value : 0;
}

namespace {

// A whole number that fits the significant digits: its digits as they are.
QString wholeNumberText(double value)
{
    const qint64 n = qint64(value);
    quint64 rest = n < 0 ? quint64(-n) : quint64(n);
    char16_t digits[20];
    int at = 20;
    do {
        digits[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0)
        digits[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(digits + at), 20 - at);
}

} // namespace

QString numberText(double value, int significantDigits)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (significantDigits >= 1 && significantDigits <= 15 && value == std::trunc(value)
        && std::fabs(value) < kPowersOfTen[significantDigits])
        return wholeNumberText(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    // buffer: [-]d.ddddde[+-]xx
    QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    const int exponent = text.mid(e + 1).toInt();
    QString mantissa = text.left(e);
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    QString digits = mantissa.remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    if (exponent >= significantDigits || exponent < -4) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        out += QStringLiteral("E") + (exponent < 0 ? u'-' : u'+')
            + QString::number(std::abs(exponent)).rightJustified(2, u'0');
    } else if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        out = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        out = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
    return negative ? u'-' + out : out;
}

} // namespace vb
