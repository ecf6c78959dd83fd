// The code search: the search combo with its history, the scope options, and
// the hits of every searched module listed as a " Result" view.
//
// The hits are gathered first and listed at once, sorted once. The search lets
// the window repaint as it goes, with the busy pointer; Escape stops it, and
// what was found by then is listed.
#include "fixedtexts.h"
#include "frmaddin.h"
#include "plbentry.h"
#include "searchhits.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/projectnames.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>
#include <workshop/runpump.h>


namespace navigator {

using vb::FlagGuard;

namespace {

const QString ProjectTitle = QStringLiteral("Project Title");
const QString TitleMarker = QStringLiteral("''");
constexpr int HistorySize = 8;


// The first of the header keywords found at all must open the line or follow a blank.
bool isHeaderHit(const QString &line)
{
    const QString upper = vb::UCase(line);
    for (const char *keyword : {"SUB ", "FUNCTION ", "PROPERTY ", "EVENT "}) {
        const qsizetype p = upper.indexOf(QLatin1String(keyword));
        if (p >= 0)
            return p == 0 || upper[p - 1] == u' ';
    }
    return false;
}

// A title line carries "''" after its code: not a comment line opening with
// the marker, nor a string literal ending in it.
bool isTitleLine(const QString &line)
{
    const QString t = vb::Trim(line);
    const qsizetype p = t.indexOf(TitleMarker);
    if (p <= 0)
        return false;
    const bool quoteFollows = t.mid(p + 2, 1) == QStringLiteral("\"");
    return !(quoteFollows && t.indexOf(TitleMarker, p + 2) < 0);
}

bool hasWildcard(const QString &text)
{
    for (QChar c : text)
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            return true;
    return false;
}

bool isWordDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral("+=,:.() &`/\\*;<>?-!~|%^?");
    return delimiters.contains(c);
}

// The module of the IDE's active code pane, or "".
QString activePaneModule(vbide::VBE *vbe)
{
    vbide::CodePane *pane = vbe ? vbe->ActiveCodePane() : nullptr;
    vbide::CodeModule *module = pane ? pane->CodeModule() : nullptr;
    return module ? module->Name() : QString();
}

} // namespace

void frmAddIn::connectSearch()
{
    cbSearch.onClick = [this] { cbSearch_Click(); };
    cmbSearch.onClick = [this] { cmbSearch_Click(); };
    cmbSearch.onKeyDown = [this](int &k, int shift) { cmbSearch_KeyDown(k, shift); };
    cmbSearch.onKeyPress = [this](int &k) { cmbSearch_KeyPress(k); };
    txtCode.onSearch = [this](const QString &wrd) { txtCode_Search(wrd); };
}

// Refills the search combo with its fixed first entry and the word at the
// IDE's caret, and clears the search state and the pending paste source.
void frmAddIn::ResetSearch()
{
    bSkipOptionClick = false;
    bGotoMode = false;
    sCopyRecord.clear();
    cmbSearch.Clear();
    cmbSearch.AddItem(ProjectTitle);
    cmbSearch.setListIndex(0);
    cmbSearch.setText(GetWordAtCursor());
    bSearchingDesigners = false;
}

// The selected module for the "Selected Module" scope. False when the search
// must not run (the message has been shown).
static bool takeSelectedModule(frmAddIn &f, QString &selected)
{
    selected = f.lbxComp->Text();
    bool unavailable = selected == ProjectGlobals;
    if (selected.contains(ResultView)) {
        const int entry = f.lbxProc->ListIndex();
        selected = entry >= 0 ? f.lbxProc->List(entry) : QString();
        const qsizetype colon = selected.indexOf(u':');
        unavailable = colon == 0;
        if (colon > 0)
            selected.truncate(colon);
    }
    if (unavailable && f.iSearchRequest == 0) {
        vb::MsgBox(QStringLiteral("Selected CodeModule is not available"));
        return false;
    }
    // With a request from the code view the Project Globals view names no
    // module; the request's own rule picks the module then.
    if (unavailable)
        selected.clear();
    return true;
}

// Keeps the search text in the history: newest at index 1, at most eight
// entries with "Project Title" first; texts under two characters are not kept.
static void rememberSearchText(forms::ComboBox &combo, const QString &text)
{
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == text)
            return combo.setText(text);
    if (text.size() >= 2) {
        if (combo.ListCount() >= HistorySize)
            combo.RemoveItem(combo.ListCount() - 1);
        combo.AddItem(combo.List(combo.ListCount() - 1));
        for (int i = combo.ListCount() - 2; i >= 2; --i)
            combo.setList(i, combo.List(i - 1));
        combo.setList(1, text);
    }
    combo.setText(text);
}

void frmAddIn::cbSearch_Click()
{
    if (!lbxComp || !lbxProc)
        return;
    bSkipOptionClick = false;
    FlagGuard restoring(bRestoringView);
    QString selected;
    bool takeSelected = (optFndSel.Value() || iSearchRequest == 3) && iSearchRequest != 2;
    if (takeSelected) {
        if (!takeSelectedModule(*this, selected))
            return;
        takeSelected = !selected.isEmpty();
    }
    const QString text = cmbSearch.Text();
    if (text.isEmpty()) {
        vb::MsgBox(QStringLiteral("You must enter String or choose Project Title\r\nfrom the ComboBox"));
        return;
    }
    rememberSearchText(cmbSearch, text);
    optCurMod.setValue(false);
    ResetHistoryNav();
    vb::ClearOnExit listingEnds(bListing);
    bListing = true;
    bGotoMode = false;
    try {
        pushShownView();
    } catch (const std::exception &) {
        return;
    }
    stack.bResultView = true;
    runSearch(takeSelected ? selected : QString(), takeSelected);
}

// Lists the hits as the " Result" view; without hits the view before comes back.
void frmAddIn::runSearch(const QString &selected, bool takeSelected)
{
    workshop::RunPump pump;
    SearchEscape::Run escapes(searchEscape, window(), [&pump] { pump.requestStop(); });
    QString before;
    long beforeData = 0;
    try {
        before = lbxComp->Text();
        beforeData = lbxComp->ListIndex() >= 0 ? lbxComp->ItemData(lbxComp->ListIndex()) : 0;
        lbxComp->Clear();
        lbxProc->Clear();
        txtCode.Clear();
        stack.iLiveSel = 0;
        lbxComp->AddItem(ResultView);
        lbxComp->setItemData(lbxComp->NewIndex(), 0);
    } catch (const std::exception &) {
    }
    vb::Screen::setMousePointer(vb::vbHourglass);
    setEnabled(false);
    // The run lasts until the hits are shown: a window closed meanwhile closes
    // after that, not while the view is being filled.
    workshop::RunPump::Session run(pump, {});
    // Input that came while the hits were listed and shown came during the
    // search too: an Escape then never reaches the list (which would hide the
    // window). Runs before the run ends, on every way out.
    struct LastRound {
        workshop::RunPump &pump;
        ~LastRound() { pump.lastRound(); }
    } lastRound{pump};
    auto hits = std::make_shared<SearchHits>();
    try {
        if (optGroup.Value() && VBInstance && VBInstance->VBProjects().Count() < 2)
            optFndAll.setValue(true);
        searchProjects(searchTarget(selected, takeSelected), *hits, pump);
    } catch (const std::exception &) {
        listHits(std::move(hits));
        vb::Screen::setMousePointer(vb::vbDefault);
        setEnabled(true);
        return;
    }
    listHits(std::move(hits));
    chkSub.setValue(forms::vbUnchecked);
    setEnabled(true);
    vb::Screen::setMousePointer(vb::vbDefault);
    lbxComp->setListIndex(0);
    bListing = false;
    // Showing the first hit lets events run: an Escape queued meanwhile is the search's.
    pump.lastRound();
    pump.keepingInput([&] { showSearchResult(before, beforeData); });
}

// The hits found, also by a search stopped or failed on the way, go into the
// list at once.
void frmAddIn::listHits(std::shared_ptr<SearchHits> hits)
{
    hits->finish();
    try {
        lbxProc->AddRows(std::move(hits));
    } catch (const std::exception &) {
    }
}

vbide::VBComponent *frmAddIn::hitComponent(const QString &entry, long position, bool &isHit) const
{
    isHit = false;
    const int selected = lbxProc ? lbxProc->ListIndex() : -1;
    int row = 0;
    const auto *hits = selected >= 0 ? dynamic_cast<const SearchHits *>(lbxProc->SharedRows(selected, &row)) : nullptr;
    if (!hits || !VBInstance || lbxProc->List(selected) != entry)
        return nullptr;
    isHit = true;
    try {
        vbide::VBProject *project = hits->project(row);
        if (!project)
            project = vbide::projectOfKey(VBInstance->VBProjects(), hits->projectKey(row));
        return project ? project->VBComponents().Item(int(position)) : nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The module to search; empty for every module.
QString frmAddIn::searchTarget(const QString &selected, bool takeSelected) const
{
    QString target;
    if (!optFndAll.Value() && iSearchRequest == 0)
        target = activePaneModule(VBInstance);
    if (optGroup.Value() && iSearchRequest == 0)
        target.clear();
    if (iSearchRequest == 3)
        target = activePaneModule(VBInstance);
    if (takeSelected)
        target = selected;
    return target;
}

void frmAddIn::searchProjects(const QString &target, SearchHits &hits, workshop::RunPump &pump)
{
    if (!VBInstance)
        vb::raiseError(91);
    // Another project of the active one's name is another project.
    const vbide::VBProject *active = &VBInstance->activeProject();
    vbide::VBProjects &projects = VBInstance->VBProjects();
    for (int p = 1; p <= projects.Count(); ++p) {
        vbide::VBProject *project = projects.Item(p);
        if (project != active && !optGroup.Value())
            continue;
        sSearchProject = vbide::distinctProjectName(projects, *project);
        vbide::VBComponents &components = project->VBComponents();
        for (int position = 1; position <= components.Count(); ++position) {
            pump.round();
            if (pump.stopRequested())
                return;
            vbide::VBComponent *component = components.Item(position);
            vbide::CodeModule *module = component->CodeModule();
            if (component->Type() == vbide::ComponentType::RelatedDocument || !module)
                continue;
            QString title = module->Name();
            if (!target.isEmpty() && title != target)
                continue;
            iEntryComponent = position;
            hits.beginModule(position, project);
            SearchInModule(*module, title, hits, pump);
        }
    }
}

void frmAddIn::showSearchResult(const QString &before, long beforeData)
{
    if (lbxProc->ListCount() > 0) {
        optCurMod.setValue(false);
        optProj.setValue(false);
        lbxProc->setListIndex(0);
        lbxProc->SetFocus();
        return;
    }
    FlagGuard listing(bListing);
    lbxComp->Clear();
    lbxComp->AddItem(before);
    lbxComp->setItemData(lbxComp->NewIndex(), beforeData);
    lbxComp->setListIndex(0);
}

void frmAddIn::SearchInModule(vbide::CodeModule &module, QString &title, SearchHits &hits,
                              workshop::RunPump &pump)
{
    try {
        QString text = vb::UCase(cmbSearch.Text());
        const bool titleSearch = text.startsWith(QStringLiteral("PROJECT TITLE"));
        if (titleSearch)
            text = TitleMarker;
        const int last = module.CountOfLines();
        if (last < 2)
            return;
        const bool whole = chkWhole.Value() == forms::vbChecked && !titleSearch;
        // A text without wildcards matches the same as a pattern or literally.
        const bool pattern = whole && hasWildcard(text);
        const bool comments = chkComnt.Value() == forms::vbChecked;
        const bool subsOnly = chkSub.Value() == forms::vbChecked && !titleSearch;
        const bool group = optGroup.Value();
        long counter = 0;
        for (int start = 1; start <= last && !pump.stopRequested(); pump.round()) {
            int line = start, column = 1, endLine = -1, endColumn = -1;
            if (!module.Find(text, line, column, endLine, endColumn, whole, false, pattern) || line < start)
                break;
            start = line + 1;
            const QString code = module.Lines(line, 1);
            if (!comments && vb::LTrim(code).startsWith(u'\''))
                continue;
            if (subsOnly && !isHeaderHit(code))
                continue;
            if (++counter == 1 && group && !title.isEmpty() && !sSearchProject.isEmpty())
                title = u'_' + sSearchProject + u'.' + title;
            if (titleSearch && !isTitleLine(code))
                continue;
            if (!hits.add(title, counter, line, code))
                pump.requestStop();
        }
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
    }
}

QString frmAddIn::GetWordAtCursor() const
{
    try {
        vbide::CodePane *pane = VBInstance ? VBInstance->ActiveCodePane() : nullptr;
        if (!pane || !pane->CodeModule())
            return {};
        int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        const QString line = pane->CodeModule()->Lines(startLine, 1);
        if (startColumn > line.size() || line.size() < 2 || startColumn < 1)
            return {};
        if (startLine == endLine && endColumn > startColumn)
            return line.mid(startColumn - 1, endColumn - startColumn);
        qsizetype from = startColumn - 1;
        while (from >= 0 && !isWordDelimiter(line[from]))
            --from;
        qsizetype to = from + 1;
        while (to < line.size() && !isWordDelimiter(line[to]))
            ++to;
        return line.mid(from + 1, to - from - 1);
    } catch (const std::exception &) {
        return {};
    }
}

void frmAddIn::cmbSearch_Click()
{
    if (cmbSearch.ListIndex() == 0)
        optFndAll.setValue(true);
}

// Alt+F10 is the info screen's key; the info screen comes with the toolbar's windows.
void frmAddIn::cmbSearch_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == 121 && (Shift & 4)) {
        KeyCode = 0;
        handOffs.showInfoPage();
    }
}

void frmAddIn::cmbSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        cbSearch_Click();
    } else if (KeyAscii == 27) {
        try {
            Hide();
            if (VBInstance && VBInstance->ActiveWindow())
                VBInstance->ActiveWindow()->SetFocus();
        } catch (const std::exception &) {
        }
    }
}

// A search request from the code view: a leading Chr(2) searches the whole
// project, Chr(3) the selected module, once; other words only refresh the clip box.
void frmAddIn::txtCode_Search(const QString &wrd)
{
    cmbSearch.setText(wrd);
    try {
        const QChar first = wrd.isEmpty() ? QChar() : wrd[0];
        if (first == QChar(2) || first == QChar(3)) {
            cmbSearch.setText(wrd.mid(1));
            iSearchRequest = first == QChar(2) ? 2 : 3;
            struct ResetRequest {
                int &request;
                ~ResetRequest() { request = 0; }
            } reset{iSearchRequest};
            cbSearch_Click();
        } else {
            txtCode_ClipBook();
        }
    } catch (const std::exception &) {
    }
}

} // namespace navigator
