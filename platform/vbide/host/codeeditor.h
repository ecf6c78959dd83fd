#pragma once
// A code window's editor: shows a code module's lines and sends every edit through the
// module (ReplaceLine / DeleteLines / InsertLines). Its selection is the code pane's.
// Tab indents to the next stop of four columns (a selection of lines as a block, Shift+Tab
// back), Enter keeps the line's indentation. An undo step ends where the caret was moved
// and where the module was saved; Ctrl+Y redoes, as Ctrl+Shift+Z does.
// A line longer than kLongLine characters shows only its first kShownOfLongLine characters
// and a note; an edit touching it is taken back (the module keeps the line whole), edits
// elsewhere reach the module line for line. Copying takes the module's text.
// Changes from outside (an add-in, a save that wrote "?") replace only the lines they
// changed, as an undo step of their own: the undo history outlives them.
// A control character (a NUL) takes a column and shows as a mark (controlmarks.h).
#include <runtime/longline.h>

#include <QPlainTextEdit>
#include <QStringList>
#include <optional>
#include <vector>

class QMimeData;

namespace vbide {

class CodePane;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(CodePane *pane, QWidget *parent = nullptr);
    ~CodeEditor() override;
    CodePane *pane() const { return m_pane; }
    // The module was written: the next edit starts a new undo step, and the text counts
    // as saved.
    void markSaved();
    // Whether the text differs from what was loaded or last saved.
    bool isModified() const { return m_modified; }

    static constexpr int kTabWidth = 4;
    static constexpr int kLongLine = int(vb::LongLine);
    static constexpr int kShownOfLongLine = int(vb::ShownOfLongLine);
    // What the editor shows for a module line.
    static QString shownText(const QString &line);

Q_SIGNALS:
    void modifiedChanged(bool modified);
    // Something the status bar should say (an edit that was refused).
    void message(const QString &text);

protected:
    // The caret's line stays in view when the window first shows or changes size
    // (a scroll bar that appears takes room from the last rows).
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // What leaves the editor (copy, cut, drag, the selection clipboard): the module's text,
    // with the whole of a long line the selection takes in, never the note.
    QMimeData *createMimeDataFromSelection() const override;

private:
    // The module's lines as shown, and the long ones: their index and a hash of their text.
    struct Shown {
        QStringList lines;
        std::vector<std::pair<int, size_t>> longLines;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    Shown moduleLines() const;
    void fill(const QString &text);
    void replaceChangedLines(const QStringList &lines);
    void openOutsideStep(QTextCursor &edit);
    int longLineTouched(int first, int count) const;
    // The module's text between two positions of the document; nothing while the
    // document is not the module's.
    std::optional<QString> moduleText(int start, int end) const;
    void reload();
    void applyEditToModule();
    void showPaneSelection();
    void storeSelection();
    void caretMoved();
    void endUndoStep();
    void insertTab();
    void shiftLines(bool outward);
    void cutLines();
    void newLineKeepingIndent();
    void showLines();
    void takeBackEdit(int line);
    void updateModified();
    void markControls(int from, int length);

    bool isLong(int index) const;

    Shown m_shown;
    Shown m_saved;
    bool m_savedKnown = true; // false when the module had unsaved edits before it showed here
    bool m_modified = false;
    bool m_takeBackQueued = false;
    bool m_outsideStepOpen = false; // changes from outside join the step begun in this event
    int m_redoSteps = 0;            // the document's redo steps after its last change
    CodePane *m_pane;
    bool m_syncing = false; // a change made here, not to be echoed back
    int m_caretAfterEdit = -1; // where the last edit left the caret
};

} // namespace vbide
