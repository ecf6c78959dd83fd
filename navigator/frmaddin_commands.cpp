// The toolbar's dispatcher and drop-down commands, the history walk and the
// IDE quick menu.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <navigator/toolbarbuttons.h>

#include <addin/sharedstate.h>
#include <forms/screen.h>
#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include <initializer_list>

namespace navigator {

using vb::ignoringErrors;

namespace {

const QString ProjectTitleEntry = QStringLiteral("Project Title");

} // namespace

void frmAddIn::connectToolbar()
{
    tlbr.onButtonClick = [this](forms::ToolbarButton &b) { tlbr_ButtonClick(b); };
    tlbr.onButtonMenuClick = [this](forms::ButtonMenu &m) { tlbr_ButtonMenuClick(m); };
    tlbr.onButtonDropDown = [this](forms::ToolbarButton &b) { tlbr_ButtonDropDown(b); };
    mnuExec.onClick = [this] { mnuExec_Click(); };
    mnuIDECurrent.onClick = [this] { mnuIDECurrent_Click(); };
    mnuIDEPrev.onClick = [this] { mnuIDEPrev_Click(); };
    mnuIDESearch.onClick = [this] { mnuIDESearch_Click(); };
    mnuIDEDeclare.onClick = [this] { mnuIDEDeclare_Click(); };
    mnuIDETitle.onClick = [this] { mnuIDETitle_Click(); };
    txtCode.onDBSearch = [this](const QString &wrd) { txtCode_DBSearch(wrd); };
}

void frmAddIn::setButtonsEnabled(std::initializer_list<int> buttons, bool enabled)
{
    ignoringErrors([&] {
        for (int b : buttons)
            tlbr.Buttons()(b).setEnabled(enabled);
    });
}

// Toolbar buttons take no focus: a line being edited in the code view is
// written before a command replaces what the view shows.
void frmAddIn::tlbr_ButtonClick(forms::ToolbarButton &Button)
{
    txtCode.commitEdit();
    history.bHistNav = false;
    const QString tag = Button.Tag();
    try {
        if (runButtonCommand(tag))
            return;
        if (tag == u"Next" || tag == u"Last")
            historyForward(tag == u"Last");
        else if (tag == u"Previous" || tag == u"First")
            historyBack(tag == u"First");
        else if (tag == u"Refresh")
            refreshCommand();
    } catch (const std::exception &) {
    }
    history.bHistNav = false;
    forms::Screen::setMousePointer(0);
}

// The commands that end at once; false for the history buttons, Refresh and
// tags of no command.
bool frmAddIn::runButtonCommand(const QString &tag)
{
    try {
        if (tag == u"Start")
            RunWizardEntry(QString());
        else if (tag == u"About")
            handOffs.showAbout();
        else if (tag == u"Map")
            RunComponentAction(5);
        else if (tag == u"Note")
            notesCommand();
        else if (tag == u"Pen")
            declareCommand(true);
        else if (tag == u"aCopy")
            RunComponentAction(3);
        else if (tag == u"aPaste")
            RunComponentAction(4);
        else if (tag == u"Actions")
            cloneCommand();
        else if (tag == u"pImmed")
            ClearImmediateWindow();
        else if (tag == u"pExit")
            exitCommand();
        else if (tag == u"Find")
            SearchInDesigners();
        else if (tag == u"CloseWnd")
            CloseOtherWindows();
        else if (tag == u"BookMarks")
            ShowBookmarks();
        else if (tag == u"Favorites")
            ToggleFavoriteLine();
        else
            return false;
    } catch (const std::exception &) {
        forms::Screen::setMousePointer(0);
    }
    return true;
}

void frmAddIn::refreshCommand()
{
    SaveCurrentCodePoint();
    listWholeProject();
}

void frmAddIn::listWholeProject()
{
    bListing = false;
    if (!optProj.Value())
        optProj.setValue(true);
    else
        optProj_Click();
}

void frmAddIn::projectsReplaced()
{
    if (!isLoaded())
        return;
    setCaption(WindowTitle);
    try {
        forgetProjects();
        listWholeProject();
    } catch (const std::exception &) {
    }
}

// "Tolvan V 1.0 ( path of the project the shown lists belong to )"; without one
// the bare title. It changes with the lists, not when another project becomes
// active: the lists keep their project until they are filled again.
void frmAddIn::showListedProjectInTitle()
{
    const vbide::VBProject *project = listProject();
    setCaption(project ? WindowTitle + QStringLiteral(" ( ") + project->FileName() + QStringLiteral(" )")
                       : WindowTitle);
}

void frmAddIn::exitCommand()
{
    if (Unload())
        bActivated = false;
}

void frmAddIn::notesCommand()
{
    bool bVis = false;
    handOffs.showNotes(VBInstance, bVis);
    if (!bVis)
        Hide();
}

// "Pen" (readFirst) and the quick menu's "Declare variable".
void frmAddIn::declareCommand(bool fromToolbar)
{
    if (fromToolbar)
        ReadCurrentPosition();
    long index = FindComponentIndex(QString());
    handOffs.declareVar(index, VBInstance);
    if (!addin::bGoNewProc)
        return;
    addin::bGoNewProc = false;
    AddBookmark();
    if (!fromToolbar)
        return;
    Hide();
    focusIde();
}

void frmAddIn::focusIde()
{
    ignoringErrors([this] {
        if (VBInstance && VBInstance->ActiveWindow())
            VBInstance->ActiveWindow()->SetFocus();
    });
}

bool frmAddIn::entryBelongsToShown(int p) const
{
    return p >= 0 && p < int(history.sHistText.size()) &&
           history.sHistText[p].contains(lblSub.Caption(), Qt::CaseSensitive);
}

void frmAddIn::showHistoryEntry(int p)
{
    history.iHistIndex = p;
    history.bHistNav = true;
    vb::DoEvents();
    lbxProc_Click();
}

void frmAddIn::historyForward(bool last)
{
    const int n = history.iHistCount;
    int p = last ? n : history.iHistIndex + 1;
    while (p < n && entryBelongsToShown(p))
        ++p;
    if (p < n) {
        setButtonsEnabled({PreviousButton, FirstButton}, true);
        showHistoryEntry(p);
        p = history.iHistIndex;
        if (history.iHistViewLine[p + 1] < 1 || p == history.iHistCount) {
            history.iHistIndex = history.iHistCount;
            setButtonsEnabled({NextButton, LastButton}, false);
        }
        history.bHistNav = false;
        return;
    }
    history.iHistIndex = n - 1;
    vb::DoEvents();
    history.bHistNav = false;
    lbxProc_Click();
    history.iHistIndex = history.iHistCount;
    setButtonsEnabled({NextButton, LastButton}, false);
}

void frmAddIn::historyBack(bool first)
{
    const int remembered = history.iHistIndex;
    if (history.iHistIndex == history.iHistCount && history.iPointViewLine == 0) {
        txtCode_Validate();
        if (history.iPointEntryLine != 0)
            history.iPointViewLine = txtCode.ListIndex();
    }
    int p = (first ? 1 : remembered) - 1;
    if (p < 0) {
        history.iHistIndex = 0;
        return;
    }
    history.iHistIndex = p;
    AddCodePoint();
    // The recording may have dropped the oldest point; the skip rule steps
    // past the point just recorded, which belongs to the shown procedure.
    while (p >= 1 && entryBelongsToShown(p))
        --p;
    showHistoryEntry(p);
    history.bHistNav = false;
    setButtonsEnabled({NextButton, LastButton}, true);
    if (p < 1)
        setButtonsEnabled({PreviousButton, FirstButton}, false);
}

void frmAddIn::tlbr_ButtonDropDown(forms::ToolbarButton &Button)
{
    if (Button.Index() == StartButton)
        RefreshTemplateMenu();
}

void frmAddIn::tlbr_ButtonMenuClick(forms::ButtonMenu &ButtonMenu)
{
    txtCode.commitEdit();
    const QString parent = ButtonMenu.Parent().Tag();
    const int i = ButtonMenu.Index();
    if (parent == u"Actions" && i == 1) {
        cloneCommand();
        return;
    }
    try {
        if (parent == u"Start")
            RunWizardEntry(ButtonMenu.Key());
        else if (parent == u"Favorites")
            favouritesMenuCommand(i);
        else if (parent == u"BookMarks") {
            if (i == 2) {
                ReadCurrentPosition();
                AddBookmark();
            } else {
                ShowBookmarks();
            }
        } else if (parent == u"Actions") {
            addin::sWizardParams.clear();
            handOffs.openWorkshop(VBInstance);
        } else {
            historyMenuCommand(i);
        }
    } catch (const std::exception &) {
        history.bHistNav = false;
    }
}

void frmAddIn::favouritesMenuCommand(int i)
{
    switch (i) {
    case 4: RunComponentAction(1); break;
    case 3: ShowFavoriteDesigners(); break;
    case 2: ToggleFavoriteLine(); break;
    default: mnuIDETitle_Click(); break;
    }
}

void frmAddIn::historyMenuCommand(int i)
{
    const int n = history.iHistCount;
    const int p = n - i;
    showHistoryEntry(p);
    setButtonsEnabled({PreviousButton, NextButton, FirstButton, LastButton}, true);
    if (p < 1)
        setButtonsEnabled({PreviousButton, FirstButton}, false);
    if (p == n - 1)
        setButtonsEnabled({NextButton, LastButton}, false);
    history.bHistNav = false;
}

void frmAddIn::mnuExec_Click() {}

void frmAddIn::mnuIDECurrent_Click()
{
    optCurMod_Click();
}

void frmAddIn::mnuIDEPrev_Click()
{
    ignoringErrors([this] { ShowBookmarks(); });
}

void frmAddIn::mnuIDESearch_Click()
{
    try {
        cmbSearch.setText(GetWordAtCursor());
        cmbSearch.SetFocus();
    } catch (const std::exception &) {
    }
}

void frmAddIn::mnuIDEDeclare_Click()
{
    try {
        declareCommand(false);
    } catch (const std::exception &) {
    }
}

void frmAddIn::mnuIDETitle_Click()
{
    cmbSearch.setText(ProjectTitleEntry);
    optFndAll.setValue(true);
    cbSearch_Click();
}

void frmAddIn::CloseOtherWindows()
{
    QString s;
    try {
        vbide::VBComponent *selected = VBInstance ? VBInstance->SelectedVBComponent() : nullptr;
        if (!selected)
            return;
        s = selected->CodeModule() ? selected->CodeModule()->Name() : selected->Name();
    } catch (const std::exception &) {
        return;
    }
    try {
        vbide::VBComponents &components = VBInstance->activeProject().VBComponents();
        for (int i = 1; i <= components.Count(); ++i) {
            vbide::VBComponent *c = components.Item(i);
            if (c->Type() == vbide::ComponentType::RelatedDocument)
                continue;
            if (s.size() > 2 && c->CodeModule() && c->CodeModule()->Name() == s)
                continue;
            ignoringErrors([c] {
                if (c->HasOpenDesigner())
                    c->DesignerWindow()->Close();
            });
        }
        // Closing removes panes from the collection: work from a snapshot.
        std::vector<vbide::CodePane *> panes;
        for (int i = 1; i <= VBInstance->CodePanes().Count(); ++i)
            panes.push_back(VBInstance->CodePanes().Item(i));
        for (vbide::CodePane *pane : panes)
            if (vbide::Window *w = pane->existingWindow(); w && w->Visible())
                if (!pane->CodeModule() || pane->CodeModule()->Name() != s)
                    w->Close();
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description());
    }
}

// Cleared directly: keystrokes could reach whatever has the focus instead.
void frmAddIn::ClearImmediateWindow()
{
    ignoringErrors([this] {
        if (vbide::Window *w = VBInstance ? VBInstance->Windows().find(QStringLiteral("Immediate")) : nullptr)
            w->Clear();
    });
}

} // namespace navigator
