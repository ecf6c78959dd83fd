// Moving the current line and scrolling the page: arrows (in a tree Right
// and Left, keypad + and -, open and close nodes), Page Up/Down,
// Home/End, the wheel, and the keys the view consumes (Ctrl+Enter,
// Ctrl+Tab, Ctrl+C, Ctrl+A). Moves repaint only the rows they change.
#include "codeview_p.h"

#include <forms/keys.h>
#include <forms/twips.h>
#include <runtime/app.h>

#include <QScrollBar>

namespace controls {

void CodeView::Impl::raiseClick()
{
    if (!noClick)
        Q_EMIT q->Click();
}

bool CodeView::Impl::selectionLocked() const
{
    return doc.mode() == DisplayMode::Plain && vars->NoSelection;
}

void CodeView::Impl::toggleMark()
{
    LineStore &lines = doc.lines();
    if (selectionLocked() || !lines.contains(pos.current))
        return;
    lines.setAttribute(pos.current, lines.attribute(pos.current) ^ attr::Marked);
}

void CodeView::Impl::moveUp()
{
    if (pos.row < 1 || pos.current <= 1)
        return;
    if (pos.current == pos.top && pos.top >= 2) {
        scrollUpOne();
        return;
    }
    const int previousLine = layout::previousVisible(doc.lines(), pos.current);
    if (previousLine < 1 || pos.row < 2)
        return;
    drawRow(pos.row, pos.current, Highlight::None);
    --pos.row;
    pos.current = previousLine;
    drawRow(pos.row, pos.current, Highlight::Current);
    raiseClick();
}

// Does nothing when no visible line follows (a collapsed tail).
void CodeView::Impl::moveDown()
{
    const LineStore &lines = doc.lines();
    if (pos.row < 1 || pos.current >= lines.count())
        return;
    const int nextLine = layout::nextVisible(lines, pos.current);
    if (nextLine > lines.count())
        return;
    drawRow(pos.row, pos.current, Highlight::None);
    ++pos.row;
    pos.current = nextLine;
    drawRow(pos.row, pos.current, Highlight::Current);
    if (pos.row * metrics.rowHeight > pic->height())
        scrollDownOne();
    raiseClick();
}

void CodeView::Impl::scrollUpOne()
{
    const LineStore &lines = doc.lines();
    pos.top = std::max(layout::previousVisible(lines, pos.top), 1);
    pos.current = std::max(layout::previousVisible(lines, pos.current), 1);
    drawPage(true);
    setBarValue(vs, pos.top - 1);
    raiseClick();
}

void CodeView::Impl::scrollDownOne()
{
    const int nextTop = layout::nextVisible(doc.lines(), pos.top);
    if (nextTop > doc.lines().count())
        return;
    pos.top = nextTop;
    pos.row = std::max(pos.row - 1, 1);
    drawPage(true);
    setBarValue(vs, pos.top - 1);
}

void CodeView::Impl::pageUp()
{
    if (pos.top < 2)
        return;
    const LineStore &lines = doc.lines();
    int t = pos.top;
    for (int i = 0; i < page - 2 && t > 1; ++i)
        t = layout::previousVisible(lines, t);
    t = std::max(t, 1);
    pos.top = pos.current = layout::nextVisible(lines, t);
    pos.row = 1;
    scrollUpOne();
}

// Advances by a page less one visible line; with only hidden lines below,
// stops at the last visible line.
void CodeView::Impl::pageDown()
{
    const LineStore &lines = doc.lines();
    int t = pos.top;
    for (int i = 0; i < page - 2 && t <= lines.count(); ++i)
        t = layout::nextVisible(lines, t);
    if (t >= lines.count())
        return;
    const int n = layout::nextVisible(lines, t);
    pos.top = pos.current = n + 1;
    pos.row = 1;
    scrollUpOne();
}

// Home (line 2) and End (the line count): the line before ends on top.
void CodeView::Impl::homeOrEnd(int line)
{
    pos.top = pos.current = line;
    pos.row = 1;
    scrollUpOne();
}

bool CodeView::Impl::keyDown(int keyCode, int shift)
{
    if (loading)
        return false;
    const bool ctrl = (shift & forms::vbCtrlMask) != 0;
    const int count = doc.lines().count();
    switch (keyCode) {
    case forms::vbKeyReturn:
        if (!ctrl)
            return false;
        vb::DoEvents();
        Q_EMIT q->DblClick();
        return true;
    case forms::vbKeyTab:
        if (shift != forms::vbCtrlMask)
            return false;
        Q_EMIT q->CtrlTab();
        return true;
    case forms::vbKeyA + ('C' - 'A'):
        if (!ctrl)
            return false;
        copySelection(false);
        return true;
    case forms::vbKeyA:
        if (!ctrl)
            return false;
        runMenuItem(MenuItem::SelectAll);
        return true;
    case forms::vbKeyF1 + 9: // F10
        if (shift != forms::vbShiftMask)
            return false;
        openMenuFromKeys();
        return true;
    case forms::vbKeyApps:
        openMenuFromKeys();
        return true;
    case forms::vbKeyUp:
    case forms::vbKeyDown:
        if (shift == forms::vbShiftMask)
            toggleMark();
        keyCode == forms::vbKeyUp ? moveUp() : moveDown();
        return false;
    case forms::vbKeyPageUp:
        pageUp();
        return false;
    case forms::vbKeyPageDown:
        pageDown();
        return false;
    case forms::vbKeyHome:
        if (count >= 2)
            homeOrEnd(2);
        return false;
    case forms::vbKeyEnd:
        if (count >= 3)
            homeOrEnd(count);
        return false;
    case forms::vbKeyRight:
    case forms::vbKeyLeft:
    case forms::vbKeyAdd:
    case forms::vbKeySubtract:
        if (!doc.isTree() || shift != 0)
            return false;
        treeKey(keyCode);
        return true;
    default:
        return false;
    }
}

// A tree's keys: + opens the current node and - closes it; Right opens it,
// or goes to its first child when open; Left closes it, or goes to its
// parent when closed or a leaf.
void CodeView::Impl::treeKey(int keyCode)
{
    LineStore &lines = doc.lines();
    const int node = pos.current;
    if (!lines.contains(node))
        return;
    const bool parent = folding::hasChildren(lines, node);
    const bool open = folding::isOpenNode(lines, node);
    const bool opens = keyCode == forms::vbKeyAdd || keyCode == forms::vbKeyRight;
    if (opens && parent && !open) {
        folding::toggleNode(lines, node);
        repaintPage(true);
    } else if (!opens && open) {
        folding::toggleNode(lines, node);
        repaintPage(true);
    } else if (keyCode == forms::vbKeyRight && open) {
        moveDown();
    } else if (keyCode == forms::vbKeyLeft) {
        goToVisibleLine(folding::parentNode(lines, node));
    }
}

// Makes a shown line current: on its row when it is on the page, else near
// the page's top.
void CodeView::Impl::goToVisibleLine(int line)
{
    if (!doc.lines().contains(line) || line == pos.current)
        return;
    const int row = layout::rowOfLine(layout::pageLines(doc.lines(), pos.top, page), line);
    if (row >= 1) {
        drawRow(pos.row, pos.current, Highlight::None);
        pos.row = row;
        pos.current = line;
        drawRow(pos.row, pos.current, Highlight::Current);
    } else {
        applyPosition(layout::positionAt(doc.lines(), pos, page, line), true);
    }
    raiseClick();
}

// Each notch scrolls three visible lines with one repaint. The current line
// stays while it is on the page, else the nearest line on the page becomes
// current; Click follows as for the scroll bar.
void CodeView::Impl::wheel(int notches)
{
    const LineStore &lines = doc.lines();
    if (loading || lines.isEmpty() || !vs->isEnabled() || pos.top < 1)
        return;
    int top = pos.top;
    for (int i = 0; i < 3 * std::abs(notches); ++i) {
        const int next = notches < 0 ? layout::nextVisible(lines, top)
                                     : layout::previousVisible(lines, top);
        if (next < 1 || next > lines.count())
            break;
        top = next;
    }
    if (top == pos.top)
        return;
    const QList<int> rows = layout::pageLines(lines, top, page);
    const int lastWhole = std::max(1, std::min(int(rows.size()), pic->height() / metrics.rowHeight));
    pos.top = top;
    pos.row = layout::rowOfLine(rows, pos.current);
    if (pos.row == 0 || pos.row > lastWhole) {
        pos.row = pos.current < top ? 1 : lastWhole;
        pos.current = layout::lineOnRow(rows, pos.row);
    }
    drawPage(true);
    setBarValue(vs, pos.top - 1);
    raiseClick();
}

} // namespace controls
