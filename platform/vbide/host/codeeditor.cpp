#include "codeeditor.h"

#include "../codemodule.h"
#include "../codepane.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <runtime/flagguard.h>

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

} // namespace

QString CodeEditor::shownText(const QString &line)
{
    if (line.size() <= kLongLine)
        return line;
    return line.left(kShownOfLongLine)
           + QStringLiteral(" \u2026 [line of %1 characters, too long to show or edit here; kept whole]").arg(line.size());
}

CodeEditor::CodeEditor(CodePane *pane, QWidget *parent) : QPlainTextEdit(parent), m_pane(pane)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    reload();
    m_saved = m_shown;
    m_savedKnown = !pane->CodeModule()->isDirty();
    m_modified = !m_savedKnown;
    // Reported before the caret's own move, which then matches.
    connect(document(), &QTextDocument::contentsChange, this, [this] { m_caretAfterEdit = textCursor().position(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_syncing)
            applyEditToModule();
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

void CodeEditor::reload()
{
    FlagGuard guard(m_syncing);
    CodeModule *m = m_pane->CodeModule();
    Shown shown;
    shown.lines.reserve(m->CountOfLines());
    QString line;
    for (int i = 0; i < m->CountOfLines(); ++i) {
        m->textInto(size_t(i), line);
        if (line.size() > kLongLine)
            shown.longLines.emplace_back(i, qHash(line));
        shown.lines << shownText(line);
    }
    m_shown = std::move(shown);
    showLines();
    updateModified();
}

// The document holds the shown lines, scrolled as it was, with the pane's selection.
void CodeEditor::showLines()
{
    FlagGuard guard(m_syncing);
    const int top = verticalScrollBar()->value();
    setPlainText(m_shown.lines.join(u'\n'));
    verticalScrollBar()->setValue(top);
    showPaneSelection();
}

// The edit touched a long line: the document goes back to what the module holds.
void CodeEditor::takeBackEdit(int line)
{
    Q_EMIT message(QStringLiteral("Line %1 is too long to edit here; it is kept as it is.").arg(line));
    if (std::exchange(m_takeBackQueued, true))
        return;
    // Not from inside the document's own change signal.
    QMetaObject::invokeMethod(this, [this] {
        m_takeBackQueued = false;
        showLines();
    }, Qt::QueuedConnection);
}

void CodeEditor::applyEditToModule()
{
    if (m_takeBackQueued)
        return; // goes with the edit being taken back
    const QStringList now = documentLines(document());
    const QStringList &old = m_shown.lines;
    const int oldCount = int(old.size());
    const int newCount = int(now.size());
    // The changed middle between the common head and tail.
    int head = 0;
    while (head < oldCount && head < newCount && old[head] == now[head])
        ++head;
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head && old[oldCount - 1 - tail] == now[newCount - 1 - tail])
        ++tail;
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    for (const auto &[index, hash] : m_shown.longLines) {
        if (index >= head && index < head + oldMiddle)
            return takeBackEdit(index + 1);
    }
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
