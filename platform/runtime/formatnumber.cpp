// Format's user-defined number sections: 0 # . , % E+ E- and literals.
#include "formatparts.h"

#include <QList>
#include <cmath>
#include <cstdio>

namespace vb::formatting {

namespace {

struct Item {
    enum class Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal };
    Kind kind;
    QString text;   // Literal text; "E+", "e-", ... for Exponent
};

using Kind = Item::Kind;

void appendLiteral(QList<Item> &items, const QString &text)
{
    if (!items.isEmpty() && items.last().kind == Kind::Literal)
        items.last().text += text;
    else
        items.append({Kind::Literal, text});
}

QList<Item> parse(const QString &section)
{
    QList<Item> items;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            appendLiteral(items, section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                appendLiteral(items, section.mid(++i, 1));
        } else if (c == u'0') {
            items.append({Kind::Zero, {}});
        } else if (c == u'#') {
            items.append({Kind::Hash, {}});
        } else if (c == u'.') {
            items.append({Kind::Point, {}});
        } else if (c == u',') {
            items.append({Kind::Comma, {}});
        } else if (c == u'%') {
            items.append({Kind::Percent, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size()
                   && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            items.append({Kind::Exponent, section.mid(i, 2)});
            ++i;
        } else {
            appendLiteral(items, QString(c));
        }
    }
    return items;
}

bool isDigit(const Item &item) { return item.kind == Kind::Zero || item.kind == Kind::Hash; }

// The layout of a parsed section.
struct Layout {
    qsizetype point = -1;       // index of the decimal point item
    qsizetype exponent = -1;    // index of the exponent item
    qsizetype intEnd = 0;       // items [0, intEnd) are the integer part
    qsizetype fracEnd = 0;      // items [intEnd+1, fracEnd) the fraction
    bool grouping = false;
    int scaleCommas = 0;
    int percents = 0;
    int intDigits = 0;
    int decimals = 0;
};

// A comma between digit placeholders of the integer part groups thousands;
// commas right after the last integer digit placeholder divide by 1000.
void readCommas(const QList<Item> &items, Layout &layout)
{
    qsizetype lastDigit = -1;
    for (qsizetype i = 0; i < layout.intEnd; ++i) {
        if (isDigit(items.at(i)))
            lastDigit = i;
    }
    bool digitBefore = false;
    for (qsizetype i = 0; i < layout.intEnd; ++i) {
        digitBefore = digitBefore || isDigit(items.at(i));
        if (items.at(i).kind != Kind::Comma)
            continue;
        if (i < lastDigit)
            layout.grouping = layout.grouping || digitBefore;
        else
            ++layout.scaleCommas;
    }
}

Layout layoutOf(const QList<Item> &items)
{
    Layout layout;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Kind kind = items.at(i).kind;
        if (kind == Kind::Point && layout.point < 0 && layout.exponent < 0)
            layout.point = i;
        if (kind == Kind::Exponent && layout.exponent < 0)
            layout.exponent = i;
        if (kind == Kind::Percent)
            ++layout.percents;
    }
    layout.fracEnd = layout.exponent >= 0 ? layout.exponent : items.size();
    layout.intEnd = layout.point >= 0 ? layout.point : layout.fracEnd;
    for (qsizetype i = 0; i < layout.intEnd; ++i)
        layout.intDigits += isDigit(items.at(i)) ? 1 : 0;
    for (qsizetype i = layout.intEnd + 1; i < layout.fracEnd; ++i)
        layout.decimals += isDigit(items.at(i)) ? 1 : 0;
    readCommas(items, layout);
    return layout;
}

// A decimal number as digits and the position of the point within them.
struct Decimal {
    QString digits;     // no leading zeros; "" for zero
    int point = 0;      // value = 0.digits * 10^point
};

Decimal decimalOf(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    d.digits = text.left(e).remove(u'.');
    d.point = text.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    return d;
}

// Rounds half away from zero to a number of decimals.
void roundTo(Decimal &d, int decimals)
{
    const qsizetype keep = qsizetype(d.point) + decimals;
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits.at(keep) >= u'5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits.at(i) == u'9')
            d.digits[i--] = u'0';
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.point;
        } else {
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        }
    }
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.point = 0;
}

QString integerDigits(const Decimal &d)
{
    if (d.point <= 0)
        return {};
    return d.digits.left(d.point).leftJustified(d.point, u'0');
}

QString fractionDigits(const Decimal &d, int decimals)
{
    QString fraction;
    for (int i = 0; i < decimals; ++i) {
        const qsizetype index = qsizetype(d.point) + i;
        fraction += (index >= 0 && index < d.digits.size()) ? d.digits.at(index) : u'0';
    }
    return fraction;
}

// Output units of the integer part, right to left: a digit with the group
// comma that follows it.
QStringList integerUnits(const QList<Item> &items, const Layout &layout, QString digits)
{
    int minDigits = 0, fromRight = 0;
    for (qsizetype i = layout.intEnd - 1; i >= 0; --i) {
        if (!isDigit(items.at(i)))
            continue;
        ++fromRight;
        if (items.at(i).kind == Kind::Zero)
            minDigits = fromRight;
    }
    while (digits.size() < minDigits)
        digits.prepend(u'0');
    QStringList units;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        QString unit(digits.at(digits.size() - 1 - k));
        if (layout.grouping && k > 0 && k % 3 == 0)
            unit += u',';
        units.append(unit);
    }
    return units;
}

QString integerPart(const QList<Item> &items, const Layout &layout, const QString &digits)
{
    QStringList units = integerUnits(items, layout, digits);
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < layout.intEnd && firstDigit < 0; ++i)
        firstDigit = isDigit(items.at(i)) ? i : -1;
    QString out;
    // Without integer placeholders the digits stand before the point.
    if (firstDigit < 0 && layout.point >= 0) {
        for (const QString &unit : units)
            out.prepend(unit);
    }
    qsizetype next = 0;     // units used, from the right
    for (qsizetype i = layout.intEnd - 1; i >= 0; --i) {
        const Item &item = items.at(i);
        if (item.kind == Kind::Literal)
            out.prepend(item.text);
        else if (item.kind == Kind::Percent)
            out.prepend(u'%');
        if (!isDigit(item))
            continue;
        if (i == firstDigit) {
            for (; next < units.size(); ++next)
                out.prepend(units.at(next));
        } else if (next < units.size()) {
            out.prepend(units.at(next++));
        }
    }
    return out;
}

QString fractionPart(const QList<Item> &items, const Layout &layout, const QString &digits)
{
    // '#' placeholders at the end drop their zeros.
    int shown = int(digits.size());
    int placeholder = layout.decimals;
    for (qsizetype i = layout.fracEnd - 1; i > layout.intEnd && shown > 0; --i) {
        if (!isDigit(items.at(i)))
            continue;
        --placeholder;
        if (items.at(i).kind != Kind::Hash || digits.at(placeholder) != u'0')
            break;
        shown = placeholder;
    }
    QString out;
    int index = 0;
    for (qsizetype i = layout.intEnd + 1; i < layout.fracEnd; ++i) {
        const Item &item = items.at(i);
        if (isDigit(item)) {
            if (index < shown)
                out += digits.at(index);
            ++index;
        } else if (item.kind == Kind::Literal) {
            out += item.text;
        } else if (item.kind == Kind::Percent) {
            out += u'%';
        }
    }
    return out;
}

QString exponentPart(const QList<Item> &items, const Layout &layout, int exponent)
{
    const QString &marker = items.at(layout.exponent).text;
    QString out(marker.at(0));
    if (exponent < 0)
        out += u'-';
    else if (marker.at(1) == u'+')
        out += u'+';
    int zeros = 0;
    QString tail;
    for (qsizetype i = layout.exponent + 1; i < items.size(); ++i) {
        const Item &item = items.at(i);
        if (item.kind == Kind::Zero)
            ++zeros;
        else if (item.kind == Kind::Literal)
            tail += item.text;
        else if (item.kind == Kind::Percent)
            tail += u'%';
    }
    out += QString::number(std::abs(exponent)).rightJustified(zeros, u'0');
    return out + tail;
}

// Scientific: the mantissa gets as many integer digits as placeholders.
int normalise(Decimal &d, const Layout &layout)
{
    const int intDigits = qMax(layout.intDigits, 1);
    if (d.digits.isEmpty())
        return 0;
    int exponent = d.point - intDigits;
    d.point = intDigits;
    roundTo(d, layout.decimals);
    if (d.point > intDigits) {
        ++exponent;
        d.point = intDigits;
    }
    return exponent;
}

} // namespace

QString formatNumber(double value, const QString &section)
{
    const QList<Item> items = parse(section);
    const Layout layout = layoutOf(items);
    double scaled = value * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.scaleCommas);
    Decimal d = decimalOf(scaled);
    int exponent = 0;
    if (layout.exponent >= 0)
        exponent = normalise(d, layout);
    else
        roundTo(d, layout.decimals);
    QString out = integerPart(items, layout, integerDigits(d));
    if (layout.point >= 0)
        out += u'.' + fractionPart(items, layout, fractionDigits(d, layout.decimals));
    if (layout.exponent >= 0)
        out += exponentPart(items, layout, exponent);
    return out;
}

} // namespace vb::formatting
