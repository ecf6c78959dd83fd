#include "formattributes.h"

#include "blanks.h"

#include <runtime/colors.h>
#include <runtime/conversions.h>
#include <script/variables.h>
#include <runtime/strings.h>

namespace workshop {

namespace {

// Where the key's value starts, or -1: a hit counts only after a comma or a
// blank, so "COLOR=" inside "BACKCOLOR=" is passed over.
qsizetype keyValueStart(const QString &text, const QString &key)
{
    const QString upperText = vb::UCase(text);
    const QString upperKey = vb::UCase(key);
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = upperText.indexOf(upperKey, from);
        if (hit < 0)
            return -1;
        if (hit > 0 && (text[hit - 1] == u',' || text[hit - 1] == u' '))
            return hit + key.size();
        from = hit + 1;
    }
}

// The raw value from `start`: up to a comma outside quotes, or between two Chr(6).
QString rawValue(const QString &text, qsizetype start, bool &exact)
{
    bool quoted = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar(6)) {
            const qsizetype close = text.indexOf(QChar(6), i + 1);
            if (close >= 0) {
                exact = true;
                return text.mid(i + 1, close - i - 1);
            }
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            return text.mid(start, i - start);
        }
    }
    return text.mid(start);
}

QString unquoted(const QString &value)
{
    if (value.size() < 2 || !value.startsWith(u'"'))
        return value;
    if (value.endsWith(QStringLiteral("\"") + QChar(3)))
        return value.mid(1, value.size() - 3);
    if (value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> storedValue(const script::VariableStore &store, const QString &name)
{
    const std::optional<script::VarEntry> entry = store.find(vb::UCase(name));
    if (!entry)
        return std::nullopt;
    return entry->declared ? store.text(entry->slot) : entry->inlineValue;
}

} // namespace

QString GetParamValue(const QString &text, const QString &key, const script::VariableStore *store)
{
    // The scan starts one character after the hit's first character.
    const qsizetype start = keyValueStart(text, key);
    if (start < 0)
        return {};
    bool exact = false;
    const QString raw = rawValue(text, start, exact);
    if (exact)
        return raw;
    const QString value = trimBlanks(raw);
    if (value.isEmpty())
        return {};
    const QString plain = unquoted(value);
    if (plain.size() != value.size() || value.contains(u' ') || !store)
        return plain;
    return storedValue(*store, value).value_or(value);
}

bool isNumber(const QString &value) { return !value.isEmpty() && vb::IsNumeric(vb::Variant(value)); }

double numberOf(const QString &value) { return vb::CSng(vb::Variant(value)); }

long wholeNumberOf(const QString &value) { return vb::CLng(vb::Variant(value)); }

std::optional<long> attributeColor(const QString &value)
{
    if (!isNumber(value))
        return std::nullopt;
    const long n = wholeNumberOf(value);
    if (n >= 0 && n <= 15)
        return vb::QBColor(int(n));
    return n;
}

std::optional<double> lenWidth(const QString &value)
{
    if (!isNumber(value))
        return std::nullopt;
    const long n = wholeNumberOf(value);
    return n < 201 ? double(n) * 105 : double(n);
}

bool isTrueFlag(const QString &value) { return vb::UCase(value.left(1)) == QLatin1String("T"); }

bool isFalseFlag(const QString &value) { return vb::UCase(value.left(1)) == QLatin1String("F"); }

} // namespace workshop
