// Drawing the page into the surface's persistent picture, and following the
// scroll bars. Only the rows that change are drawn; painting never changes
// the store.
#include "codeview_p.h"

#include <QPainter>
#include <QScrollBar>

namespace controls {

RowStyle CodeView::Impl::rowStyle() const
{
    RowStyle style;
    style.document = &doc;
    style.metrics = &metrics;
    style.images = &images;
    style.levels = &levels;
    style.gutter = fromVbColor(viewcolor::Gutter);
    style.hOffset = hOffset;
    style.focused = focused;
    style.titleKind = vars->bTitle;
    return style;
}

void CodeView::Impl::setBarValue(QScrollBar *bar, int value)
{
    FlagGuard guard(noScroll);
    bar->setValue(value);
}

void CodeView::Impl::clearView()
{
    QPainter p(&pic->canvas());
    controls::clearView(p, rowStyle(), page);
    pic->update();
}

void CodeView::Impl::drawRow(int row, int line, Highlight highlight)
{
    if (loading || line > doc.lines().count() || row > page)
        return;
    const int y = layout::rowTop(row, metrics.rowHeight);
    QPainter p(&pic->canvas());
    drawLine(p, rowStyle(), y, line, highlight);
    pic->update(QRect(0, y, pic->width(), metrics.rowHeight));
}

// Rows 1..page from the top line, then the current line highlighted.
void CodeView::Impl::drawPage(bool withCurrent)
{
    if (loading)
        return;
    const QList<int> rows = layout::pageLines(doc.lines(), pos.top, page);
    pageRowsUsed = int(rows.size());
    QPainter p(&pic->canvas());
    const RowStyle style = rowStyle();
    controls::clearView(p, style, page);
    for (int r = 0; r < rows.size(); ++r)
        drawLine(p, style, layout::rowTop(r + 1, metrics.rowHeight), rows[r], Highlight::None);
    if (withCurrent && doc.lines().contains(pos.current))
        drawLine(p, style, layout::rowTop(pos.row, metrics.rowHeight), pos.current,
                 Highlight::Current);
    pic->update();
}

// hs_Change: the page repaint. The current row stays; its line becomes current.
void CodeView::Impl::repaintPage(bool takeFocus)
{
    if (loading || noScroll || doc.lines().isEmpty())
        return;
    hOffset = hs->value();
    pos = layout::repaintPosition(doc.lines(), pos, page);
    drawPage(true);
    if (takeFocus && !replacing && !positioning)
        pic->setFocus();
}

// vs_Change: the top line follows the bar; a one-line move keeps the current line.
void CodeView::Impl::verticalChanged(int value)
{
    if (loading || doc.lines().isEmpty() || noScroll || value + 1 == pos.top)
        return;
    if (value > doc.lines().count())
        setBarValue(vs, pos.top);
    pos = layout::scrolledTo(doc.lines(), pos, page, value);
    drawPage(true);
    setBarValue(vs, pos.top - 1);
    pic->setFocus();
    if (!noClick)
        Q_EMIT q->Click();
}

// SetStrPos: the line current, two visible lines above it on top.
int CodeView::Impl::positionAt(int line, bool fill)
{
    if (loading || !doc.lines().contains(line))
        return pos.current;
    applyPosition(fill ? layout::positionFilled(doc.lines(), pos, page, line)
                       : layout::positionAt(doc.lines(), pos, page, line),
                  fill);
    return pos.current;
}

void CodeView::Impl::applyPosition(ViewPosition wanted, bool setBar)
{
    {
        FlagGuard guard(positioning);
        pos = wanted;
        hOffset = hs->value();
        drawPage(true);
    }
    if (pos.top > 1 || setBar)
        setBarValue(vs, pos.top - 1);
}

// AddLine's drawing: the first line is drawn as current; later lines go on
// the next free row while the page has room.
void CodeView::Impl::lineAppended(bool wasEmpty)
{
    const LineStore &lines = doc.lines();
    const int count = lines.count();
    if (count == 0)
        return;
    if (wasEmpty) {
        pos = {1, 1, 1};
        pageRowsUsed = 0;
        if (!loading) {
            clearView();
            pageRowsUsed = 1;
            drawRow(1, 1, Highlight::Current);
        }
    } else if (!loading && !lines.isHidden(count) && pageRowsUsed < page) {
        ++pageRowsUsed;
        drawRow(pageRowsUsed, count, Highlight::None);
    }
    if (loading)
        return;
    vs->setMaximum(count);
    vs->setSingleStep(1);
    vs->setPageStep(page + 1);
    const int length = int(lines.text(count).size());
    if (length > hs->maximum()) {
        FlagGuard guard(noScroll);
        hs->setMaximum(length + 40);
        hs->setSingleStep(1);
        hs->setPageStep(4);
    }
}

// Switching windows changes the look only: as with VB's LostFocus, the
// event waits for the focus to move to another control.
void CodeView::Impl::focusChanged(bool nowFocused, bool windowSwitch)
{
    focused = nowFocused;
    if (!loading && doc.lines().contains(pos.current))
        drawRow(pos.row, pos.current, Highlight::Current);
    if (!nowFocused && !windowSwitch && doc.lines().count() > 1)
        Q_EMIT q->CodeLostFocus(pos.current);
}

} // namespace controls
