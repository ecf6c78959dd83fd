#pragma once
// Private state of CodeView, shared by its implementation files:
// codeview.cpp (members, resize), codeview_paint.cpp (drawing, scroll bars),
// codeview_loader.cpp (the Text loader).
//
// Input slots in through SurfaceInput: key and mouse controllers (moving,
// marking, dragging, folding, the context menu, quick search, the inline
// editor) implement its handlers, move `pos` with the layout functions of
// viewlayout.h, change attribute words through doc.lines(), and repaint with
// drawRow / repaintPage. lbx, txtEdit and tmr are already in place for them.
#include <runtime/flagguard.h>
#include "codedocument.h"
#include "codesurface.h"
#include "rowpainter.h"
#include "codeview.h"
#include "viewlayout.h"

#include <QPointer>
#include <optional>

class QListWidget;
class QLineEdit;
class QScrollBar;
class QTimer;

namespace controls {

using vb::FlagGuard;

// A text handed to the loader, with the switches in force when it was set.
struct PendingText {
    QString text;
    AnalyserSwitches switches;
    bool allProc = false;
};

class CodeView::Impl : public SurfaceInput {
public:
    explicit Impl(CodeView *owner);

    CodeView *q;
    ListBoxVariables *vars;    // noColor, yesColor, bTitle, ...
    CodeDocument doc;
    ViewPosition pos;          // iTop, iCur, iCurRow
    int page = 1;              // iPage
    int hOffset = 0;           // iHOffset
    int previous = 0;          // iPrev
    int pageRowsUsed = 0;      // rows holding a line on the drawn page
    bool focused = false;      // bFocus
    bool noScroll = false;     // bNoScroll
    bool noClick = false;      // bNoClick
    bool positioning = false;  // bPositioning
    bool replacing = false;    // iReplace <> 0
    bool allProc = false;      // bAllProc
    bool resizing = false;
    long backColor = viewcolor::ButtonFace;

    // Loader state: one loop at a time; a new generation abandons it.
    bool loading = false;      // bLoading
    bool loopActive = false;
    quint64 generation = 0;
    std::optional<PendingText> queued;   // sQueued

    ViewMetrics metrics;
    ViewImages images;
    LevelColors levels;

    CodeSurface *pic = nullptr;
    QScrollBar *vs = nullptr;
    QScrollBar *hs = nullptr;
    QListWidget *lbx = nullptr;
    QLineEdit *txtEdit = nullptr;
    QTimer *tmr = nullptr;

    AnalyserSwitches switches() const { return {vars->noColor, vars->yesColor}; }

    // Layout (codeview.cpp)
    void buildChildren();
    void measure();
    void layoutChildren();
    // A hidden widget gets its resize event only when shown; members that
    // draw or count rows lay the control out first when its size changed.
    void ensureLayout();
    QSize laidOutSize;

    // Drawing and scrolling (codeview_paint.cpp)
    RowStyle rowStyle() const;
    void clearView();
    void drawRow(int row, int line, Highlight highlight);
    void drawPage(bool withCurrent);
    void repaintPage(bool takeFocus);   // hs_Change
    void verticalChanged(int value);    // vs_Change
    void lineAppended(bool wasEmpty);
    void setBarValue(QScrollBar *bar, int value);
    int positionAt(int line);            // SetStrPos

    // Loading (codeview_loader.cpp)
    void setText(const QString &text);
    void clear();

    // SurfaceInput
    void focusChanged(bool nowFocused) override;
    void mouseDoubleClicked(QMouseEvent *event) override;   // pic_DblClick

private:
    bool loadOnce(PendingText &text);
    void finishLoad();
    bool yieldToEvents();
};

} // namespace controls
