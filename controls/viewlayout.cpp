#include "viewlayout.h"
#include "linestore.h"

#include <algorithm>

namespace controls::layout {

int nextVisible(const LineStore &lines, int line)
{
    const int count = lines.count();
    if (line < 0)
        return count + 1;
    for (int j = line + 1; j <= count; ++j) {
        if (!lines.isHidden(j))
            return j;
    }
    return count + 1;
}

int previousVisible(const LineStore &lines, int line)
{
    for (int j = std::min(line - 1, lines.count()); j >= 1; --j) {
        if (!lines.isHidden(j))
            return j;
    }
    return 0;
}

QList<int> pageLines(const LineStore &lines, int top, int page)
{
    QList<int> out;
    if (top < 1)
        return out;
    out.reserve(page);
    for (int line = top; line <= lines.count() && out.size() < page;
         line = nextVisible(lines, line))
        out.append(line);
    return out;
}

int lineOnRow(const QList<int> &page, int row)
{
    return row >= 1 && row <= page.size() ? page[row - 1] : 0;
}

int rowOfLine(const QList<int> &page, int line)
{
    const qsizetype i = page.indexOf(line);
    return i < 0 ? 0 : int(i) + 1;
}

ViewPosition repaintPosition(const LineStore &lines, ViewPosition pos, int page)
{
    if (lines.isEmpty())
        return pos;
    if (lines.isHidden(pos.top))
        pos.top = nextVisible(lines, pos.top);
    const QList<int> rows = pageLines(lines, pos.top, page);
    if (rows.isEmpty())
        return pos;
    pos.row = std::min(pos.row, int(rows.size()));
    if (pos.row >= 1)
        pos.current = rows[pos.row - 1];
    return pos;
}

ViewPosition positionAt(const LineStore &lines, ViewPosition pos, int page, int line)
{
    if (!lines.contains(line))
        return pos;
    int top = std::max(previousVisible(lines, previousVisible(lines, line)), 1);
    // The row counts the visible lines from the top, so a hidden line in
    // between cannot put another line on the current row.
    int row = 1;
    for (int j = nextVisible(lines, top - 1); j < line; j = nextVisible(lines, j))
        ++row;
    if (lines.isHidden(top))
        top = nextVisible(lines, top);
    // A page of fewer rows keeps the line current: it goes on the last row.
    for (; row > page && page >= 1 && top < line; --row)
        top = nextVisible(lines, top);
    pos = {top, line, std::max(1, std::min(row, page))};
    return repaintPosition(lines, pos, page);
}

ViewPosition positionFilled(const LineStore &lines, ViewPosition pos, int page, int line)
{
    pos = positionAt(lines, pos, page, line);
    if (!lines.contains(line))
        return pos;
    for (int above = previousVisible(lines, pos.top);
         above >= 1 && pos.row < page && pageLines(lines, pos.top, page).size() < page;
         above = previousVisible(lines, pos.top)) {
        pos.top = above;
        ++pos.row;
    }
    return repaintPosition(lines, pos, page);
}

ViewPosition positionOnRow(const LineStore &lines, ViewPosition pos, int page, int line, int row)
{
    if (!lines.contains(line))
        return pos;
    row = std::clamp(row, 1, std::max(page, 1));
    int top = line;
    int at = 1;
    for (int above = previousVisible(lines, top); at < row && above >= 1; above = previousVisible(lines, top)) {
        top = above;
        ++at;
    }
    // No empty rows under the last line while lines above the top could fill them.
    for (int above = previousVisible(lines, top);
         above >= 1 && at < page && pageLines(lines, top, page).size() < page; above = previousVisible(lines, top)) {
        top = above;
        ++at;
    }
    return repaintPosition(lines, {top, line, at}, page);
}

namespace {

// Step 4 of the scroll: the new top line for scroll value v.
int topForValue(const LineStore &lines, int oldTop, int v)
{
    int top = nextVisible(lines, v);
    if (top == oldTop && v < oldTop)
        top = std::max(previousVisible(lines, oldTop), 1);
    if (top > lines.count())
        top = std::max(previousVisible(lines, lines.count() + 1), 1);
    return top;
}

} // namespace

ViewPosition scrolledTo(const LineStore &lines, ViewPosition pos, int page, int value)
{
    if (lines.isEmpty() || value + 1 == pos.top)
        return pos;
    if (value > lines.count())
        value = pos.top;
    const ViewPosition old = pos;
    const int top = topForValue(lines, old.top, value);
    ViewPosition now{top, top, 1};
    const QList<int> rows = pageLines(lines, top, page);
    int keepRow = 0;
    if (value == old.top && old.row > 2)
        keepRow = old.row - 1;
    else if (value == old.top - 2)
        keepRow = old.row + 1 >= page ? old.row : old.row + 1;
    if (keepRow >= 1 && lineOnRow(rows, keepRow) != 0) {
        now.row = keepRow;
        now.current = lineOnRow(rows, keepRow);
    }
    return now;
}

} // namespace controls::layout
