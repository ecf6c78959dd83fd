#include "librarychange.h"

#include "blanks.h"

#include <runtime/strings.h>
#include <runtime/textfile.h>

#include <QMap>
#include <QSet>

#include <cstdlib>
#include <tuple>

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

// The line after the item whose key line is `at`.
qsizetype itemEnd(const QString &text, const QList<LineSpan> &lines, qsizetype at)
{
    qsizetype end = at + 1;
    while (!endsItem(text, lines, end))
        ++end;
    return end;
}

// A line's end: CR LF, LF, a lone CR, or "" for a last line without one.
QString endOf(const QString &text, const LineSpan &line)
{
    return text.mid(line.end, line.next - line.end);
}

// Whether the lines [from, from + count) of two texts end alike; a last line
// without a line end matches any, as lines added after it give it one.
bool endsAlike(const QString &a, const QList<LineSpan> &as, qsizetype aFrom, const QString &b,
               const QList<LineSpan> &bs, qsizetype bFrom, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        const QString x = endOf(a, as[aFrom + i]);
        const QString y = endOf(b, bs[bFrom + i]);
        if (x != y && !x.isEmpty() && !y.isEmpty())
            return false;
    }
    return true;
}

// The item of `before` in `now`, found by what it was: among the items of its
// name, one whose lines are all as they were, line ends included (the one at
// its old place among them first, else the nearest); when every one of them
// changed, the one that kept most of its lines (the nearest to its old place
// of those). -1 when no item has its name.
struct FoundItem {
    qsizetype at = -1;
    bool unchanged = false;
};

FoundItem findItemIn(const QString &before, const QList<LineSpan> &was, const HeldItem &item, const QString &now,
                     const QList<LineSpan> &is)
{
    QStringList old;
    for (qsizetype i = item.first; i < item.end; ++i)
        old << lineOf(before, was[i]);
    const QSet<QString> oldLines(old.begin(), old.end());
    QList<qsizetype> places;
    for (qsizetype i = 0; i < is.size(); ++i) {
        const QString line = lineOf(now, is[i]);
        if (isKeyLine(line) && normaliseCodeLine(line) == item.key)
            places << i;
    }
    // Ranked by: all lines as they were, lines kept, nearness to its old place.
    FoundItem best;
    std::tuple<bool, qsizetype, qsizetype> bestRank;
    for (qsizetype n = 0; n < places.size(); ++n) {
        const qsizetype at = places[n];
        QStringList lines;
        for (qsizetype i = at, end = itemEnd(now, is, at); i < end; ++i)
            lines << lineOf(now, is[i]);
        qsizetype kept = 0;
        for (const QString &l : lines)
            kept += oldLines.contains(l);
        const bool same = lines == old && endsAlike(before, was, item.first, now, is, at, old.size());
        const auto rank = std::make_tuple(same, kept, -std::abs(n - qsizetype(item.nth)));
        if (best.at < 0 || rank > bestRank) {
            best = {at, std::get<0>(rank)};
            bestRank = rank;
        }
    }
    return best;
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
    const FoundItem found = findItemIn(before, was, *item, now, is);
    if (!found.unchanged)
        return std::nullopt;
    const qsizetype shift = found.at - item->first;
    const qsizetype start = positionOf(is, now.size(), {item->from.line + shift, item->from.column});
    const qsizetype stop = positionOf(is, now.size(), {item->to.line + shift, item->to.column});
    return SourceSpan{start, stop - start};
}

std::optional<QString> keyOfItemHolding(const QString &before, const SourceSpan &span)
{
    const auto item = itemHolding(before, vb::lineSpans(before), span);
    return item ? std::optional<QString>(item->key) : std::nullopt;
}

bool itemIn(const QString &before, const SourceSpan &span, const QString &now)
{
    const QList<LineSpan> was = vb::lineSpans(before);
    const auto item = itemHolding(before, was, span);
    return item && findItemIn(before, was, *item, now, vb::lineSpans(now)).at >= 0;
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
    if (const qsizetype at = findItemIn(before, was, *item, now, is).at; at >= 0) {
        from = is[at].start;
        to = startOfLine(is, now.size(), itemEnd(now, is, at));
    } else if (!now.isEmpty() && !endsInLineEnd(now)) {
        lead = lineEnd;
    }
    if (to < now.size() && !endsInLineEnd(head + text + tail))
        tail += lineEnd; // the last item of before goes before another one
    const QString code = now.left(from) + lead + head + text + tail + now.mid(to);
    return ReplacedItem{code, {from + lead.size() + head.size(), text.size()}};
}

namespace {

bool entryOf(const QString &indexLine, const QString &key)
{
    return indexLine.startsWith(u'+') && vb::UCase(indexLine).contains(key);
}

} // namespace

QString indexWithEntry(const QString &before, const QString &now, const QString &key, const QString &lineEnd)
{
    const QStringList is = vb::splitLines(now);
    for (const QString &line : is)
        if (entryOf(line, key))
            return now;
    const QList<LineSpan> spans = vb::lineSpans(now);
    const QStringList was = vb::splitLines(before);
    QMap<qsizetype, QString> added; // by place in `now`
    for (qsizetype i = 0; i < was.size(); ++i) {
        if (!entryOf(was[i], key))
            continue;
        const qsizetype after = i > 0 ? is.indexOf(was[i - 1]) : -1;
        added[after >= 0 ? spans[after].next : now.size()] += was[i] + lineEnd;
    }
    if (added.contains(now.size()) && !now.isEmpty() && !endsInLineEnd(now))
        added[now.size()].prepend(lineEnd);
    QString out;
    qsizetype from = 0;
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        out += now.mid(from, it.key() - from) + it.value();
        from = it.key();
    }
    return out + now.mid(from);
}

} // namespace workshop
