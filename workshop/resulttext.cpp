#include "resulttext.h"

#include "blanks.h"
#include <runtime/strings.h>

namespace workshop {

StartSelection startSelection(const QString &text, int nStr)
{
    StartSelection result;
    if (nStr <= 1)
        return result;
    qsizetype at = -1;
    for (int found = 0; found < nStr - 1; ++found) {
        at = text.indexOf(crlf(), at + 1);
        if (at < 0)
            return result;
    }
    // at is the 0-based CR; VB's 1-based position less 2 as a 0-based caret.
    result.selStart = int(at + 1 - 2);
    result.bigFont = true;
    return result;
}

QList<SearchHit> searchLines(const QString &text, const QString &word)
{
    QList<SearchHit> hits;
    if (word.isEmpty() || text.isEmpty())
        return hits;
    const QString upperText = vb::UCase(text);
    const QString upperWord = vb::UCase(word);
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = upperText.indexOf(upperWord, from);
        if (hit < 0)
            break;
        const qsizetype before = hit == 0 ? -1 : text.lastIndexOf(crlf(), hit - 1);
        const qsizetype start = before < 0 ? 0 : before + 2;
        qsizetype end = text.indexOf(crlf(), hit);
        if (end < 0)
            end = qMin(text.size(), hit + 10);
        hits.append({text.mid(start, end - start), int(start + 1)});
        from = qMax(end, hit + 1);
    }
    return hits;
}

std::optional<QString> hrefTarget(const QString &line)
{
    if (!vb::UCase(line).startsWith(QLatin1String("<HREF=")))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    if (close < 7) // the first ">" must stand after position 7
        return std::nullopt;
    return line.mid(6, close - 6);
}

} // namespace workshop
