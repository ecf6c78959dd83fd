// The mouse on the drawing surface: pressing moves the current line (a
// press in the gutter marks it), a left drag marks the lines it passes
// after a 300 ms start delay and scrolls every 50 ms while held above or
// below the view, a click toggles tree nodes, the right button opens the
// context menu. Positions are in twips.
#include "codeview_p.h"
#include "folding.h"

#include <forms/twips.h>
#include <runtime/app.h>
#include <runtime/conversions.h>

#include <QFontMetricsF>
#include <QTimer>

namespace controls {

namespace {
constexpr std::uint32_t dragDelayMs = 300;
}

int CodeView::Impl::viewHeightTwips() const
{
    return pic->height() * forms::TwipsPerPixel;
}

void CodeView::Impl::mouseDown(int button, int, double x, double y)
{
    tmr->stop();
    const LineStore &lines = doc.lines();
    if (loading || lines.isEmpty())
        return;
    drag = {};
    const int r = vb::CLng(y) / rowTwips() + 1;
    if (r < 1 || pos.top + r - 1 > lines.count())
        return;
    if (r != pos.row) {
        const ViewPosition before = pos;
        drawRow(pos.row, pos.current, Highlight::None);
        const int d = r - pos.row;
        pos.row = r;
        for (int i = 0; i < std::abs(d); ++i)
            pos.current = d > 0 ? layout::nextVisible(lines, pos.current)
                                : std::max(layout::previousVisible(lines, pos.current), 1);
        if (pos.current > lines.count()) {   // below the last line: ignored
            pos = before;
            drawRow(pos.row, pos.current, Highlight::Current);
            return;
        }
        drawRow(pos.row, pos.current, Highlight::Current);
        setBarValue(vs, pos.top - 1);
    }
    bool rightButton = button == forms::vbRightButton;
    if (x < gutterTwips() && !selectionLocked()) {
        toggleMark();
        drawRow(pos.row, pos.current, Highlight::Current);
        rightButton = true;
    }
    if (!rightButton) {
        drag.row = pos.row;
        drag.pressTime = vb::GetTickCount();
    }
}

void CodeView::Impl::mouseMove(int button, int shift, double x, double y)
{
    dragTo(button, shift, x, y, false);
}

// pic_MouseMove; the timer's steps come with autoScrollStep set.
void CodeView::Impl::dragTo(int button, int shift, double x, double y, bool autoScrollStep)
{
    if (selectionLocked())
        return;
    Q_EMIT q->MouseMove(button, shift, float(x), float(y));
    if (!autoScrollStep)
        tmr->stop();
    if (button != forms::vbLeftButton || drag.row < 1)
        return;
    int step = 0;
    if (y > viewHeightTwips()) {
        drag.autoScroll = 2;
        tmr->start();
        step = 1;
    } else if (y < 0) {
        drag.autoScroll = 1;
        tmr->start();
        step = -1;
    } else {
        const int r = vb::CLng(y) / rowTwips() + 1;
        if (r < 1 || pos.top + r - 1 > doc.lines().count() || r == drag.row)
            return;
        step = r - drag.row;
    }
    if (drag.lastLine < 1 && vb::GetTickCount() - drag.pressTime < dragDelayMs)
        return;
    stepDrag(step);
}

// Marks the lines left behind (unmarks them when going back) and the line arrived at.
void CodeView::Impl::stepDrag(int step)
{
    const bool up = step < 1;
    for (int i = 0; i < std::abs(step); ++i) {
        if (pos.current != drag.lastLine || drag.lastDirection == (up ? 1 : 2))
            toggleMark();
        up ? moveUp() : moveDown();
    }
    drag.lastDirection = up ? 2 : 1;
    toggleMark();
    drawRow(pos.row, pos.current, Highlight::Current);
    drag.lastLine = pos.current;
    drag.row = pos.row;
}

// Goes on until the first line, or the last visible line, is current.
void CodeView::Impl::autoScrollTick()
{
    tmr->stop();
    const bool down = drag.autoScroll == 2;
    const bool canGo = down ? layout::nextVisible(doc.lines(), pos.current) <= doc.lines().count()
                            : pos.current >= 2;
    if (!canGo || pos.current < 1)
        return;
    const double y = down ? viewHeightTwips() + 1 : -1;
    dragTo(forms::vbLeftButton, 0, 0, y, true);
}

void CodeView::Impl::mouseUp(int button, int, double x, double y)
{
    tmr->stop();
    releaseX = vb::CLng(x);
    if (loading || doc.lines().isEmpty())
        return;
    drag = {};
    if (button == forms::vbRightButton)
        openMenu(x, y);
}

void CodeView::Impl::click()
{
    Q_EMIT q->UcClick();
    if (!doc.lines().contains(pos.current))
        return;
    if (!doc.isTree()) {
        Q_EMIT q->Click();
        return;
    }
    toggleTreeNode();
}

// A click on the node box of the current tree item opens or closes it.
void CodeView::Impl::toggleTreeNode()
{
    LineStore &lines = doc.lines();
    const int indent = (lines.level(pos.current) - OuterLevel) * 12;
    if (indent < 5 || hOffset != 0 || pos.current >= lines.count())
        return;
    const double blanks = QFontMetricsF(metrics.font).horizontalAdvance(QString(indent - 5, u' '));
    const double x0 = (blanks + metrics.gutterWidth) * forms::TwipsPerPixel + 2;
    if (releaseX < x0 || releaseX > x0 + 150)
        return;
    if (folding::toggleNode(lines, pos.current))
        repaintPage(true);
}

void CodeView::Impl::dblClick()
{
    if (doc.lines().count() > 0)
        Q_EMIT q->DblClick();
}

} // namespace controls
