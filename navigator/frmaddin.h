#pragma once
// frmAddIn: the navigator window, the add-in's modeless hub over the IDE.
//
// This file declares the window, its controls and the window-level state the
// navigator's parts share. The implementation is split by concern:
//   frmaddin.cpp          life cycle: Display, Load, first activation, closing
//   frmaddin_layout.cpp   design geometry, captions and tooltips; Resize; cmdMore
//   frmaddin_toolbar.cpp  the toolbar's 25 buttons and their drop-down items
//   frmaddin_view.cpp     the colour-analysis switch
//   frmaddin_components.cpp, _procedures.cpp, _display.cpp  the two lists and the code view
//   frmaddin_stack.cpp    the procedure-list result stack
//   frmaddin_codepoints.cpp  code points, history and bookmarks
//   frmaddin_jump.cpp     the IDE's code pane to a listed line; opening designers
//   frmaddin_search.cpp, _designersearch.cpp  the code search and the designer search
//   frmaddin_pairs.cpp    the two list pairs and what each keeps
//   frmaddin_listmenu.cpp the procedure list's keys, mouse and pop-up menu
//   frmaddin_declaration.cpp  going to a procedure or a declaration
//   frmaddin_writeback.cpp    a line edited in the code view written into its module
//   frmaddin_refresh.cpp      the code view shown again after its module changed elsewhere
//
// The minimum size 10530 x 8400 twips is a constraint of the window, set once,
// so Resize never fights a window manager that refuses a size; the layout uses
// the size the window actually has.
#include <functional>
#include <navigator/codeviewwatch.h>
#include <navigator/declarationindex.h>
#include <navigator/handoffs.h>
#include <navigator/heldwindows.h>
#include <navigator/searchescape.h>

#include <controls/tvbutton.h>
#include <controls/uclistbox.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/toolbar.h>

#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
class CodeModule;
class Property;
}
namespace addin {
class Connect;
}
namespace workshop {
class frmLib;
class RunPump;
}

namespace navigator {

class EventPump;
class SearchHits;

// Code points, history and bookmarks: lasts while the window is loaded and
// starts empty at each first activation.
struct CodePointHistory {
    static constexpr int MaxPoints = 14;
    static constexpr int MaxBookmarks = 10;

    // Points oldest first; elements 14 and 15 stay empty (a view line of 0
    // there tells the history walk that no further point exists).
    std::array<QString, 16> sHistText;
    std::array<long, 16> iHistEntryLine{};
    std::array<long, 16> iHistViewLine{};
    int iHistCount = 0;
    int iHistIndex = 0;   // iHistCount when not navigating
    bool bHistNav = false; // a stored point is being shown
    // The point prepared by txtCode_Validate; iPointEntryLine 0 = none.
    QString sPointText;
    long iPointEntryLine = 0;
    int iPointViewLine = 0;

    // Bookmarks oldest first, each the IDE line's text and the bookmark tail.
    std::array<QString, 13> sBookmark;
    int iBookmarkCount = 0;
    QString sPrevPoint;   // "<Previous point>" and the tail of the last jump's start
    QString sIdeModule;   // position last read by ReadCurrentPosition
    long iIdeLine = 0;
    QString sIdeProject;  // the project of sIdeModule (vbide::projectKey)

    // Stores a point: replaces the newest one when it is the same entry,
    // else appends it, dropping the oldest at 14.
    void record(const QString &text, long entryLine, long viewLine);
    // The History drop-down's captions, newest first. shownProject gives, for
    // the project key a point keeps, the name that tells its project apart
    // where another open project bears its name ("" elsewhere); that name
    // then opens the caption.
    QStringList dropDownCaptions(const std::function<QString(const QString &)> &shownProject = {}) const;
    // Adds a bookmark entry unless it equals the newest one; drops the oldest at 10.
    void addBookmark(const QString &entry);
};

// The hidden tail that names a bookmark's module and line, and, when it has a
// name, the module's project (so that two projects' modules of one name stay apart).
QString bookmarkTail(const QString &module, long line, const QString &project = {});

// What a bookmark entry's tail names; an entry kept without a project has
// project "" (its module is looked up in the active project).
struct BookmarkTarget {
    QString module;
    long line = 0;
    QString project;
};
// Nothing when the entry has no bookmark tail with a module name.
std::optional<BookmarkTarget> bookmarkTarget(const QString &entry);

struct ResultStack {
    // The project each kept block's entries were listed from, oldest first.
    std::vector<QPointer<vbide::VBProject>> blockProjects;
    QString sStackComp;
    long iStackCompData = 0;
    bool bResultView = false;
    long iLiveSel = 0;
    int iStackDepth = 0;
    int iStackPos = 0;
    int iStackTop = 0;
};

class frmAddIn : public forms::Form {
public:
    frmAddIn();
    ~frmAddIn() override;

    // Set by Connect.Show before every showing; plain fields, so setting them
    // does not load the window.
    vbide::VBE *VBInstance = nullptr;
    addin::Connect *Connect = nullptr;

    // Shows the window; from the second use while loaded also pops up the IDE
    // quick menu at 3500, 2000 twips.
    void Display();

    // Window events and handlers.
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void cmdColor_Click();
    void cmdMore_Click();

    // The IDE opened other projects: a loaded navigator lists them, and its title names
    // the new project file.
    void projectsReplaced();
    // A project leaves the IDE: the lists, the code view and the kept views made of it
    // empty, so that nothing reads the project afterwards; shown lists are then filled
    // from the project active after the removal. The title names the shown lists'
    // project; another project becoming active changes neither.
    void projectRemoved(vbide::VBProject *project);

    // The project the shown list pair was filled from, which its entries, the code view
    // and the actions on them belong to, whichever project is active now; nullptr once
    // that project was removed; the active project before the pair was filled.
    vbide::VBProject *listProject() const;
    // The same for a member call: raises 91 when there is none.
    vbide::VBProject &listedProject() const;

    // Calls into the navigator's other parts.
    void ResetSearch();

    // Component list (frmaddin_components.cpp).
    void FillComponentList();
    void RefillComponentList();
    // False while the enlarged code view covers the component filter box.
    bool filterBoxInView() const;
    void axAllComp_Click();
    void axForms_Click();
    void axControls_Click();
    void axModules_Click();
    void axClasses_Click();
    void axLastComp_Click();
    void txtFind_KeyPress(int &KeyAscii);
    void lbxComp_KeyPress(int &KeyAscii);
    void lbxComp_Click();
    void lbxComp_GotFocus();
    void RememberSelectedModule();
    // Collection position of the named module (empty: the active code pane's
    // module), counting every component; 0 when not found.
    long FindComponentIndex(const QString &name) const;
    // Position in the project (nullptr: the active one) of the first component whose
    // module has this name, counting every component; 0 when none.
    long modulePosition(const QString &name, Qt::CaseSensitivity cs, vbide::VBProject *project = nullptr) const;

    // Procedure list and its filters (frmaddin_procedures.cpp).
    void AddPlbItem(vbide::CodeModule &module, int line, const QString &title, long counter);
    void ListProcedures(vbide::CodeModule &module);
    long GetPlbEntryNumber() const;
    void BlankPlb();
    void ApplyPlbFilter();
    void ApplyKindFilter();
    void ApplyVisibilityFilter();
    void ShowCurrentModule();
    // Lists the module of the IDE's active code pane and selects the cursor line.
    void CurrentModule();
    void SelectPlbEntryModule();
    void txtFproc_KeyPress(int &KeyAscii);
    void optProcEvent_Click();
    void optAllProc_Click();
    void optProj_Click();
    void optCurMod_Click();
    void optSelMod_Click();

    // Procedure-list result stack (frmaddin_stack.cpp).
    // Pushes the shown view; true when a block was pushed.
    bool SavePlbState();
    void cmdPrev_Click();
    void cmdNext_Click();

    // Search (frmaddin_search.cpp, frmaddin_designersearch.cpp).
    void cbSearch_Click();
    // Gathers the module's hits; pump lets events run and tells a stop.
    void SearchInModule(vbide::CodeModule &module, QString &title, SearchHits &hits, workshop::RunPump &pump);
    QString GetWordAtCursor() const;
    void cmbSearch_Click();
    void cmbSearch_KeyDown(int &KeyCode, int Shift);
    void cmbSearch_KeyPress(int &KeyAscii);
    void SearchInDesigners();
    static QString GetPropertyValue(vbide::Property &property);
    void txtCode_Search(const QString &wrd);
    int iSearchRequest = 0; // one search: 2 whole project, 3 selected module
    QString sSearchProject;

    // Code points, history and bookmarks (frmaddin_codepoints.cpp,
    // frmaddin_jump.cpp).
    void ResetHistoryNav();
    void txtCode_Validate();
    void txtCode_CodeLostFocus(int NumLine);
    void SaveCurrentCodePoint();
    void AddCodePoint();
    void GoToCodePoint();
    void ReadCurrentPosition();
    void AddBookmark();
    void ShowBookmarks();
    void ToggleFavoriteLine();
    void GoToSelectedLine();
    void GoToPlbLine();
    void cmGo_Click();
    void txtCode_DblClick();
    // Records the shown code point before a result view replaces the code view.
    void recordCodePointBeforeResultView();

    // Favourite designers (frmaddin_favourites.cpp): at most 14 names, oldest dropped.
    void AddFavoriteDesigner(const QString &name);
    void ShowFavoriteDesigners();
    // lblSub's caption over a result view in the code view.
    static const QString SearchResultTitle;

    // Code display (frmaddin_display.cpp).
    void lbxProc_Click();
    long RelocateLine(vbide::CodeModule &module, long line, const QString &text) const;
    void txtCode_Click();
    void txtCode_ClipBook();
    void txtCode_ColorOnOff(int NumLine);
    void txtCode_EscapeClicked();
    void txtCode_TextDone();
    void txtCode_FocusEvent();

    // The two list pairs (frmaddin_pairs.cpp).
    void optFirst_Click();
    void optSecond_Click();

    // The procedure list's input and pop-up menu (frmaddin_listmenu.cpp).
    void lbxProc_DblClick();
    void lbxProc_KeyPress(int &KeyAscii);
    void lbxProc_GotFocus();
    void lbxProc_MouseDown(int Button, int Shift, double X, double Y);
    void lbxProc_KeyDown(int &KeyCode, int Shift);
    void lblSub_Click();
    void mnuSearch_Click();
    void mnuSearchMod_Click();
    void mnuGoDesign_Click();
    void mnuComnt_Click();
    void mnuCopy_Click();
    void mnuCopyAdd_Click();
    void mnuCopyPLB_Click();

    // Toolbar and IDE quick menu (frmaddin_commands.cpp).
    void tlbr_ButtonClick(forms::ToolbarButton &Button);
    void tlbr_ButtonMenuClick(forms::ButtonMenu &ButtonMenu);
    void tlbr_ButtonDropDown(forms::ToolbarButton &Button);
    void mnuExec_Click();
    void mnuIDECurrent_Click();
    void mnuIDEPrev_Click();
    void mnuIDESearch_Click();
    void mnuIDEDeclare_Click();
    void mnuIDETitle_Click();
    void CloseOtherWindows();
    void ClearImmediateWindow();

    // Wizard starts (frmaddin_wizards.cpp).
    void RunWizardEntry(const QString &entry);
    void RefreshTemplateMenu();
    void LoadTemplateMenu(const QString &path);
    void txtCode_DBSearch(const QString &wrd);

    // Component actions and the clone (frmaddin_actions.cpp, frmaddin_clone.cpp).
    void RunComponentAction(int code);
    static QString GetPathDirectory(const QString &path);
    static QString GetPathExtension(const QString &path);

    // The windows of other modules the commands open; tests replace them.
    ToolHandOffs handOffs;
    // The workshop window, made on first use and kept while the navigator lives.
    workshop::frmLib &workshopWindow();

    // Going to a declaration and writing an edited line back
    // (frmaddin_declaration.cpp, frmaddin_writeback.cpp).
    void txtCode_GoProc(const QString &wrd);
    void txtCode_UpdateString(int NumLine, const QString &NewLine);

    // Window-level state.
    bool bLoaded = false;
    bool bActivated = false;
    bool bWasMinimized = false;
    double sngCodeTop = 0;
    forms::ListBox *lbxProc = nullptr;
    forms::ComboBox *lbxComp = nullptr;
    QString sCopyRecord;
    HeldWindows held;
    CodePointHistory history;
    ResultStack stack;
    QStringList favouriteDesigners;
    bool bFirstListDone = false;
    int iComponentKind = 0;
    bool bSearchingDesigners = false;
    bool bKindRefill = false;
    QString sReselectModule;
    bool bListing = false;
    bool bSkipOptionClick = false;
    bool bKeepOptions = false;
    long iEntryComponent = 0;
    // Jump state of GoToPlbLine and the requests handed to it.
    bool bGotoMode = false;
    bool bJumpFromList = false;   // jump to the entry's own line
    bool bCommentMode = false;    // collect (Chr(2)) or replace the comment block
    QString sCommentText;
    long nCommentLines = 0;
    long iCompQuery = 0;          // -1: only report the entry's component here
    bool bGoFromEntry = false;    // cmGo_Click takes the module from the entry
    bool bRestoringView = false;  // a stored view is shown; scope handlers stay idle
    int iSelLine = 1;
    int iEntryViewLine = 0;
    int iPendingViewLine = 0;
    // Each list pair's scope options and code-view line while the other is shown.
    bool bPairProj1 = true;
    bool bPairProj2 = true;
    bool bPairCurMod1 = false;
    bool bPairCurMod2 = false;
    int iPairLine1 = 0;
    int iPairLine2 = 0;
    DeclarationIndex declarations;
    // The project each list pair was filled from; filled false before its first fill.
    struct PairProject {
        QPointer<vbide::VBProject> project;
        bool filled = false;
    };
    std::array<PairProject, 2> pairProjects;
    // The project whose components the map window was given; it goes when that project goes.
    QPointer<vbide::VBProject> mapProject;
    // The modules the code view shows; their changes show it again.
    CodeViewWatch codeWatch{[this] { refreshShownCode(); }};
    // Keeps an Escape meant for the code search from hiding the window.
    SearchEscape searchEscape;

    // Controls, in creation order (containers before what they hold).
    forms::Toolbar tlbr{this, QStringLiteral("tlbr")};
    forms::ImageList imgl{this, QStringLiteral("imgl")};
    forms::Frame Frame1{this, QStringLiteral("Frame1")};
    forms::Frame Frame2{this, QStringLiteral("Frame2")};
    forms::Frame Frame3{this, QStringLiteral("Frame3")};
    forms::Frame Frame4{this, QStringLiteral("Frame4")};
    forms::Frame Frame5{this, QStringLiteral("Frame5")};
    forms::Frame Frame6{this, QStringLiteral("Frame6")};
    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::ComboBox lbxComp1{this, QStringLiteral("lbxComp1")};
    forms::ComboBox lbxComp2{this, QStringLiteral("lbxComp2")};
    forms::TextBox txtFind{this, QStringLiteral("txtFind")};
    controls::TvButton axAllComp{this, QStringLiteral("axAllComp")};
    controls::TvButton axForms{this, QStringLiteral("axForms")};
    controls::TvButton axControls{this, QStringLiteral("axControls")};
    controls::TvButton axClasses{this, QStringLiteral("axClasses")};
    controls::TvButton axModules{this, QStringLiteral("axModules")};
    controls::TvButton axLastComp{this, QStringLiteral("axLastComp")};
    forms::Label Label2{this, QStringLiteral("Label2")};
    forms::ListBox lbxProc1{this, QStringLiteral("lbxProc1")};
    forms::ListBox lbxProc2{this, QStringLiteral("lbxProc2")};
    forms::TextBox txtFproc{this, QStringLiteral("txtFproc")};
    forms::OptionButton optProcAll{this, QStringLiteral("optProcAll")};
    forms::OptionButton optProcSub{this, QStringLiteral("optProcSub")};
    forms::OptionButton optProcFunc{this, QStringLiteral("optProcFunc")};
    forms::OptionButton optProcProp{this, QStringLiteral("optProcProp")};
    forms::OptionButton optProcEvent{this, QStringLiteral("optProcEvent")};
    forms::OptionButton optAllProc{this, QStringLiteral("optAllProc")};
    forms::OptionButton optProcPubl{this, QStringLiteral("optProcPubl")};
    forms::OptionButton optProcPriv{this, QStringLiteral("optProcPriv")};
    forms::OptionButton optProcStat{this, QStringLiteral("optProcStat")};
    forms::OptionButton optProj{this, QStringLiteral("optProj")};
    forms::OptionButton optCurMod{this, QStringLiteral("optCurMod")};
    forms::OptionButton optSelMod{this, QStringLiteral("optSelMod")};
    forms::OptionButton optFirst{this, QStringLiteral("optFirst")};
    forms::OptionButton optSecond{this, QStringLiteral("optSecond")};
    controls::TvButton cmdPrev{this, QStringLiteral("cmdPrev")};
    controls::TvButton cmdNext{this, QStringLiteral("cmdNext")};
    forms::Label Label3{this, QStringLiteral("Label3")};
    forms::Label lblSub{this, QStringLiteral("lblSub")};
    forms::Label Label5{this, QStringLiteral("Label5")};
    controls::TvButton cmGo{this, QStringLiteral("cmGo")};
    controls::TvButton cmdColor{this, QStringLiteral("cmdColor")};
    forms::CommandButton cmdMore{this, QStringLiteral("cmdMore")};
    forms::TextBox txtClip{this, QStringLiteral("txtClip")};
    forms::ComboBox cmbSearch{this, QStringLiteral("cmbSearch")};
    controls::TvButton cbSearch{this, QStringLiteral("cbSearch")};
    forms::OptionButton optFndSel{this, QStringLiteral("optFndSel")};
    forms::OptionButton optFndCur{this, QStringLiteral("optFndCur")};
    forms::OptionButton optFndAll{this, QStringLiteral("optFndAll")};
    forms::OptionButton optGroup{this, QStringLiteral("optGroup")};
    forms::CheckBox chkWhole{this, QStringLiteral("chkWhole")};
    forms::CheckBox chkComnt{this, QStringLiteral("chkComnt")};
    forms::CheckBox chkSub{this, QStringLiteral("chkSub")};
    forms::ListBox lstSave{this, QStringLiteral("lstSave")};
    // Last, so that the enlarged code view lies over the controls it covers.
    controls::ucListBox txtCode{this, QStringLiteral("txtCode")};
    forms::Menu mnuPLB{this, QStringLiteral("mnuPLB")};
    forms::Menu mnuSearch{this, QStringLiteral("mnuSearch"), mnuPLB};
    forms::Menu mnuSearchMod{this, QStringLiteral("mnuSearchMod"), mnuPLB};
    forms::Menu mnuGoDesign{this, QStringLiteral("mnuGoDesign"), mnuPLB};
    forms::Menu mnuComnt{this, QStringLiteral("mnuComnt"), mnuPLB};
    forms::Menu mnuCop{this, QStringLiteral("mnuCop"), mnuPLB};
    forms::Menu mnuCopy{this, QStringLiteral("mnuCopy"), mnuCop};
    forms::Menu mnuCopyAdd{this, QStringLiteral("mnuCopyAdd"), mnuCop};
    forms::Menu mnuCopyPLB{this, QStringLiteral("mnuCopyPLB"), mnuCop};
    forms::Menu mnuIDE{this, QStringLiteral("mnuIDE")};
    forms::Menu mnuExec{this, QStringLiteral("mnuExec"), mnuIDE};
    forms::Menu mnuIDECurrent{this, QStringLiteral("mnuIDECurrent"), mnuIDE};
    forms::Menu mnuIDEPrev{this, QStringLiteral("mnuIDEPrev"), mnuIDE};
    forms::Menu mnuIDESearch{this, QStringLiteral("mnuIDESearch"), mnuIDE};
    forms::Menu mnuIDEDeclare{this, QStringLiteral("mnuIDEDeclare"), mnuIDE};
    forms::Menu mnuIDETitle{this, QStringLiteral("mnuIDETitle"), mnuIDE};

    // The minimum outer size and the width beyond which the layout stops growing.
    static constexpr double MinWidth = 10530;
    static constexpr double MinHeight = 8400;
    static constexpr double MaxLayoutWidth = 12300;

protected:
    void build() override;

private:
    void designControls();
    void designOptions();
    void designImageButtons();
    void designTabOrder();
    void designToolbar();
    void designMenus();
    void addDropDownItems();
    void resetOtherParts();
    void resetPairScopes();
    void forgetProjects();
    // The shown pair's lists are now of project.
    void setListProject(vbide::VBProject *project);
    void emptyPair(int pair);
    void resetStack();
    void showListedProjectInTitle();
    void refillAfterRemoval();
    bool shownPairEmptied() const;
    void keepMinimumSize();
    void connectLists();
    void connectOptions();
    void connectCodeView();
    void connectSearch();
    void connectStack();
    // Search (frmaddin_search.cpp, frmaddin_designersearch.cpp).
    void runSearch(const QString &selected, bool takeSelected);
    QString searchTarget(const QString &selected, bool takeSelected) const;
    void searchProjects(const QString &target, SearchHits &hits, workshop::RunPump &pump);
    void listHits(std::shared_ptr<SearchHits> hits);
    // For the selected entry (entry is its text) when it is a search hit (then
    // isHit): component N of the project its module came from, or of an open
    // project of that name once that was closed; nullptr when there is none.
    vbide::VBComponent *hitComponent(const QString &entry, long position, bool &isHit) const;
    void showSearchResult(const QString &before, long beforeData);
    int searchDesigners(const QString &text);
    void addDesignerHit(const QString &component, const QString &line, int &hits, bool &moduleShown);
    bool searchControls(vbide::VBComponent &component, const QString &text, int &hits, EventPump &pump);
    bool searchComponentProperties(vbide::VBComponent &component, const QString &text, int &hits,
                                   EventPump &pump);
    // Result stack (frmaddin_stack.cpp).
    void pushShownView();
    void removeNewestBlock();
    void removeOldestBlock();
    void appendViewLines(bool codeView);
    void pushLiveView();
    int headerLine(int ordinal) const;
    bool restoreBlock(int header);
    void showRestoredView(bool codeView);
    void copyBlockEntries(int header, bool toCodeView);
    bool selectStackedName(const QString &name);
    void listComponents(const QString &filter, QString &globals);
    void refillKind(int kind, controls::TvButton &button);
    void showNarrowing(const QString &filter);
    void showComponentsLabel();
    void showComponent(long position);
    void showCurrentModuleScope();
    bool listCurrentModule();
    void showRawText(const QString &text);
    static void appendGlobals(QString &globals, vbide::CodeModule &module);
    bool showSelectedEntry();
    // Refresh after a change elsewhere (frmaddin_refresh.cpp).
    std::vector<vbide::CodeModule *> shownModules();
    void watchShownCode();
    void refreshShownCode();
    int viewLineOf(const vbide::CodeModule *module, long moduleLine);
    QString projectGlobalsText() const;
    std::vector<vbide::CodeModule *> standardModules() const;
    bool showProcedureWindow(vbide::CodeModule &module, long &line, int entry);
    void showLineWindow(vbide::CodeModule &module, long line);
    long convertBookmarkEntry(int entry);
    // Component N of the project the entry names, else of the active project;
    // nullptr when the project it names is not open.
    vbide::VBComponent *entryComponent(const QString &entry, long position) const;
    // The open project a remembered key (vbide::projectKey) names; nullptr when
    // none is open.
    vbide::VBProject *openProject(const QString &key) const;
    vbide::VBProject *titledProject(const QString &entry) const;
    // The project an entry's tail names when it is not open; "" otherwise.
    QString closedEntryProject(const QString &entry) const;
    // Code points (frmaddin_codepoints.cpp, frmaddin_jump.cpp).
    void connectCodePoints();
    QString pointProjectTail(const QString &point, const QString &entry) const;
    void refreshHistoryMenu();
    // The name that tells the project a key names apart where another open
    // project bears its name; "" where none does or it is not open.
    QString clashingProjectName(const QString &key) const;
    bool jumpTarget(int k, int &d, vbide::CodeModule *&module, long &entryLine);
    bool globalsJumpTarget(int k, int &d, vbide::CodeModule *&module);
    void collectComment(vbide::CodeModule &module, long line);
    void replaceComment(vbide::CodeModule &module, long line);
    void moveCodePane(vbide::CodeModule &module, long line);
    void listBookmarks();
    QString shownBookmark(const QString &entry) const;
    void showDesignerOf(const QString &name);
    // The selected entry's component position (the combo's for an entry
    // without a tail); 0 when there is none.
    long selectedEntryPosition() const;
    // Project Globals view: the title line at or above view line k (0: none)
    // and the standard module it names (its position, 0: none).
    int globalsTitleAbove(int k);
    long globalsModulePosition(int title);
    bool showsProjectGlobalsDeclarations() const;
    // Pairs (frmaddin_pairs.cpp).
    void connectListPairs();
    void showPair(bool second);
    // List menu (frmaddin_listmenu.cpp).
    void designListMenu();
    void connectListMenu();
    void showListMenu(std::optional<QPointF> at);
    QString selectedEntryText() const;
    void putOnClipboard(const QString &text);
    void showClipboard();
    // Go to declaration (frmaddin_declaration.cpp).
    // Where the code view's lines stand in a module: module line = view line
    // + shift, for the view lines first to last.
    struct ShownBlock {
        vbide::CodeModule *module = nullptr;
        long position = 0;
        long shift = 0;
        int first = 1;
        int last = 0;
    };
    long goProcComponent(const GoProcWord &word);
    long objectComponent(const QString &object);
    int findListedEntry(const GoProcWord &word, long component) const;
    bool findInModules(const GoProcWord &word, long component);
    bool findInModule(const GoProcWord &word, long position, bool publicOnly);
    int listedEntryOf(long position, vbide::CodeModule &module, int line) const;
    void showFoundEntry(int index);
    // Toolbar commands (frmaddin_commands.cpp, frmaddin_wizards.cpp,
    // frmaddin_actions.cpp, frmaddin_clone.cpp, frmaddin_handoffs.cpp).
    void connectToolbar();
    void setDefaultHandOffs();
    // False when the user kept the workshop open.
    bool closeWorkshop();
    void setButtonsEnabled(std::initializer_list<int> buttons, bool enabled);
    bool runButtonCommand(const QString &tag);
    void refreshCommand();
    void listWholeProject();
    void exitCommand();
    void notesCommand();
    void declareCommand(bool fromToolbar);
    void cloneCommand();
    void focusIde();
    bool entryBelongsToShown(int p) const;
    void showHistoryEntry(int p);
    void historyForward(bool last);
    void historyBack(bool first);
    void favouritesMenuCommand(int i);
    void historyMenuCommand(int i);
    void takeWizardResult(const QString &result);
    QString actionComponentName(int code);
    QString paneModuleName() const;
    QString mapComponentName(const QString &s) const;
    vbide::VBComponent *actionComponent(const QString &s, bool designersOnly) const;
    void copyOrPaste(int code, const QString &s);
    void showMap(const QString &s);
    void cloneComponent(vbide::VBComponent &c, const QString &s);
    std::unique_ptr<workshop::frmLib> m_workshop;
    std::unique_ptr<HeldWindow> m_workshopHeld;
    // Write-back (frmaddin_writeback.cpp); GoProc and UpdateString wired here.
    void connectLineEvents();
    bool skipsReindenting(int viewLine);
    bool shownBlockAt(int viewLine, ShownBlock &block);
    // As shownBlockAt, leaving goto mode alone.
    bool mapShownBlock(int viewLine, ShownBlock &block);
    long locateShownLine(const ShownBlock &block, int viewLine);
};

} // namespace navigator
