// The Text loader. It cuts the text at CR LF, stores each piece, stops after
// a procedure end (unless AllProcText lets one pass or bTitle is set), and
// yields to the event pump every 20 pieces. A Clear or a new Text during a
// yield abandons the running load: only one loop is ever active, and
// TextDone is raised once, for the load that completes.
#include "codeview_p.h"

#include <runtime/app.h>

#include <QListWidget>
#include <QScrollBar>

namespace controls {

namespace {
constexpr int piecesPerYield = 20;
}

void CodeView::Impl::clear()
{
    doc.clear();
    ++generation;   // abandons a running load
    queued.reset();
    loading = false;
    pos = {};
    hOffset = 0;
    previous = 0;
    pageRowsUsed = 0;
    lbx->clear();
    lbx->hide();
    // A word found in the text shown before is no word of the new one.
    menuWord.clear();
    wordDelimiter.clear();
    menus->resetWordCaptions();
    vs->setEnabled(true);   // also after a load that a Clear abandoned
    hs->setEnabled(true);
    setBarValue(vs, 0);
    setBarValue(hs, 0);
    clearView();
}

void CodeView::Impl::setText(const QString &text)
{
    // The switches travel with the text, so a queued load sees the ones its
    // host set around the assignment.
    PendingText pending{text, switches(), allProc};
    if (loopActive) {
        queued = std::move(pending);
        ++generation;
        return;
    }
    QPointer<CodeView> alive(q);
    loopActive = true;
    bool completed = loadOnce(pending);
    while (alive && queued) {
        pending = std::move(*queued);
        queued.reset();
        completed = loadOnce(pending);
    }
    if (!alive)
        return;   // the control went away during a yield
    loopActive = false;   // a Text set from TextDone starts a load of its own
    if (completed)
        finishLoad();
}

bool CodeView::Impl::yieldToEvents()
{
    QPointer<CodeView> alive(q);
    vb::DoEvents();
    return !alive.isNull();
}

bool CodeView::Impl::loadOnce(PendingText &text)
{
    clear();
    const quint64 mine = generation;
    loading = true;
    vs->setEnabled(false);
    hs->setEnabled(false);
    const QString &source = text.text;
    qsizetype from = 0;
    int pieces = 0;
    while (from < source.size()) {
        const qsizetype end = source.indexOf(QLatin1String("\r\n"), from);
        const QString piece = source.mid(from, end < 0 ? -1 : end - from);
        from = end < 0 ? source.size() : end + 2;
        const bool wasEmpty = doc.lines().isEmpty();
        if (doc.isTree())
            doc.addItem(piece, text.switches);
        else
            doc.addStr(piece, text.switches);
        lineAppended(wasEmpty);
        if (end >= 0 && doc.endedProcedure() && vars->bTitle == 0) {
            if (!text.allProc)
                break;
            text.allProc = false;
            allProc = false;
        }
        if (++pieces % piecesPerYield == 0) {
            if (!yieldToEvents())
                return false;
            if (generation != mine)
                return false;
        }
    }
    loading = false;
    return true;
}

void CodeView::Impl::finishLoad()
{
    if (doc.isTree()) {
        positionAt(1);
    } else {
        pos = layout::repaintPosition(doc.lines(), pos, page);
        drawPage(true);
    }
    doc.closeSqlComment();
    vs->setEnabled(true);
    hs->setEnabled(true);
    if (!hs->isVisibleTo(q)) {   // a load switches the horizontal bar back on
        hs->show();
        layoutChildren();
    }
    vs->setMaximum(doc.lines().count());
    vs->setSingleStep(1);
    vs->setPageStep(page + 1);
    {
        FlagGuard guard(noScroll);
        hs->setMaximum(120);
    }
    Q_EMIT q->TextDone();
}

} // namespace controls
