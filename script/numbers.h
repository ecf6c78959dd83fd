#pragma once
// Number tests and texts of the script language (VB's IsNumeric, CDbl and CStr
// of a Double), with a quick path for the plain decimals that scripts pass
// around most.

#include <runtime/variant.h>

#include <QString>

#include <optional>

namespace script {

// Texts other than a short run of digits.
std::optional<double> scriptNumberSlow(QStringView text);

// The value of a text that IsNumeric accepts; nothing otherwise.
inline std::optional<double> scriptNumber(QStringView text)
{
    // Up to nine digits (the common case) read here; all else as VB reads it.
    const qsizetype n = text.size();
    if (n == 0 || n > 9)
        return scriptNumberSlow(text);
    qint64 whole = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return scriptNumberSlow(text);
        whole = whole * 10 + (c - u'0');
    }
    return double(whole);
}
inline bool isScriptNumber(QStringView text)
{
    return scriptNumber(text).has_value();
}
// CStr of a Double.
QString scriptNumberText(double value);

// What a text reads as (scriptNumber), kept once read.
class KnownNumber {
public:
    KnownNumber() = default;
    static KnownNumber of(QStringView text)
    {
        KnownNumber k;
        k.read(text);
        return k;
    }
    // The number of a whole result written by scriptNumberText, which reads
    // back as itself (-0 is written "0"); nothing known otherwise.
    static KnownNumber ofWritten(double value)
    {
        KnownNumber k;
        if (value < 1e15 && value > -1e15 && value == double(qint64(value))) {
            k.m_state = State::Number;
            k.m_value = value + 0.0; // -0 becomes 0
        }
        return k;
    }
    // What CStr of a Long, Integer or Double reads as, when it is known
    // without reading the text (a whole number that keeps all its digits).
    static std::optional<KnownNumber> ofWholeValue(const vb::Variant &v)
    {
        const auto t = v.type();
        if (t != vb::VarType::Double && t != vb::VarType::Long && t != vb::VarType::Integer)
            return std::nullopt;
        const KnownNumber k = ofWritten(v.numberValue());
        return k.isRead() ? std::optional<KnownNumber>(k) : std::nullopt;
    }
    bool isRead() const { return m_state != State::Unread; }
    // The number of `text`, which must be the text this was read (or is to be read) for.
    std::optional<double> get(QStringView text)
    {
        if (m_state == State::Unread)
            read(text);
        return m_state == State::Number ? std::optional<double>(m_value) : std::nullopt;
    }

private:
    enum class State : unsigned char { Unread, None, Number };
    void read(QStringView text)
    {
        const auto n = scriptNumber(text);
        m_state = n ? State::Number : State::None;
        m_value = n.value_or(0);
    }
    State m_state = State::Unread;
    double m_value = 0;
};

} // namespace script
