#pragma once
// A code window's editor: shows a code module's lines and sends every edit through the
// module (ReplaceLine / DeleteLines / InsertLines). Its selection is the code pane's.
#include <QPlainTextEdit>

namespace vbide {

class CodePane;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(CodePane *pane, QWidget *parent = nullptr);
    ~CodeEditor() override;
    CodePane *pane() const { return m_pane; }

protected:
    // The caret's line stays in view when the window first shows or changes size
    // (a scroll bar that appears takes room from the last rows).
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload();
    void applyEditToModule();
    void showPaneSelection();
    void storeSelection();

    CodePane *m_pane;
    bool m_syncing = false; // a change made here, not to be echoed back
};

} // namespace vbide
