#include "librarychange.h"

#include "blanks.h"

#include <runtime/textfile.h>

namespace workshop {

namespace {

using vb::LineSpan;

// A place in a text by line (0-based; the line count for the very end) and
// column within the line's text.
struct LinePlace {
    qsizetype line = 0;
    qsizetype column = 0;
};

std::optional<LinePlace> placeOf(const QList<LineSpan> &lines, qsizetype pos)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (pos >= lines[i].start && pos <= lines[i].end)
            return LinePlace{i, pos - lines[i].start};
        if (pos == lines[i].next)
            return LinePlace{i + 1, 0};
    }
    if (pos == 0)
        return LinePlace{};
    return std::nullopt; // inside a line end
}

qsizetype positionOf(const QList<LineSpan> &lines, qsizetype size, const LinePlace &place)
{
    return place.line < lines.size() ? lines[place.line].start + place.column : size;
}

QString lineOf(const QString &text, const LineSpan &line)
{
    return text.mid(line.start, line.end - line.start);
}

bool endsItem(const QString &text, const QList<LineSpan> &lines, qsizetype i)
{
    return i >= lines.size() || trimBlanks(lineOf(text, lines[i])).startsWith(u'{');
}

// The n-th (0-based) line of a text whose key line has the name `key`.
qsizetype keyLine(const QString &text, const QList<LineSpan> &lines, const QString &key, int n)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lineOf(text, lines[i]);
        if (isKeyLine(line) && normaliseCodeLine(line) == key && n-- == 0)
            return i;
    }
    return -1;
}

} // namespace

std::optional<SourceSpan> spanInChangedSource(const QString &before, const SourceSpan &span, const QString &now)
{
    const QList<LineSpan> was = vb::lineSpans(before);
    const QList<LineSpan> is = vb::lineSpans(now);
    const auto from = placeOf(was, span.start);
    const auto to = placeOf(was, span.start + span.length);
    if (!from || !to)
        return std::nullopt;
    // The item: its key line above the span, its end below it.
    qsizetype first = from->column == 0 ? from->line - 1 : from->line;
    while (first >= 0 && !isKeyLine(lineOf(before, was[first])))
        --first;
    if (first < 0)
        return std::nullopt;
    qsizetype end = std::max(first + 1, to->column == 0 ? to->line : to->line + 1);
    while (!endsItem(before, was, end))
        ++end;
    const QString key = normaliseCodeLine(lineOf(before, was[first]));
    const int nth = [&] {
        int n = 0;
        for (qsizetype i = 0; i < first; ++i)
            n += isKeyLine(lineOf(before, was[i])) && normaliseCodeLine(lineOf(before, was[i])) == key;
        return n;
    }();
    const qsizetype at = keyLine(now, is, key, nth);
    if (at < 0 || at + (end - first) > is.size())
        return std::nullopt;
    for (qsizetype i = first; i < end; ++i)
        if (lineOf(before, was[i]) != lineOf(now, is[at + i - first]))
            return std::nullopt;
    if (!endsItem(now, is, at + end - first))
        return std::nullopt;
    const qsizetype shift = at - first;
    const qsizetype start = positionOf(is, now.size(), {from->line + shift, from->column});
    const qsizetype stop = positionOf(is, now.size(), {to->line + shift, to->column});
    return SourceSpan{start, stop - start};
}

} // namespace workshop
