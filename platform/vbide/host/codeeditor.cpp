#include "codeeditor.h"

#include "../codemodule.h"
#include "../codepane.h"
#include "../vbcomponent.h"
#include "controlmarks.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <runtime/flagguard.h>

#include <algorithm>

namespace vbide {
namespace {

using vb::FlagGuard;

QStringList documentLines(const QTextDocument *doc)
{
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// Where two versions of a text differ: the lines from `head` on, `oldCount` of them in
// the old version and `newCount` in the new, between a common head and tail.
struct LineChange {
    int head = 0;
    int oldCount = 0;
    int newCount = 0;
    bool none() const { return oldCount == 0 && newCount == 0; }
};

LineChange changeBetween(const QStringList &old, const QStringList &now)
{
    const int oldSize = int(old.size());
    const int newSize = int(now.size());
    int head = 0;
    while (head < oldSize && head < newSize && old[head] == now[head])
        ++head;
    int tail = 0;
    while (tail < oldSize - head && tail < newSize - head && old[oldSize - 1 - tail] == now[newSize - 1 - tail])
        ++tail;
    return {head, oldSize - head - tail, newSize - head - tail};
}

} // namespace

QString CodeEditor::shownText(const QString &line)
{
    return vb::shownLine(line);
}

CodeEditor::CodeEditor(CodePane *pane, QWidget *parent) : QPlainTextEdit(parent), m_pane(pane)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    m_shown = moduleLines();
    const QString text = m_shown.lines.join(u'\n');
    fill(text);
    if (std::any_of(text.begin(), text.end(), isControlMark))
        markControls(0, int(text.size()));
    m_saved = m_shown;
    const VBComponent *component = pane->CodeModule()->Parent();
    m_savedKnown = component ? !component->isDirty() : !pane->CodeModule()->isDirty();
    m_modified = !m_savedKnown;
    // Reported before the caret's own move, which then matches.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_caretAfterEdit = textCursor().position();
        markControls(from, added);
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_syncing) {
            m_outsideStepOpen = false;
            applyEditToModule();
        }
        m_redoSteps = document()->availableRedoSteps();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_syncing || m_takeBackQueued)
            return;
        caretMoved();
        storeSelection();
    });
    connect(pane->CodeModule(), &CodeModule::linesChanged, this, [this] {
        if (!m_syncing)
            reload();
    });
    connect(pane, &CodePane::selectionChanged, this, [this] {
        if (!m_syncing)
            showPaneSelection();
    });
    connect(pane, &CodePane::topLineChanged, this, [this](int line) {
        verticalScrollBar()->setValue(line - 1);
    });
    // The pane's TopLine follows the user's scrolling.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { m_pane->setTopLine(value + 1); });
    showPaneSelection();
}

CodeEditor::~CodeEditor() = default;

// The whole text in one insertion, with no undo step: setPlainText would then give every
// line the widget's character format, one change a line (seconds for a module of 200,000
// lines).
void CodeEditor::fill(const QString &text)
{
    document()->setUndoRedoEnabled(false);
    QTextCursor(document()).insertText(text);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
}

// The changed lines' control characters get their room (or lose it when they went).
void CodeEditor::markControls(int from, int length)
{
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= from + length; b = b.next()) {
        if (roomForControls(b, font()))
            document()->markContentsDirty(b.position(), b.length());
    }
}

void CodeEditor::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    const qreal bottom = viewport()->rect().bottom();
    for (QTextBlock b = firstVisibleBlock(); b.isValid() && offset.y() <= bottom; b = b.next()) {
        if (b.isVisible())
            paintControlMarks(painter, b, offset, font());
        offset.ry() += blockBoundingRect(b).height();
    }
}

void CodeEditor::markSaved()
{
    endUndoStep();
    m_saved = m_shown;
    m_savedKnown = true;
    updateModified();
}

void CodeEditor::updateModified()
{
    const bool modified = !m_savedKnown || !(m_shown == m_saved);
    if (std::exchange(m_modified, modified) != modified)
        Q_EMIT modifiedChanged(modified);
}

bool CodeEditor::isLong(int index) const
{
    const auto &longs = m_shown.longLines;
    const auto it = std::lower_bound(longs.begin(), longs.end(), index,
                                     [](const std::pair<int, size_t> &l, int i) { return l.first < i; });
    return it != longs.end() && it->first == index;
}

// The document merges typing into the last undo step only while it counts as modified.
void CodeEditor::endUndoStep()
{
    document()->setModified(false);
}

void CodeEditor::caretMoved()
{
    if (textCursor().position() != m_caretAfterEdit)
        endUndoStep();
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        const QTextCursor c = textCursor();
        const bool lines = c.hasSelection()
                           && document()->findBlock(c.selectionStart()) != document()->findBlock(c.selectionEnd());
        lines ? shiftLines(false) : insertTab();
        return;
    }
    // Ctrl+Y cuts the line, as VB6's code window does; redo is Ctrl+Shift+Z.
    if (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
        cutLines();
        return;
    }
    if (event->key() == Qt::Key_Backtab) {
        shiftLines(true);
        return;
    }
    // Shift+Enter too: a line separator inside a line has no place in a module.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        newLineKeepingIndent();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

namespace {

// The column a caret at `position` of a line stands in, a tab counting to its stop.
int columnOf(const QString &line, int position)
{
    int column = 0;
    for (int i = 0; i < position && i < line.size(); ++i)
        column = line[i] == u'\t' ? (column / CodeEditor::kTabWidth + 1) * CodeEditor::kTabWidth : column + 1;
    return column;
}

QString leadingBlanks(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return line.left(n);
}

} // namespace

void CodeEditor::insertTab()
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    const int column = columnOf(c.block().text(), c.positionInBlock());
    c.insertText(QString(kTabWidth - column % kTabWidth, u' '));
    c.endEditBlock();
    setTextCursor(c);
}

// Every line the selection touches moves one stop in (or out, by what blanks it has).
void CodeEditor::shiftLines(bool outward)
{
    QTextCursor c = textCursor();
    const bool selection = c.hasSelection();
    QTextBlock first = document()->findBlock(c.selectionStart());
    QTextBlock last = document()->findBlock(c.selectionEnd());
    // A selection ending at a line's start leaves that line alone.
    if (selection && last != first && c.selectionEnd() == last.position())
        last = last.previous();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        edit.setPosition(b.position());
        if (!outward) {
            edit.insertText(QString(kTabWidth, u' '));
        } else {
            const int blanks = int(std::min<qsizetype>(leadingBlanks(b.text()).size(), kTabWidth));
            edit.setPosition(b.position() + blanks, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (b == last)
            break;
    }
    edit.endEditBlock();
    if (selection) {
        c.setPosition(first.position());
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
}

// The lines the caret or the selection touches go to the clipboard, line ends with them.
void CodeEditor::cutLines()
{
    if (isReadOnly())
        return;
    QTextCursor c = textCursor();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    QTextBlock last = document()->findBlock(c.selectionEnd());
    if (c.hasSelection() && last != first && c.selectionEnd() == last.position())
        last = last.previous();
    const QTextBlock after = last.next();
    c.setPosition(first.position());
    c.setPosition(after.isValid() ? after.position() : last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
    cut();
}

void CodeEditor::newLineKeepingIndent()
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    const QString indent = leadingBlanks(c.block().text()).left(c.positionInBlock());
    c.insertText(QLatin1String("\n") + indent);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void CodeEditor::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    ensureCursorVisible();
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    ensureCursorVisible();
}

CodeEditor::Shown CodeEditor::moduleLines() const
{
    const CodeModule *m = m_pane->CodeModule();
    Shown shown;
    shown.lines.reserve(m->CountOfLines());
    QString line;
    for (int i = 0; i < m->CountOfLines(); ++i) {
        m->textInto(size_t(i), line);
        if (line.size() > kLongLine)
            shown.longLines.emplace_back(i, qHash(line));
        shown.lines << shownText(line);
    }
    return shown;
}

void CodeEditor::reload()
{
    FlagGuard guard(m_syncing);
    m_shown = moduleLines();
    showLines();
    updateModified();
}

// The document holds the shown lines, scrolled as it was, with the pane's selection.
// Only the lines that differ are replaced, as an undo step of its own (the changes one
// command makes form one step), so the window's undo history stays.
void CodeEditor::showLines()
{
    FlagGuard guard(m_syncing);
    const int top = verticalScrollBar()->value();
    replaceChangedLines(m_shown.lines.isEmpty() ? QStringList{QString()} : m_shown.lines);
    verticalScrollBar()->setValue(top);
    showPaneSelection();
}

void CodeEditor::replaceChangedLines(const QStringList &lines)
{
    const LineChange change = changeBetween(documentLines(document()), lines);
    if (change.none())
        return;
    const QString middle = lines.mid(change.head, change.newCount).join(u'\n');
    const QTextBlock first = document()->findBlockByNumber(change.head);
    QTextCursor edit(document());
    if (change.oldCount == 0) {
        // New lines only: before the first line after them, or after the last one.
        if (first.isValid())
            edit.setPosition(first.position());
        else
            edit.movePosition(QTextCursor::End);
        openOutsideStep(edit);
        edit.insertText(first.isValid() ? QString(middle + u'\n') : QString(u'\n' + middle));
    } else {
        const QTextBlock last = document()->findBlockByNumber(change.head + change.oldCount - 1);
        int start = first.position();
        int end = last.position() + last.length() - 1;
        // Lines that go take one line break with them.
        if (change.newCount == 0 && last.next().isValid())
            ++end;
        else if (change.newCount == 0 && change.head > 0)
            --start;
        edit.setPosition(start);
        edit.setPosition(end, QTextCursor::KeepAnchor);
        openOutsideStep(edit);
        edit.insertText(middle);
    }
    edit.endEditBlock();
    endUndoStep();
}

// The first change from outside in this turn of the event loop begins an undo step; the
// others join it.
void CodeEditor::openOutsideStep(QTextCursor &edit)
{
    if (std::exchange(m_outsideStepOpen, true)) {
        edit.joinPreviousEditBlock();
        return;
    }
    edit.beginEditBlock();
    QMetaObject::invokeMethod(this, [this] { m_outsideStepOpen = false; }, Qt::QueuedConnection);
}

// The edit touched a long line: it goes back the way it came (an edit is undone, an undo
// redone), so that the history stays as it was.
void CodeEditor::takeBackEdit(int line)
{
    Q_EMIT message(QStringLiteral("Line %1 is too long to edit here; it is kept as it is.").arg(line));
    if (std::exchange(m_takeBackQueued, true))
        return;
    const bool wasUndo = document()->availableRedoSteps() > m_redoSteps;
    // Not from inside the document's own change signal.
    QMetaObject::invokeMethod(this, [this, wasUndo] {
        m_takeBackQueued = false;
        {
            FlagGuard guard(m_syncing);
            wasUndo ? document()->redo() : document()->undo();
        }
        // A step may hold more than the refused edit: what else it undid reaches the
        // module too; a document that still does not fit the module is shown anew.
        const LineChange change = changeBetween(m_shown.lines, documentLines(document()));
        if (longLineTouched(change.head, change.oldCount) > 0)
            showLines();
        else
            applyEditToModule();
        showPaneSelection();
    }, Qt::QueuedConnection);
}

// The first long line (from 1) among `count` lines from index `first`; 0 for none.
int CodeEditor::longLineTouched(int first, int count) const
{
    for (const auto &[index, hash] : m_shown.longLines) {
        if (index >= first && index < first + count)
            return index + 1;
    }
    return 0;
}

void CodeEditor::applyEditToModule()
{
    if (m_takeBackQueued)
        return; // goes with the edit being taken back
    const QStringList now = documentLines(document());
    const LineChange change = changeBetween(m_shown.lines, now);
    if (const int line = longLineTouched(change.head, change.oldCount))
        return takeBackEdit(line);
    const int head = change.head;
    const int oldMiddle = change.oldCount;
    const int newMiddle = change.newCount;
    FlagGuard guard(m_syncing);
    CodeModule *m = m_pane->CodeModule();
    for (int i = 0; i < std::min(oldMiddle, newMiddle); ++i)
        m->ReplaceLine(head + 1 + i, now[head + i]);
    if (oldMiddle > newMiddle)
        m->DeleteLines(head + 1 + newMiddle, oldMiddle - newMiddle);
    else if (newMiddle > oldMiddle)
        m->InsertLines(head + 1 + oldMiddle, now.mid(head + oldMiddle, newMiddle - oldMiddle).join(QLatin1String("\r\n")));
    for (auto &[index, hash] : m_shown.longLines) {
        if (index >= head + oldMiddle)
            index += newMiddle - oldMiddle;
    }
    m_shown.lines = now;
    storeSelection();
    updateModified();
}

QMimeData *CodeEditor::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    auto *data = new QMimeData;
    if (const std::optional<QString> text = moduleText(c.selectionStart(), c.selectionEnd()))
        data->setText(*text);
    else
        Q_EMIT const_cast<CodeEditor *>(this)->message(
            QStringLiteral("Nothing was copied: the text is being put back."));
    return data;
}

std::optional<QString> CodeEditor::moduleText(int start, int end) const
{
    if (m_takeBackQueued)
        return std::nullopt;
    const QTextBlock first = document()->findBlock(start);
    const QTextBlock last = document()->findBlock(end);
    QStringList parts;
    QString line;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const int from = b == first ? start - b.position() : 0;
        const int to = b == last ? end - b.position() : b.length() - 1;
        if (isLong(b.blockNumber())) {
            m_pane->CodeModule()->textInto(size_t(b.blockNumber()), line);
            // The note stands for the rest of the line.
            auto inLine = [&line](int position) { return position > kShownOfLongLine ? line.size() : position; };
            parts << line.mid(inLine(from), inLine(to) - inLine(from));
        } else {
            parts << b.text().mid(from, to - from);
        }
        if (b == last)
            break;
    }
    return parts.join(u'\n');
}

void CodeEditor::storeSelection()
{
    const QTextCursor c = textCursor();
    const QTextBlock a = document()->findBlock(c.selectionStart());
    const QTextBlock b = document()->findBlock(c.selectionEnd());
    // The note after a long line's shown start is no part of the line.
    auto column = [this](const QTextBlock &block, int position) {
        const int inBlock = position - block.position();
        return (isLong(block.blockNumber()) ? std::min(inBlock, kShownOfLongLine) : inBlock) + 1;
    };
    m_pane->setSelectionFromEditor({a.blockNumber() + 1, column(a, c.selectionStart()), b.blockNumber() + 1,
                                    column(b, c.selectionEnd())});
}

void CodeEditor::showPaneSelection()
{
    FlagGuard guard(m_syncing);
    const CodeSelection s = m_pane->selection();
    auto position = [this](int line, int column) {
        const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
        if (!block.isValid())
            return document()->characterCount() - 1;
        const int last = isLong(block.blockNumber()) ? kShownOfLongLine : int(block.length()) - 1;
        return block.position() + std::clamp(column - 1, 0, last);
    };
    QTextCursor c(document());
    c.setPosition(position(s.startLine, s.startColumn));
    c.setPosition(position(s.endLine, s.endColumn), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

} // namespace vbide
