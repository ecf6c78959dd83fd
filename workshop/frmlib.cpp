// frmLib: layout, opening, the engine it owns and the library tree.
#include <workshop/frmlib.h>

#include <algorithm>

#include <workshop/debugger.h>
#include <workshop/runpump.h>
#include <workshop/treefolds.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <addin/sharedstate.h>
#include <controls/codeview.h>
#include <controls/markup.h>
#include <forms/screen.h>
#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <script/scripteditor.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <win/shell.h>

namespace workshop {

std::unique_ptr<script::ScriptEditor> makeScriptEditor(frmLib &window); // frmlib_scripteditor.cpp

namespace {

constexpr double MinimumInner = 2000;
constexpr double BottomMargin = 90;     // under the code view, as designed
constexpr double CloseFromRight = 1530; // Close's left edge from the right edge
// The edit buttons' strip (the picture behind them) as designed, and the gap it keeps.
constexpr double EditStripLeft = 5535;
constexpr double EditStripRight = 5535 + 3705;
constexpr double EditStripGap = 60;

struct PictureButton {
    forms::CommandButton &button;
    double left;
    const char *caption;
    const char *tip;
};

// On a window too narrow for the design the edit buttons move left, as far as the
// search box, so that Close covers none of them.
void placeEditStrip(frmLib &lib, double closeLeft)
{
    const double room = EditStripLeft - (lib.txtSearch.Left() + lib.txtSearch.Width()) - EditStripGap;
    const double shift = std::clamp(EditStripRight + EditStripGap - closeLeft, 0.0, std::max(0.0, room));
    lib.Image1.setLeft(EditStripLeft - shift);
    double left = 5670 - shift;
    for (forms::Control *button : std::initializer_list<forms::Control *>{&lib.cmdgRun, &lib.cmdgSave, &lib.cmdHelp, &lib.cmdView, &lib.cmdFont, &lib.cmdFunc}) {
        button->setLeft(left);
        left += 600;
    }
}

} // namespace

frmLib::frmLib() : Form(QStringLiteral("frmLib")),
    m_pump(std::make_unique<RunPump>()),
    m_library(std::make_unique<WizardLibrary>(vb::App::Path())),
    m_engine(std::make_unique<script::Engine>())
{
    connectEngineToLibrary(m_engine->hooks(), *m_library, m_pump.get());
    m_engine->hooks().pumpEvents = [this] { m_pump->round(); };
    m_scriptEditor = makeScriptEditor(*this);
    m_engine->hooks().editor = m_scriptEditor.get();
    m_engine->hooks().showDebugger = [](script::Engine &engine, const QString &statement) {
        ShowDebugger(engine, statement, showDebugWindow);
    };
    m_library->setProjectFileName([this] {
        if (!m_vbInst)
            vb::raiseError(91);
        return m_vbInst->activeProject().FileName();
    });
    RunnerHooks hooks;
    hooks.showOutput = [this](const QString &output, bool focus) { showOutput(output, focus); };
    hooks.editScript = [this](const QString &path, const QString &text) { editFromRunner(path, text); };
    hooks.focusEditor = [this] { txtEdit.SetFocus(); };
    hooks.pump = m_pump.get();
    hooks.stopControl = [this](const QWidget *w) { return cmdCancel.ownsWidget(w); };
    m_runner = std::make_unique<WizardRunner>(*m_engine, *m_library, hooks);
    openLink = [](const QString &target) { win::shellOpen(target); };
}

frmLib::~frmLib() = default;

void frmLib::build()
{
    setCaption(QStringLiteral("Ruzuzi Didaze Workshop"));
    Move(0, 0, 10965 + 120, 7770 + 405);
    setKeyPreview(true);
    buildControls();
    connectEvents();
}

void frmLib::buildControls()
{
    ucTit.Move(150, 405, 10665, 4560);
    ucCode.Move(135, 5040, 10665, 2640);
    txtEdit.setMultiLine(true);
    txtEdit.setScrollBars(3);
    txtEdit.setFontName(QStringLiteral("Arial"));
    txtEdit.setVisible(false);
    txtSearch.Move(1155, 45, 2715, 300);
    txtSearch.setFontName(QStringLiteral("Arial"));
    txtSearch.setToolTipText(QStringLiteral("Type substring and press Enter for searching"));
    Label1.Move(210, 60, 900, 255);
    Label1.setCaption(QStringLiteral("Search:"));
    lstFind.setVisible(false);
    lstSort.setVisible(false);
    lstSort.setSorted(true);
    cmdTitle.Move(4305, 45, 1410, 300);
    cmdTitle.setPropertyBag(controls::TvButton::designBag({QStringLiteral("  Refresh"), {}, {}, 0}));
    cmdCancel.Move(9435, 45, 1410, 300);
    cmdCancel.setPropertyBag(controls::TvButton::designBag({QStringLiteral("   Close"), {}, {}, 0}));
    const PictureButton buttons[] = {
        {cmdgRun, 5670, "Run", "Run Script"},
        {cmdgSave, 6270, "Save", "Save Script"},
        {cmdHelp, 6870, "?", "Ruzuzi Didaze Quick help"},
        {cmdView, 7470, "Col", "Show code with Colors"},
        {cmdFont, 8070, "Aa", "Switch editor font"},
        {cmdFunc, 8670, "Wiz", "List of ZU ZEZ Wizards"},
    };
    for (const PictureButton &b : buttons) {
        b.button.Move(b.left, 45, 495, 300);
        b.button.setCaption(QString::fromLatin1(b.caption));
        b.button.setToolTipText(QString::fromLatin1(b.tip));
        b.button.setVisible(false);
    }
    // The picture strip lies behind the edit buttons it frames, as a
    // lightweight control lies behind windowed ones: clicks reach the buttons.
    Image1.Move(5535, 15, 3705, 360);
    Image1.setVisible(false);
    Image1.ZOrder(1);
}

void frmLib::connectEvents()
{
    ucTit.onDblClick = [this] { ucTit_DblClick(); };
    ucCode.onDblClick = [this] { ucCode_DblClick(); };
    ucTit.onQuickReminder = [this](int &code) { ucTit_QuickReminder(code); };
    cmdTitle.onClick = [this] { cmdTitle_Click(); };
    cmdgRun.onClick = [this] { cmdTitle_Click(); };
    cmdgSave.onClick = [this] { cmdgSave_Click(); };
    cmdView.onClick = [this] { cmdView_Click(); };
    cmdFont.onClick = [this] { cmdFont_Click(); };
    cmdFunc.onClick = [this] { cmdFunc_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    txtEdit.onChange = [this] { bModified = true; };
    txtSearch.onKeyPress = [this](int &k) { txtSearch_KeyPress(k); };
    lstFind.onDblClick = [this] { chooseEditorHit(); };
    lstFind.onKeyPress = [this](int &k) { lstFind_KeyPress(k); };
    lstFind.onLostFocus = [this] { lstFind.setVisible(false); };
    lstFind.onMouseUp = [this](int Button, int, double, double) {
        if (Button == 2)
            lstFind.setVisible(false);
    };
    cmdHelp.onClick = [this] { cmdHelp_Click(); };
    // Escape hides the window: the navigator may start wizards again.
    ucTit.onEscapeClicked = [this] { iBone = 0; };
    ucCode.onEscapeClicked = [this] { iBone = 0; };
    const auto pointerBack = [this](int, int, double, double) { setMousePointer(0); };
    txtEdit.onMouseMove = pointerBack;
    ucCode.onMouseMove = pointerBack;
    ucTit.onMouseMove = pointerBack;
}

// The panes follow the window's size: they keep their margins to the right
// and bottom edges, the upper pane its height (the splitter's), and Close
// stays at the right.
void frmLib::Form_Resize()
{
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    if (width < MinimumInner || height < MinimumInner)
        return; // minimised, or too small to lay out
    ucTit.setWidth(width - 2 * ucTit.Left());
    ucCode.Move(ucCode.Left(), ucCode.Top(), width - 300, codeViewHeightBelow(ucCode.Top()));
    const bool coversBoth = inEditMode() && !ucCode.Visible();
    txtEdit.Move(txtEdit.Left(), txtEdit.Top(), ucTit.Width(),
                 coversBoth ? ucTit.Height() + ucCode.Height() : txtEdit.Height());
    cmdCancel.setLeft(width - CloseFromRight);
    placeEditStrip(*this, width - CloseFromRight);
}

double frmLib::codeViewHeightBelow(double top)
{
    return std::max(300.0, ScaleHeight() - BottomMargin - top);
}

void frmLib::Form_Load()
{
    m_engine->state().sParams.clear();
}

void frmLib::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // The running script's code is on the stack: it stops, then the window closes.
    if (isRunning()) {
        Cancel = 1;
        m_closeAfterRun = true;
        StopMe();
        return;
    }
    // The window's own close box is Close: unsaved edits are asked about first.
    if (UnloadMode == forms::vbFormControlMenu && inEditMode()) {
        Cancel = 1;
        cmdCancel_Click();
        return;
    }
    iBone = 0;
    m_engine->state().sParams.clear();
}

QString frmLib::Display(vbide::VBE *vbi1)
{
    vb::ignoringErrors([&] {
        bModalEdit = false;
        sHelpTopic.clear();
        m_runner->prepareExecute();
        if (iBone < 1) {
            m_vbInst = vbi1;
            m_library->setVBInst(vbi1);
            m_runner->clearMenuText();
            sFilePath.clear();
            {
                vb::Screen::Hourglass hourglass;
                m_library->setLoaded(false);
                loadTree();
            }
            if (const QString damage = m_library->damageReport(); !damage.isEmpty())
                vb::MsgBox(damage, vb::vbExclamation);
            nEditStart = 0;
            nEditLen = 0;
            m_runner->setExitFlag(false);
            ucCode.noColor = true;
            iBone = 1;
        }
    });
    addin::bEditScript = false;
    Show(forms::vbModeless);
    return {};
}

QString frmLib::Execute(const QString &st0, vbide::VBE *vbi1)
{
    m_vbInst = vbi1;
    sHelpTopic.clear();
    const QString result = m_library->Execute(st0, vbi1, *m_runner);
    afterRun();
    if (std::exchange(m_editAfterRun, false)) {
        bModalEdit = true;
        Show(forms::vbModal);
    }
    return result;
}

void frmLib::StopMe()
{
    if (isRunning())
        m_pump->requestStop(); // the runs on the stack, a shown page too
    else
        m_engine->StopMe();
}

bool frmLib::isRunning() const
{
    return m_engine->isRunning();
}

// The tree as shown: each line's text, level and whether it is folded away.
QList<TitleEntry> frmLib::shownTree()
{
    QList<TitleEntry> shown;
    controls::CodeView *view = ucTit.view();
    for (int line = 1; view && line <= ucTit.ListCount(); ++line) {
        const int attribute = view->lineAttribute(line);
        shown.append({ucTit.List(line), controls::levelOf(attribute), controls::isHiddenAttr(attribute)});
    }
    return shown;
}

// An item is shown or edited as the file holds it now: a file another
// program wrote since the last full load is loaded again first.
void frmLib::reloadIfChangedOnDisk()
{
    if (m_library->changedOnDisk())
        reloadKeepingFolds();
}

void frmLib::reloadKeepingFolds()
{
    const TreeFolds folds = treeFoldsOf(shownTree(), ucTit.ListIndex());
    m_library->setLoaded(false);
    loadTree(&folds);
}

void frmLib::loadTree(const TreeFolds *folds)
{
    ucTit.Clear();
    ucCode.Clear();
    ucTit.bTitle = 1;
    ucCode.bTitle = 2;
    const bool fullLoad = !m_library->bLoaded();
    QList<TitleEntry> entries = m_library->LoadLibrary();
    const int current = folds ? applyTreeFolds(entries, *folds) : 1;
    for (const TitleEntry &e : entries)
        ucTit.AddTreeItem(e.text, e.level, e.hidden);
    if (folds)
        ucTit.showLine(current); // a reload: the entry where it was, the page full
    else if (entries.size() > 1)
        ucTit.SetStrPos(current);
    if (fullLoad && !m_library->loadError().isEmpty())
        vb::MsgBox(unreadableLibrary(m_library->loadError()), vb::vbExclamation);
}

void frmLib::runScript(const QString &text)
{
    m_runner->setExitFlag(false);
    m_runner->RunScript(text);
    afterRun();
}

// What the user asked for while the run went on.
void frmLib::afterRun()
{
    if (std::exchange(m_closeAfterRun, false))
        cmdCancel_Click();
}

void frmLib::showOutput(const QString &output, bool focus)
{
    ucCode.Clear();
    ucCode.setText(output);
    // A run started from the navigator has no window shown to focus.
    if (focus && Visible() && ucCode.Visible())
        ucCode.SetFocus();
}

// The runner's edit mode: a wizard file opened for editing. A window not shown
// yet is shown modally once the run has ended, and Close then unloads it.
void frmLib::editFromRunner(const QString &path, const QString &text)
{
    openEditor(text, 1, -1, path);
    if (!isLoaded() || !Visible())
        m_editAfterRun = true;
}

} // namespace workshop
