#pragma once
// CodeView: the widget behind the code view user control ucListBox. It stores
// lines with block levels, markup and attribute flags, analyses Visual Basic
// and SQL lines, and draws its page with level colours, icons, links and tree
// lines. ucListBox (uclistbox.h) puts it on the forms container; it can also
// be used as a plain Qt widget.
//
// Members follow the VB slot order; events are Qt signals, raised
// synchronously (the handler has run before the view goes on). Line numbers
// count from 1.
#include "listboxvariables.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollBar;

namespace controls {

class CodeSurface;

class CodeView : public QWidget, public ListBoxVariables {
    Q_OBJECT
public:
    explicit CodeView(QWidget *parent = nullptr);
    ~CodeView() override;

    // The public variables the view reads; its own unless a host supplies them.
    void setVariables(ListBoxVariables *variables);

    void AddTreeItem(const QString &str, int icv, bool bHide);
    void GoHome();
    int SetStrPos(int numstr);   // returns the current line afterwards
    // SetStrPos for a line that may lie near the end: the page stays full,
    // the line lower on it, rather than empty rows under the last line.
    void showLine(int line);
    // `line` current on page row `row` (as near as the lines above allow), as
    // a host keeps the user's place when it shows the same text again.
    void showLineOnRow(int line, int row);
    void ReplaceItem(int Num, const QString &str);
    void AddStr(const QString &str);
    void AddItem(const QString &str);
    int AddIcon(const QString &str);   // picture number from 1; 0 when it cannot be loaded
    void Clear();
    // Closes the inline line editor; a changed line is raised in UpdateString
    // as Enter raises it. Clear and setText do this first.
    void commitEdit();
    // Format Code is re-indenting the lines: the UpdateString events come from it.
    bool reindenting() const;
    QString Text() const;               // every line without markers, each ending in CR LF
    void setText(const QString &str);   // the loader: lines cut at CR LF, TextDone at the end
    int ListCount() const;
    int ListIndex() const;              // current line; 0 when empty
    QString List(int ListIndex) const;  // "" outside 1..ListCount
    bool GetEndState() const;           // the last analysed line ended a procedure
    QString getValue() const;
    // Marks or unmarks a line as a click in the gutter does (getValue reads the marks).
    void setMarked(int line, bool marked);
    void AllProcText(bool vNewValue);   // lets one procedure end pass in the next load
    long BackColor() const;
    void HScroll(bool vNewValue);
    void setBackColor(long vNewValue);
    void sGrid(const QString &str);     // "SQL", "VB", "TEXT", "TREE" or a grid layout

    // Print Code writes this PDF file instead of using the printer (tests,
    // printing to a file); "" restores the printer.
    void setPrintFile(const QString &path);
    // What Escape hides: the window holding the control unless a host says.
    void setHostHider(std::function<void()> hide);

    // Parts for the control's own input handlers and for tests.
    CodeSurface *surface() const;
    QScrollBar *verticalBar() const;
    QScrollBar *horizontalBar() const;
    int pageRows() const;      // iPage
    int rowHeight() const;     // nRowHeight in pixels
    int gutterWidth() const;   // nGutterWidth in pixels
    int currentRow() const;    // iCurRow
    int topLine() const;       // iTop
    bool isLoading() const;
    // Changes whenever the text is replaced (Clear, Text): a host tells by
    // it whether the view still shows what it put there.
    quint64 contentGeneration() const;
    bool isEditing() const;   // the inline line editor is open
    int lineAttribute(int line) const;   // level and flags; 0 outside 1..ListCount

Q_SIGNALS:
    void MouseMove(int Button, int Shift, float X, float Y);
    void ColorOnOff(int NumLine);
    void GoProc(const QString &wrd);
    void QuickReminder(int iCode);
    void Search(const QString &wrd);
    void DBSearch(const QString &wrd);
    void TextDone();
    void CtrlTab();
    void EscapeClicked();
    void DblClick();
    void Click();
    void UcClick();
    void ClipBook();
    void UpdateString(int NumLine, const QString &NewLine);
    void CodeLostFocus(int NumLine);
    // Reported like the VB container's PropertyChanged ("BackColor", "HScroll").
    void propertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace controls
