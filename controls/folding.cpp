#include "folding.h"
#include "linestore.h"
#include "markup.h"

namespace controls::folding {

namespace {

bool markerAt(QStringView s, qsizetype i, QStringView marker)
{
    return i >= 0 && i + 3 <= s.size() && s.mid(i, 3) == marker;
}

void hide(LineStore &lines, int line)
{
    lines.setAttribute(line, lines.level(line) | attr::Hidden);
}

void addFlags(LineStore &lines, int line, int flags)
{
    lines.setAttribute(line, lines.attribute(line) | flags);
}

void showPlain(LineStore &lines, int line)
{
    lines.setAttribute(line, lines.level(line));
}

// A line inside a fold: hidden, and the plain line before it becomes the head.
void hideWithHead(LineStore &lines, int line)
{
    hide(lines, line);
    if (line > 1 && lines.attribute(line - 1) < attr::Hidden)
        addFlags(lines, line - 1, attr::CollapsedHead);
}

} // namespace

int lowestRunningLevel(int level, QStringView stored)
{
    int running = level;
    int lowest = level;
    for (qsizetype i = 0; i + 3 <= stored.size(); ++i) {
        const bool opens = markerAt(stored, i, markup::OpenBlock);
        const bool closes = markerAt(stored, i, markup::CloseBlock);
        if (!opens && !closes)
            continue;
        const QStringView other = opens ? markup::CloseBlock : markup::OpenBlock;
        if (markerAt(stored, i + 3, other)) {
            i += 5;   // a neutral pair
            continue;
        }
        running += opens ? 1 : -1;
        lowest = std::min(lowest, running);
        i += 2;
    }
    return lowest;
}

bool leavesBlock(const LineStore &lines, int line, int level)
{
    return lines.level(line) < level || lowestRunningLevel(lines.level(line), lines.text(line)) < level;
}

PointerSpot pointerSpot(const QString &stored, int level, const WidthOf &width, double origin,
                        double x)
{
    PointerSpot spot;
    spot.level = level;
    QString walked;
    for (qsizetype i = 0; i < stored.size();) {
        if (stored[i] == QChar(markup::KeywordMark)) {
            ++i;
        } else if (markerAt(stored, i, markup::OpenBlock) || markerAt(stored, i, markup::CloseBlock)) {
            spot.level += stored[i + 1] == u'+' ? 1 : -1;
            i += 3;
        } else {
            walked += stored[i];
            if (width(walked) + origin >= x) {
                spot.index = i;
                spot.pastEnd = false;
                return spot;
            }
            ++i;
        }
    }
    return spot;
}

double pointerX(const QString &stored, qsizetype index, const WidthOf &width, double origin)
{
    QString walked;
    for (qsizetype i = 0; i < stored.size();) {
        if (stored[i] == QChar(markup::KeywordMark)) {
            ++i;
        } else if (markerAt(stored, i, markup::OpenBlock) || markerAt(stored, i, markup::CloseBlock)) {
            i += 3;
        } else {
            const double before = width(walked);
            walked += stored[i];
            if (i == index)
                return origin + (before + width(walked)) / 2; // the character's middle
            ++i;
        }
    }
    return origin;
}

bool collapseBlock(LineStore &lines, int current, int level)
{
    const int count = lines.count();
    if (current <= 1 || current >= count)
        return false;
    int head = current;
    while (head > 1 && !leavesBlock(lines, head, level))
        --head;
    // The search down starts below the current line, so a line that opens
    // the block folds the block it opens: all of it, since an Else or a Case
    // dips below the block's level only within its own line.
    const bool opens = lines.level(current) < level;
    const auto ends = [&](int line) {
        return opens ? lines.level(line) < level || levelAfterMarkers(lines.level(line), lines.text(line)) < level
                     : leavesBlock(lines, line, level);
    };
    int end = current + 1;
    while (end < count && !ends(end))
        ++end;
    if (head >= end)
        return false;
    for (int j = head; j < end; ++j)
        hide(lines, j);
    addFlags(lines, head, attr::CollapsedHead);
    addFlags(lines, end, attr::AfterRun);
    return true;
}

void collapseFromLevel(LineStore &lines, int level)
{
    const int count = lines.count();
    for (int j = 1; j < count; ++j) {
        if (!leavesBlock(lines, j, level))
            hideWithHead(lines, j);
    }
    addFlags(lines, count, attr::AfterRun);
}

void collapseLogical(LineStore &lines)
{
    const int count = lines.count();
    for (int j = 1; j < count; ++j) {
        if (lines.level(j) >= OuterLevel + 1 && !lines.text(j).contains(QChar(markup::KeywordMark)))
            hideWithHead(lines, j);
    }
    addFlags(lines, count, attr::AfterRun);
}

void collapseSelected(LineStore &lines)
{
    const int count = lines.count();
    if (count == 0)
        return;
    lines.setAttribute(1, lines.attribute(1) & ~attr::Marked);
    for (int j = 2; j < count; ++j) {
        if (lines.isMarked(j))
            hideWithHead(lines, j);
    }
    lines.setAttribute(count, lines.attribute(count) & ~attr::Marked);
}

void reset(LineStore &lines)
{
    for (int j = 1; j <= lines.count(); ++j)
        showPlain(lines, j);
}

bool canExpand(const LineStore &lines, int current)
{
    if (!lines.contains(current) || current >= lines.count())
        return false;
    return lines.attribute(current) > attr::AfterRun && lines.isHidden(current + 1);
}

bool expand(LineStore &lines, int current)
{
    const int count = lines.count();
    if (!lines.contains(current) || current >= count || lines.attribute(current + 1) < attr::Hidden)
        return false;
    bool changed = false;
    int stoppedAt = 0;
    for (int j = current + 1; j <= count; ++j) {
        const int a = lines.attribute(j);
        if (a < attr::Hidden)
            break;
        if (a >= attr::AfterRun && j != count) {
            stoppedAt = j;
            break;
        }
        showPlain(lines, j);
        changed = true;
        // A head inside an outer run keeps its mark.
        if (j == current + 1 && (current == 1 || lines.attribute(current - 1) < attr::Hidden))
            showPlain(lines, current);
    }
    if (stoppedAt != 0) {
        const bool nestedRunFollows = stoppedAt < count && lines.isHidden(stoppedAt + 1);
        if (!nestedRunFollows) {
            showPlain(lines, stoppedAt);
            changed = true;
        }
    }
    return changed;
}

bool hasChildren(const LineStore &lines, int node)
{
    return lines.contains(node) && node < lines.count() && lines.level(node + 1) > lines.level(node);
}

bool isOpenNode(const LineStore &lines, int node)
{
    return hasChildren(lines, node) && !lines.isHidden(node + 1);
}

int parentNode(const LineStore &lines, int line)
{
    if (!lines.contains(line))
        return 0;
    const int level = lines.level(line);
    for (int j = line - 1; j >= 1; --j)
        if (lines.level(j) < level)
            return j;
    return 0;
}

bool toggleNode(LineStore &lines, int node)
{
    const int count = lines.count();
    if (!lines.contains(node) || node >= count)
        return false;
    const int level = lines.level(node);
    const bool opening = lines.isHidden(node + 1);
    bool changed = false;
    for (int j = node + 1; j <= count && lines.level(j) >= level + 1; ++j) {
        if (!opening)
            hide(lines, j);
        else if (lines.level(j) == level + 1)
            showPlain(lines, j);
        changed = true;
    }
    return changed;
}

} // namespace controls::folding
