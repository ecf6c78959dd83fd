#pragma once
// A code window's editor: shows a code module's lines and sends every edit through the
// module (ReplaceLine / DeleteLines / InsertLines). Its selection is the code pane's.
// Tab indents to the next stop of four columns (a selection of lines as a block, Shift+Tab
// back), Enter keeps the line's indentation. An undo step ends where the caret was moved
// and where the module was saved.
#include <QPlainTextEdit>

namespace vbide {

class CodePane;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(CodePane *pane, QWidget *parent = nullptr);
    ~CodeEditor() override;
    CodePane *pane() const { return m_pane; }
    // The module was written: the next edit starts a new undo step.
    void markSaved();

    static constexpr int kTabWidth = 4;

protected:
    // The caret's line stays in view when the window first shows or changes size
    // (a scroll bar that appears takes room from the last rows).
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();
    void applyEditToModule();
    void showPaneSelection();
    void storeSelection();
    void caretMoved();
    void endUndoStep();
    void insertTab();
    void shiftLines(bool outward);
    void newLineKeepingIndent();

    CodePane *m_pane;
    bool m_syncing = false; // a change made here, not to be echoed back
    int m_caretAfterEdit = -1; // where the last edit left the caret
};

} // namespace vbide
