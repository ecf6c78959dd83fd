// The procedure list: listing a module's headers through the kind, visibility
// and name filters, and the option buttons that choose them.
#include <runtime/flagguard.h>
#include "frmaddin.h"
#include "plbentry.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbe.h>

namespace navigator {

using vb::ClearOnExit;
using vb::FlagGuard;

namespace {

// What ProcStartLine and ProcCountLines report for the procedure that owns
// line, from one look-up; raises 35 when no procedure owns it.
const vbide::ProcEntry &procedureOfLine(const vbide::CodeModule &module, int line)
{
    vbide::ProcKind kind;
    const QString name = module.ProcOfLine(line, kind);
    const vbide::ProcTable &table = module.procedures();
    const auto found = table.byName.constFind(procedureKey(name, int(kind)));
    if (found == table.byName.cend())
        vb::raiseError(35);
    return table.procs[size_t(*found)];
}

} // namespace

void frmAddIn::connectOptions()
{
    struct Handlers {
        forms::OptionButton &option;
        void (frmAddIn::*click)();
        void (frmAddIn::*again)(); // a click on the option already selected
    };
    const Handlers table[] = {
        {optProcAll, &frmAddIn::ApplyKindFilter, &frmAddIn::ApplyKindFilter},
        {optProcSub, &frmAddIn::ApplyKindFilter, &frmAddIn::ApplyKindFilter},
        {optProcFunc, &frmAddIn::ApplyKindFilter, &frmAddIn::ApplyKindFilter},
        {optProcProp, &frmAddIn::ApplyPlbFilter, &frmAddIn::ApplyPlbFilter},
        {optProcEvent, &frmAddIn::optProcEvent_Click, &frmAddIn::ApplyPlbFilter},
        {optAllProc, &frmAddIn::optAllProc_Click, &frmAddIn::ApplyVisibilityFilter},
        {optProcPubl, &frmAddIn::ApplyVisibilityFilter, &frmAddIn::ApplyVisibilityFilter},
        {optProcPriv, &frmAddIn::ApplyVisibilityFilter, &frmAddIn::ApplyVisibilityFilter},
        {optProcStat, &frmAddIn::ApplyVisibilityFilter, &frmAddIn::ApplyVisibilityFilter},
        {optProj, &frmAddIn::optProj_Click, &frmAddIn::optProj_Click},
        {optCurMod, &frmAddIn::optCurMod_Click, &frmAddIn::ShowCurrentModule},
        {optSelMod, &frmAddIn::optSelMod_Click, &frmAddIn::optSelMod_Click},
    };
    for (const Handlers &h : table) {
        forms::OptionButton *option = &h.option;
        h.option.onClick = [this, click = h.click] { (this->*click)(); };
        h.option.onMouseDown = [this, option, again = h.again](int, int, double, double) {
            if (option->Value())
                (this->*again)();
        };
    }
}

void frmAddIn::AddPlbItem(vbide::CodeModule &module, int line, const QString &title, long counter)
{
    lbxProc->AddItem(makePlbEntry(module.Lines(line, 1), title, counter, iEntryComponent));
    lbxProc->setItemData(lbxProc->NewIndex(), line);
}

void frmAddIn::ListProcedures(vbide::CodeModule &module)
{
    if (!lbxProc)
        return;
    ProcFilter filter;
    filter.nameFilter = vb::UCase(txtFproc.Text());
    txtFproc.setText({});
    VisibilityOption visibility = VisibilityOption::Public;
    if (optProcPriv.Value())
        visibility = VisibilityOption::Private;
    else if (optAllProc.Value())
        visibility = VisibilityOption::All;
    else if (optProcStat.Value())
        visibility = VisibilityOption::Static;
    filter.visibilityKeyword = visibilityKeyword(visibility, filter.nameFilter);
    struct KindOption {
        const forms::OptionButton &option;
        ProcKindOption kind;
    };
    for (const KindOption &k : {KindOption{optProcSub, ProcKindOption::Subs},
                                KindOption{optProcFunc, ProcKindOption::Functions},
                                KindOption{optProcProp, ProcKindOption::Properties},
                                KindOption{optProcEvent, ProcKindOption::Events}})
        if (k.option.Value())
            filter.kind = k.kind;

    {
        FlagGuard listing(bListing);
        lbxProc->setListIndex(0);
    }
    const int first = module.CountOfDeclarationLines() + 1;
    const int last = module.CountOfLines();
    if (first < 1 || last < 2 || last < first)
        return;
    forms::ListFill fill(*lbxProc);
    // A caller listing many modules keeps the window disabled over all of them.
    const bool wasEnabled = Enabled();
    if (wasEnabled)
        setEnabled(false);
    setMousePointer(11);
    try {
        for (int i = first; i <= last; ++i) {
            if (!isListedLine(module.Lines(i, 1), filter))
                continue;
            AddPlbItem(module, i, {}, 0);
            if (!filter.nameFilter.isEmpty())
                continue;
            // Jump to the procedure's last line; a line outside any procedure is not jumped from.
            try {
                const vbide::ProcEntry &proc = procedureOfLine(module, i);
                const int start = proc.startLine;
                const int count = proc.countLines();
                if (start > 1 && start + count - 2 > i)
                    i = start + count - 2;
            } catch (const vb::VbError &) {
            }
        }
    } catch (const std::exception &e) {
        if (wasEnabled)
            setEnabled(true);
        setMousePointer(0);
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    if (wasEnabled)
        setEnabled(true);
    setMousePointer(0);
    FlagGuard listing(bListing);
    lbxProc->setListIndex(0);
}

long frmAddIn::GetPlbEntryNumber() const
{
    if (!lbxProc || lbxProc->ListIndex() < 0)
        return 0;
    return plbEntryNumber(lbxProc->List(lbxProc->ListIndex()));
}

// Hidden while it is rebuilt; the rebuilding code shows it again.
void frmAddIn::BlankPlb()
{
    if (lbxProc)
        lbxProc->setVisible(false);
}

void frmAddIn::ApplyPlbFilter()
{
    if (bListing)
        return;
    RememberSelectedModule();
    lbxComp_Click();
}

void frmAddIn::ApplyKindFilter()
{
    FlagGuard keep(bKeepOptions);
    try {
        ApplyPlbFilter();
    } catch (const std::exception &) {
    }
}

void frmAddIn::ApplyVisibilityFilter()
{
    if (optProcEvent.Value())
        optProcAll.setValue(true); // its Click refreshes
    else
        ApplyKindFilter();
}

void frmAddIn::ShowCurrentModule()
{
    {
        FlagGuard listing(bListing);
        optAllProc.setValue(true);
        optProcAll.setValue(true);
    }
    bListing = false;
    CurrentModule();
}

// The module of the IDE's code pane, listed alone, with the cursor line as the
// first entry when the cursor lies in a procedure.
void frmAddIn::CurrentModule()
{
    if (!lbxProc || !lbxComp)
        return;
    stack.iLiveSel = 0;
    ClearOnExit listingEnds(bListing);
    bool focusCodeView = false;
    if (!bRestoringView) {
        try {
            focusCodeView = listCurrentModule();
        } catch (const std::exception &) {
            bListing = false;
            lbxProc->setVisible(true);
            {
                FlagGuard skip(bSkipOptionClick);
                optProj.setValue(true);
            }
            if (bFirstListDone)
                vb::MsgBox(QStringLiteral("Code Module is not available now.\r\n"
                                          "Use this option when Code Pane is opened."));
            return;
        }
    }
    bListing = false;
    lbxProc->setVisible(true);
    if (!bRestoringView) {
        vb::DoEvents();
        lbxProc_Click();
    }
    lbxProc->SetFocus();
    optFndSel.setValue(true);
    if (focusCodeView)
        txtCode.SetFocus();
    bFirstListDone = true;
}

// Lists the active code pane's module; raises when there is none. Returns
// whether the cursor line was chosen, so that the code view takes the focus.
bool frmAddIn::listCurrentModule()
{
    vbide::CodePane *pane = VBInstance ? VBInstance->ActiveCodePane() : nullptr;
    vbide::CodeModule *module = pane ? pane->CodeModule() : nullptr;
    if (!module)
        throw vb::VbError(91);
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    pane->GetSelection(startLine, startColumn, endLine, endColumn);
    bListing = true;
    ResetHistoryNav();
    if (lbxComp->ListIndex() >= 0) {
        stack.sStackComp = lbxComp->Text();
        stack.iStackCompData = lbxComp->ItemData(lbxComp->ListIndex());
        SavePlbState();
    }
    BlankPlb();
    lbxComp->Clear();
    lbxProc->Clear();
    txtCode.Clear();
    lbxComp->AddItem(vb::LTrim(module->Name()));
    lbxComp->setItemData(lbxComp->NewIndex(), 0);
    setListProject(module->Parent() ? module->Parent()->project() : nullptr);
    iEntryComponent = FindComponentIndex({});
    lbxProc->AddItem(QStringLiteral("  Declarations") + QString(200, u' ') + PlbTailMarker
                     + QString::number(iEntryComponent));
    lbxProc->setItemData(lbxProc->NewIndex(), 1);
    if (iEntryComponent < 1)
        return false;
    {
        FlagGuard skip(bSkipOptionClick);
        optCurMod.setValue(true);
    }
    if (startLine > 0)
        AddPlbItem(*module, startLine, QStringLiteral("A current line"), 0);
    ListProcedures(*module);
    txtCode.Clear();
    vb::ignoringErrors([this] {
        lbxComp->setListIndex(0);
        lbxProc->setListIndex(0);
    });
    if (startLine <= module->CountOfDeclarationLines() || lbxProc->ListCount() < 2)
        return false;
    for (int i = 0; i < lbxProc->ListCount(); ++i)
        if (lbxProc->List(i).contains(QStringLiteral("A current line"))) {
            lbxProc->setListIndex(i);
            return true;
        }
    return false;
}

void frmAddIn::txtFproc_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13)
        ApplyPlbFilter();
}

void frmAddIn::optProcEvent_Click()
{
    if (bListing)
        return;
    {
        FlagGuard skip(bSkipOptionClick);
        optAllProc.setValue(true);
    }
    ApplyPlbFilter();
}

void frmAddIn::optAllProc_Click()
{
    if (!bSkipOptionClick)
        ApplyVisibilityFilter();
}

void frmAddIn::optProj_Click()
{
    if (bSkipOptionClick) {
        bSkipOptionClick = false;
        return;
    }
    if (bRestoringView)
        return;
    AddCodePoint();
    optFndAll.setValue(true);
    if (bRestoringView)
        return;
    if (lbxProc)
        lbxProc->SetFocus();
    FillComponentList();
}

void frmAddIn::optCurMod_Click()
{
    if (bSkipOptionClick) {
        bSkipOptionClick = false;
        return;
    }
    ShowCurrentModule();
}

void frmAddIn::optSelMod_Click()
{
    if (bSkipOptionClick) {
        bSkipOptionClick = false;
        return;
    }
    SelectPlbEntryModule();
}

// The "Selected" scope: a search result's module is listed through the
// component filter; any other entry re-applies the kind filter.
void frmAddIn::SelectPlbEntryModule()
{
    if (!lbxProc)
        return;
    const int index = lbxProc->ListIndex();
    const QString text = index >= 0 ? lbxProc->List(index) : QString();
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        const QString module = text.left(colon);
        if (!module.contains(u' ')) {
            txtFind.setText(module);
            cmbSearch.setText(module);
            axAllComp_Click();
            return;
        }
    }
    vb::ignoringErrors([this] {
        if (!optProcAll.Value())
            optProcAll.setValue(true);
        else
            ApplyKindFilter();
    });
}

} // namespace navigator
