#pragma once
// Private state of CodeView, shared by its implementation files:
// codeview.cpp (members, resize), codeview_paint.cpp (drawing, scroll bars),
// codeview_loader.cpp (the Text loader), codeview_moves.cpp (keys, moving
// and scrolling), codeview_mouse.cpp (mouse, dragging, tree nodes),
// codeview_menu.cpp (the context menu), codeview_commands.cpp (its
// commands) and codeview_quick.cpp (quick search list, inline editor).
#include <runtime/flagguard.h>
#include "codedocument.h"
#include "codemenu.h"
#include "folding.h"
#include "codesurface.h"
#include "rowpainter.h"
#include "codeview.h"
#include "viewlayout.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QLineEdit;
class QScrollBar;
class QTimer;

namespace controls {

using vb::FlagGuard;

// A text handed to the loader, with the switches in force when it was set.
// What a menu command left for the menu's closing, or what Format Code does.
enum class PendingAction { None, Comment, Uncomment, DBSearch };

// Clears the pending action on every exit from a command or the menu.
class PendingScope {
public:
    explicit PendingScope(PendingAction &pending) : m_pending(pending) {}
    ~PendingScope() { m_pending = PendingAction::None; }
    PendingScope(const PendingScope &) = delete;
    PendingScope &operator=(const PendingScope &) = delete;

private:
    PendingAction &m_pending;
};

// Drag state of the mouse (positions in twips).
struct DragState {
    std::uint32_t pressTime = 0;   // at the last left press outside the gutter
    int row = 0;                   // row of the last step; 0 = no drag
    int lastLine = 0;              // current line after the last step; 0 = none yet
    int lastDirection = 0;         // 0 none, 1 down, 2 up
    int autoScroll = 0;            // 1 up, 2 down
};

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

    // Input, menu and quick-search state.
    DragState drag;
    double releaseX = 0;            // twips
    std::unique_ptr<CodeMenus> menus;
    double menuX = 0;               // twips; where the right button was released
    QString menuWord;
    QString wordDelimiter;
    int menuLevel = 0;
    PendingAction pending = PendingAction::None;
    bool probingCollapse = false;   // "Collapse here" only decides whether it is offered
    QString keptText;               // what Copy and Add Selection put on the clipboard
    bool quickClick = false;        // a click on the quick list is being handled
    bool quickKeys = false;         // a key moves the quick list's row
    int editLine = 0;               // the line the inline editor edits; 0 when closed
    QString printFile;              // PDF instead of the printer when set
    std::function<void()> hideHost; // Escape hides the window holding the control
    QObject *quickHook = nullptr;   // events of lbx and txtEdit

    AnalyserSwitches switches() const { return {vars->noColor, vars->yesColor}; }
    int rowTwips() const { return metrics.rowHeight * 15; }
    int gutterTwips() const { return metrics.gutterWidth * 15; }
    int viewHeightTwips() const;
    // A plain list (mode 0, trees too) with NoSelection: no marking, no MouseMove.
    bool selectionLocked() const;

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
    int positionAt(int line, bool fill = false); // SetStrPos; showLine fills the page
    void applyPosition(ViewPosition wanted, bool setBar);

    // Loading (codeview_loader.cpp)
    void setText(const QString &text);
    void clear();

    // Moving and keys (codeview_moves.cpp)
    void raiseClick();
    void toggleMark();
    void moveUp();
    void moveDown();
    void scrollUpOne();
    void scrollDownOne();
    void pageUp();
    void pageDown();
    void homeOrEnd(int line);

    // Mouse (codeview_mouse.cpp)
    void dragTo(int button, int shift, double x, double y, bool autoScrollStep);
    void stepDrag(int step);
    void autoScrollTick();   // tmr_Timer
    void toggleTreeNode();
    void treeKey(int keyCode);
    void goToVisibleLine(int line);

    // Context menu (codeview_menu.cpp, codeview_commands.cpp)
    void buildMenus();
    void openMenu(double x, double y);
    void openMenuFromKeys();
    void prepareCodeMenu();
    void findMenuWord(const QString &stored);
    folding::PointerSpot pointerSpot(int line) const;
    void enableCodeMenus(bool enabled);
    void runMenuItem(MenuItem item);
    bool runSearchItem(MenuItem item);
    bool runFoldItem(MenuItem item);
    bool runGoItem(MenuItem item);
    bool runSelectionItem(MenuItem item);
    bool runCodeItem(MenuItem item);
    void collapseBlock(int mode);   // 0 here, 1 colour level, 2 logical
    void goToLine(int line);        // remembers the previous position first
    void gotoProcedure();
    void gotoDeclaration();
    void copySelection(bool add);
    void formatCode(PendingAction action);
    void printCode();
    void setColorAnalysis();
    void repaintAfterFold();

    // Quick search and inline editor (codeview_quick.cpp)
    void buildQuickWidgets();
    void quickSearch(const QString &substring, bool variables);
    void quickView();
    void placeQuickList();
    void openEditor();
    bool refuseCutLine(int line);
    void editorMove(bool down);
    void editorConfirm();
    void commitEdit();
    void writeEditedLine(int line, const QString &text);
    void closeEditor();
    void raiseUpdateString(int line, const QString &text);
    bool editorEvent(QEvent *event);
    bool listEvent(QObject *watched, QEvent *event);

    // SurfaceInput
    void focusChanged(bool nowFocused, bool windowSwitch) override;
    bool keyDown(int keyCode, int shift) override;       // pic_KeyDown
    void keyPress(int keyAscii) override;                 // pic_KeyPress
    void mouseDown(int button, int shift, double x, double y) override;
    void mouseMove(int button, int shift, double x, double y) override;
    void mouseUp(int button, int shift, double x, double y) override;
    void click() override;                                // pic_Click
    void dblClick() override;                             // pic_DblClick
    void wheel(int notches) override;

private:
    bool loadOnce(PendingText &text);
    void finishLoad();
    bool yieldToEvents();
};

} // namespace controls
