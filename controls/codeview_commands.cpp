// The context menu's commands: search requests, folding, jumps inside the
// view, marking and copying, Format Code, Comment and Uncomment (through
// UpdateString), printing, colour analysis, history, and the library
// menu's QuickReminder codes. An error ends a command without a message;
// flags, the pointer and the pending action are restored by guards.
#include "codeview_p.h"
#include "folding.h"
#include "formatindent.h"
#include "menuword.h"

#include <forms/printer.h>
#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>

#include <QListWidget>

namespace controls {

namespace {

const QString crLf = QStringLiteral("\r\n");

std::optional<int> reminderCode(MenuItem item)
{
    switch (item) {
    case MenuItem::TEdit: return 0;
    case MenuItem::Template: return 1;
    case MenuItem::EditTempl: return 2;
    case MenuItem::NewItem: return 3;
    case MenuItem::DeleteItem: return 4;
    case MenuItem::EditItem: return 5;
    case MenuItem::RenameItem: return 6;
    default: return std::nullopt;
    }
}

} // namespace

void CodeView::Impl::runMenuItem(MenuItem item)
{
    try {
        if (const auto code = reminderCode(item)) {
            Q_EMIT q->QuickReminder(*code);
            return;
        }
        runSearchItem(item) || runFoldItem(item) || runGoItem(item) || runSelectionItem(item)
            || runCodeItem(item);
    } catch (const std::exception &) {
    }
}

bool CodeView::Impl::runSearchItem(MenuItem item)
{
    switch (item) {
    case MenuItem::SearchWord:
        menuWord = menuword::memberOf(menuWord);
        vb::Clipboard::Clear();
        vb::Clipboard::SetText(menuWord);
        Q_EMIT q->Search(menuWord);
        return true;
    case MenuItem::SearchLocal:
    case MenuItem::SearchAll:
        menuWord = menuword::memberOf(menuWord);
        Q_EMIT q->Search(QChar(item == MenuItem::SearchLocal ? 3 : 2) + menuWord);
        return true;
    case MenuItem::QFind:
        menuWord = menuword::memberOf(menuWord);
        quickSearch(vb::UCase(menuWord), false);
        return true;
    case MenuItem::DBFind:
        pending = PendingAction::DBSearch;
        return true;
    case MenuItem::Edit:
        openEditor();
        return true;
    case MenuItem::Var:
        lbx->clear();
        quickSearch(QString(), true);
        return true;
    case MenuItem::Quick:
        quickView();
        return true;
    default:
        return false;
    }
}

bool CodeView::Impl::runFoldItem(MenuItem item)
{
    LineStore &lines = doc.lines();
    switch (item) {
    case MenuItem::Collapce:
        collapseBlock(0);
        return true;
    case MenuItem::LevelCol:
        collapseBlock(1);
        return true;
    case MenuItem::LogCol:
        collapseBlock(2);
        return true;
    case MenuItem::ColSel:
        folding::collapseSelected(lines);
        repaintAfterFold();
        return true;
    case MenuItem::ClrCol:
        folding::reset(lines);
        positionAt(pos.current);
        return true;
    case MenuItem::Expand:
        if (folding::expand(lines, pos.current))
            repaintAfterFold();
        return true;
    default:
        return false;
    }
}

void CodeView::Impl::repaintAfterFold()
{
    repaintPage(true);
}

// mnuCollapce_Click in its three modes; while probing it only disables
// "Collapse here" when the level at the pointer is too small.
void CodeView::Impl::collapseBlock(int mode)
{
    LineStore &lines = doc.lines();
    const int c = pos.current;
    if (c <= 1 || c >= lines.count())
        return;
    int level = lines.level(c);
    if (mode != 2)
        level = pointerSpot(c).level;
    if (level < OuterLevel + 1) {
        if (probingCollapse)
            menus->setEnabled(MenuItem::Collapce, false);
        else
            vb::MsgBox(QStringLiteral("This BlockLevel is too small"), vb::vbOKOnly, vb::App::Title());
        return;
    }
    if (probingCollapse)
        return;
    if (mode == 0)
        folding::collapseBlock(lines, c, level);
    else if (mode == 1)
        folding::collapseFromLevel(lines, level);
    else
        folding::collapseLogical(lines);
    repaintAfterFold();
}

bool CodeView::Impl::runGoItem(MenuItem item)
{
    const LineStore &lines = doc.lines();
    switch (item) {
    case MenuItem::GoDown:
    case MenuItem::GoUp:
        goToLine(menuword::blockBoundary(lines, pos.current, menuLevel, item == MenuItem::GoDown));
        return true;
    case MenuItem::Goto:
        if (const int line = menuword::labelLine(menuWord, lines))
            goToLine(line);
        return true;
    case MenuItem::Prev: {
        int p = previous;
        if (p > 1)
            p = layout::nextVisible(lines, p - 1);
        positionAt(p);
        return true;
    }
    case MenuItem::GoProc:
        gotoProcedure();
        return true;
    case MenuItem::Declare:
        gotoDeclaration();
        return true;
    default:
        return false;
    }
}

void CodeView::Impl::goToLine(int line)
{
    previous = pos.current;
    positionAt(line);
}

void CodeView::Impl::gotoProcedure()
{
    if (doc.lines().count() < 2)
        return;
    const QString word = menuword::procedureWord(menuWord, doc.lines(), pos.current);
    Q_EMIT q->CodeLostFocus(-pos.current);
    Q_EMIT q->GoProc(word);
}

void CodeView::Impl::gotoDeclaration()
{
    if (doc.lines().count() < 2)
        return;
    const menuword::Declaration found =
        menuword::findDeclaration(menuWord, wordDelimiter, doc.lines(), pos.current);
    if (found.key.isEmpty())
        return;
    menuWord = found.key;
    if (found.line > 0) {
        goToLine(found.line);
        return;
    }
    Q_EMIT q->CodeLostFocus(-pos.current);
    Q_EMIT q->GoProc(found.key);
}

bool CodeView::Impl::runSelectionItem(MenuItem item)
{
    LineStore &lines = doc.lines();
    switch (item) {
    case MenuItem::Clear:
        for (int j = 1; j <= lines.count(); ++j)
            lines.setAttribute(j, lines.attribute(j) & ~attr::Marked);
        repaintPage(true);
        return true;
    case MenuItem::SelectAll:
        if (lines.isEmpty())
            return true;
        for (int j = 1; j <= lines.count(); ++j)
            lines.setAttribute(j, lines.attribute(j) | attr::Marked);
        repaintPage(true);
        return true;
    case MenuItem::Copy:
    case MenuItem::Add:
        copySelection(item == MenuItem::Add);
        return true;
    default:
        return false;
    }
}

// Marked lines to the clipboard, unmarked on the way. Add keeps the earlier
// batches and leaves one empty line before the new one. With nothing marked
// the kept text goes to the clipboard again.
void CodeView::Impl::copySelection(bool add)
{
    LineStore &lines = doc.lines();
    bool anyMarked = false;
    for (int j = 1; j <= lines.count(); ++j) {
        if (!lines.isMarked(j))
            continue;
        if (!anyMarked) {
            if (!add)
                keptText.clear();
            else if (!keptText.isEmpty())
                keptText += crLf;
        }
        anyMarked = true;
        lines.setAttribute(j, lines.attribute(j) & ~attr::Marked);
        keptText += lines.plainText(j) + crLf;
    }
    if (anyMarked)
        repaintPage(true);
    vb::Clipboard::Clear();
    vb::Clipboard::SetText(keptText);
    Q_EMIT q->ClipBook();
}

bool CodeView::Impl::runCodeItem(MenuItem item)
{
    switch (item) {
    case MenuItem::Print:
        printCode();
        return true;
    case MenuItem::Format:
        formatCode(PendingAction::None);
        return true;
    case MenuItem::Comnt:
        formatCode(PendingAction::Comment);
        return true;
    case MenuItem::Uncomnt:
        formatCode(PendingAction::Uncomment);
        return true;
    case MenuItem::Color:
        setColorAnalysis();
        return true;
    case MenuItem::History:
        if (doc.lines().count() > 1)
            Q_EMIT q->CodeLostFocus(-pos.current);
        return true;
    default:
        return false;
    }
}

namespace {

QString withoutIndent(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    return text.mid(first);
}

} // namespace

// Format Code re-indents every line, hidden ones too; Comment and Uncomment
// change the marked lines. Each change goes to the host through UpdateString.
void CodeView::Impl::formatCode(PendingAction action)
{
    const LineStore &lines = doc.lines();
    if (lines.count() <= 1)
        return;
    PendingScope scope(pending);
    pending = action;
    FlagGuard formatting(doc.formatting);
    vb::Screen::Hourglass hourglass;
    const QList<int> indents = action == PendingAction::None ? formatIndents(lines, doc.mode()) : QList<int>();
    // Lines go back as the host gave them, not as the analyser stores them.
    bool continuation = false;
    for (int j = 1; j <= lines.count(); ++j) {
        const QString own = lines.ownText(j);
        const bool continues = continuation;
        continuation = menuword::continuesComment(own);
        if (action == PendingAction::None) {
            if (vb::LTrim(lines.text(j)).startsWith(u'\''))
                continue;
            raiseUpdateString(j, QString(2 * indents.value(j), u' ') + withoutIndent(own));
        } else if (lines.isMarked(j)) {
            QString text;
            if (action == PendingAction::Comment)
                raiseUpdateString(j, u'\'' + own);
            else if (menuword::uncommented(own, text, continues))
                raiseUpdateString(j, text);
        }
    }
    // Commenting takes block words out of the code, uncommenting brings them
    // back: the lines after them change level.
    if (action != PendingAction::None)
        doc.relevel();
    repaintPage(true);
}

// Marked lines, else all; hidden lines never; a long line as drawn. Without
// a printer the pages go to a PDF file.
void CodeView::Impl::printCode()
{
    const LineStore &lines = doc.lines();
    if (lines.count() < 2)
        return;
    vb::Screen::Hourglass hourglass;
    forms::Printer printer;
    printer.setDocumentName(QStringLiteral("Code"));
    if (!printFile.isEmpty()) {
        printer.setOutputFileName(printFile);
        printer.setReportPdfPath(false);
    }
    printer.setFontSize(10);
    for (const QString &text : printedLines(doc)) {
        printer.setCurrentX(400);
        printer.Print(text);
    }
    printer.EndDoc();
}

void CodeView::Impl::setColorAnalysis()
{
    if (doc.lines().count() <= 1)
        return;
    if (vars->yesColor) {
        menus->setCaption(MenuItem::Color, QStringLiteral("Set Color analyze Off"));
        vars->yesColor = false;
        Q_EMIT q->ColorOnOff(pos.current);
    } else {
        menus->setCaption(MenuItem::Color, QStringLiteral("Set Color analyze On"));
        vars->yesColor = true;
    }
}

} // namespace controls
