// Format's sections split, classification and text sections.
#include "formatparts.h"
#include "strings.h"

namespace vb::formatting {

namespace {

bool isDateLetter(QChar c)
{
    return QStringLiteral("dmyhnswqcDMYHNSWQC").contains(c);
}

// Calls visit(char) for each character outside quotes and escapes.
template <class Visit>
void eachPlain(const QString &s, Visit visit)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            i = end < 0 ? s.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else {
            visit(c);
        }
    }
}

} // namespace

QStringList sections(const QString &pattern)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u';') {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += pattern.at(++i);
        } else if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() - 1 : end;
            current += pattern.mid(i + 1, stop - i);
            i = stop;
        }
    }
    parts.append(current);
    return parts;
}

SectionKind kindOf(const QString &section)
{
    bool digits = false, dateLetters = false, textMarks = false;
    eachPlain(section, [&](QChar c) {
        digits = digits || c == u'0' || c == u'#';
        dateLetters = dateLetters || isDateLetter(c);
        textMarks = textMarks || c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!';
    });
    if (digits)
        return SectionKind::Number;
    if (dateLetters)
        return SectionKind::Date;
    if (textMarks)
        return SectionKind::Text;
    return SectionKind::Number;
}

namespace {

// What each of count placeholders shows: characters fill from the right
// (from the left with "!"); extra characters join the first (last) one.
QStringList placeholderTexts(const QString &value, int count, bool leftToRight)
{
    QStringList texts;
    const qsizetype len = value.size();
    for (int j = 0; j < count; ++j) {
        if (leftToRight) {
            const qsizetype take = j == count - 1 ? qMax<qsizetype>(1, len - j) : 1;
            texts.append(j < len ? value.mid(j, take) : QString());
        } else if (len >= count) {
            texts.append(j == 0 ? value.left(len - count + 1) : value.mid(len - count + j, 1));
        } else {
            const qsizetype index = j - (count - len);
            texts.append(index >= 0 ? value.mid(index, 1) : QString());
        }
    }
    return texts;
}

} // namespace

QString formatText(const QString &text, const QString &section)
{
    bool lower = false, upper = false, leftToRight = false;
    int count = 0;
    eachPlain(section, [&](QChar c) {
        lower = lower || c == u'<';
        upper = upper || c == u'>';
        leftToRight = leftToRight || c == u'!';
        count += (c == u'@' || c == u'&') ? 1 : 0;
    });
    const QString value = lower ? vb::LCase(text) : (upper ? vb::UCase(text) : text);
    if (count == 0)
        return value;
    const QStringList texts = placeholderTexts(value, count, leftToRight);
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out += section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'\\') {
            out += section.mid(++i, 1);
        } else if (c == u'@' || c == u'&') {
            const QString &shown = texts.at(next++);
            out += (shown.isEmpty() && c == u'@') ? QStringLiteral(" ") : shown;
        } else if (c != u'<' && c != u'>' && c != u'!') {
            out += c;
        }
    }
    return out;
}

} // namespace vb::formatting
