#include "codeeditor.h"

#include "../codemodule.h"
#include "../codepane.h"

#include <QFontDatabase>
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

CodeEditor::CodeEditor(CodePane *pane, QWidget *parent) : QPlainTextEdit(parent), m_pane(pane)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    reload();
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_syncing)
            applyEditToModule();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_syncing)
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
    showPaneSelection();
}

CodeEditor::~CodeEditor() = default;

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
    const int top = verticalScrollBar()->value();
    setPlainText(m->CountOfLines() ? m->Lines(1, m->CountOfLines()) : QString());
    verticalScrollBar()->setValue(top);
    showPaneSelection();
}

void CodeEditor::applyEditToModule()
{
    FlagGuard guard(m_syncing);
    CodeModule *m = m_pane->CodeModule();
    const QStringList now = documentLines(document());
    const int oldCount = m->CountOfLines();
    const int newCount = int(now.size());
    // The changed middle between the common head and tail.
    int head = 0;
    while (head < oldCount && head < newCount && m->stringAt(size_t(head)) == now[head])
        ++head;
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && m->stringAt(size_t(oldCount - 1 - tail)) == now[newCount - 1 - tail])
        ++tail;
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    for (int i = 0; i < std::min(oldMiddle, newMiddle); ++i)
        m->ReplaceLine(head + 1 + i, now[head + i]);
    if (oldMiddle > newMiddle)
        m->DeleteLines(head + 1 + newMiddle, oldMiddle - newMiddle);
    else if (newMiddle > oldMiddle)
        m->InsertLines(head + 1 + oldMiddle, now.mid(head + oldMiddle, newMiddle - oldMiddle).join(QLatin1String("\r\n")));
    storeSelection();
}

void CodeEditor::storeSelection()
{
    const QTextCursor c = textCursor();
    const QTextBlock a = document()->findBlock(c.selectionStart());
    const QTextBlock b = document()->findBlock(c.selectionEnd());
    m_pane->setSelectionFromEditor({a.blockNumber() + 1, c.selectionStart() - a.position() + 1,
                                    b.blockNumber() + 1, c.selectionEnd() - b.position() + 1});
}

void CodeEditor::showPaneSelection()
{
    FlagGuard guard(m_syncing);
    const CodeSelection s = m_pane->selection();
    auto position = [this](int line, int column) {
        const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
        if (!block.isValid())
            return document()->characterCount() - 1;
        return block.position() + std::clamp(column - 1, 0, int(block.length()) - 1);
    };
    QTextCursor c(document());
    c.setPosition(position(s.startLine, s.startColumn));
    c.setPosition(position(s.endLine, s.endColumn), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

} // namespace vbide
