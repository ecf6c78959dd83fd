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

// The lines of the item that holds a span: its key line `first`, the line
// after it `end`, and which item of its name it is.
struct HeldItem {
    LinePlace from;
    LinePlace to;
    qsizetype first = 0;
    qsizetype end = 0;
    QString key;
    int nth = 0;
};

std::optional<HeldItem> itemHolding(const QString &text, const QList<LineSpan> &lines, const SourceSpan &span)
{
    const auto from = placeOf(lines, span.start);
    const auto to = placeOf(lines, span.start + span.length);
    if (!from || !to)
        return std::nullopt;
    qsizetype first = from->column == 0 ? from->line - 1 : from->line;
    while (first >= 0 && !isKeyLine(lineOf(text, lines[first])))
        --first;
    if (first < 0)
        return std::nullopt;
    qsizetype end = std::max(first + 1, to->column == 0 ? to->line : to->line + 1);
    while (!endsItem(text, lines, end))
        ++end;
    HeldItem item{*from, *to, first, end, normaliseCodeLine(lineOf(text, lines[first])), 0};
    for (qsizetype i = 0; i < first; ++i)
        item.nth += isKeyLine(lineOf(text, lines[i])) && normaliseCodeLine(lineOf(text, lines[i])) == item.key;
    return item;
}

// Where line `i` starts; the text's end for the line count.
qsizetype startOfLine(const QList<LineSpan> &lines, qsizetype size, qsizetype i)
{
    return i < lines.size() ? lines[i].start : size;
}

bool endsInLineEnd(const QString &text)
{
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

} // namespace

std::optional<SourceSpan> spanInChangedSource(const QString &before, const SourceSpan &span, const QString &now)
{
    const QList<LineSpan> was = vb::lineSpans(before);
    const QList<LineSpan> is = vb::lineSpans(now);
    const auto item = itemHolding(before, was, span);
    if (!item)
        return std::nullopt;
    const qsizetype at = keyLine(now, is, item->key, item->nth);
    if (at < 0 || at + (item->end - item->first) > is.size())
        return std::nullopt;
    for (qsizetype i = item->first; i < item->end; ++i)
        if (lineOf(before, was[i]) != lineOf(now, is[at + i - item->first]))
            return std::nullopt;
    if (!endsItem(now, is, at + item->end - item->first))
        return std::nullopt;
    const qsizetype shift = at - item->first;
    const qsizetype start = positionOf(is, now.size(), {item->from.line + shift, item->from.column});
    const qsizetype stop = positionOf(is, now.size(), {item->to.line + shift, item->to.column});
    return SourceSpan{start, stop - start};
}

std::optional<ReplacedItem> itemReplacedIn(const QString &before, const SourceSpan &span, const QString &text,
                                           const QString &now, const QString &lineEnd)
{
    const QList<LineSpan> was = vb::lineSpans(before);
    const QList<LineSpan> is = vb::lineSpans(now);
    const auto item = itemHolding(before, was, span);
    if (!item)
        return std::nullopt;
    const qsizetype itemStart = was[item->first].start;
    const qsizetype itemStop = startOfLine(was, before.size(), item->end);
    const QString head = withLineEnds(before.mid(itemStart, span.start - itemStart), lineEnd);
    QString tail = withLineEnds(before.mid(span.start + span.length, itemStop - span.start - span.length), lineEnd);
    qsizetype from = now.size();
    qsizetype to = now.size();
    QString lead; // a line end the text before the item lacks
    if (const qsizetype at = keyLine(now, is, item->key, item->nth); at >= 0) {
        qsizetype end = at + 1;
        while (!endsItem(now, is, end))
            ++end;
        from = is[at].start;
        to = startOfLine(is, now.size(), end);
    } else if (!now.isEmpty() && !endsInLineEnd(now)) {
        lead = lineEnd;
    }
    if (to < now.size() && !endsInLineEnd(head + text + tail))
        tail += lineEnd; // the last item of before goes before another one
    const QString code = now.left(from) + lead + head + text + tail + now.mid(to);
    return ReplacedItem{code, {from + lead.size() + head.size(), text.size()}};
}

} // namespace workshop
