// The procedure list: listing a module's headers through the kind, visibility
// and name filters, and the option buttons that choose them.
#include <runtime/flagguard.h>
#include "frmaddin.h"
#include "plbentry.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbe.h>

namespace navigator {

using vb::ClearOnExit;
using vb::FlagGuard;

namespace {

QString errorText(const std::exception &e)
{
    if (const auto *vbErr = dynamic_cast<const vb::VbError *>(&e))
        return vbErr->description();
    return QString::fromUtf8(e.what());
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
    filter.nameFilter = txtFproc.Text().toUpper();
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
                vbide::ProcKind kind;
                const QString name = module.ProcOfLine(i, kind);
                const int start = module.ProcStartLine(name, kind);
                const int count = module.ProcCountLines(name, kind);
                if (start > 1 && start + count - 2 > i)
                    i = start + count - 2;
            } catch (const vb::VbError &) {
            }
        }
    } catch (const std::exception &e) {
        setEnabled(true);
        setMousePointer(0);
        vb::MsgBox(errorText(e));
        return;
    }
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

// The module of the IDE's code pane, listed alone.
void frmAddIn::CurrentModule()
{
    if (!lbxProc)
        return;
    if (!VBInstance || !VBInstance->ActiveCodePane()) {
        vb::MsgBox(QStringLiteral("Code Module is not available now."));
        return;
    }
    ClearOnExit listingEnds(bListing);
    try {
        showCurrentModuleScope();
    } catch (const std::exception &) {
        lbxProc->setVisible(true);
    }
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

// Listing the selected entry's module comes with the list pairs.
void frmAddIn::optSelMod_Click()
{
    if (bSkipOptionClick)
        bSkipOptionClick = false;
}

} // namespace navigator
