// The component combo: the full rebuild, the kind buttons and the name filter,
// and showing a chosen component.
#include <runtime/flagguard.h>
#include "fixedtexts.h"
#include "frmaddin.h"
#include "plbentry.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <array>

#include <runtime/strings.h>

namespace navigator {

using vb::ClearOnExit;
using vb::FlagGuard;

namespace {


// Whether a component type is listed under a kind filter (0 lists all but 10).
bool kindLists(int kind, vbide::ComponentType type)
{
    using T = vbide::ComponentType;
    struct KindTypes {
        int kind;
        std::array<T, 2> types;
    };
    static constexpr KindTypes table[] = {
        {1, {T::VBForm, T::VBMDIForm}},
        {2, {T::UserControl, T::UserControl}},
        {3, {T::StdModule, T::StdModule}},
        {4, {T::ClassModule, T::ClassModule}},
    };
    if (kind == 0)
        return true;
    for (const KindTypes &k : table)
        if (k.kind == kind)
            return k.types[0] == type || k.types[1] == type;
    return false;
}


} // namespace

void frmAddIn::connectLists()
{
    // Only the shown pair's events reach the handlers.
    for (forms::ComboBox *combo : {&lbxComp1, &lbxComp2}) {
        combo->setSorted(true);
        combo->onClick = [this, combo] {
            if (combo == lbxComp)
                lbxComp_Click();
        };
        combo->onGotFocus = [this, combo] {
            if (combo == lbxComp)
                lbxComp_GotFocus();
        };
        combo->onKeyPress = [this, combo](int &k) {
            if (combo == lbxComp)
                lbxComp_KeyPress(k);
        };
    }
    for (forms::ListBox *list : {&lbxProc1, &lbxProc2})
        list->setSorted(true); // their events: connectListMenu
    axAllComp.onClick = [this] { axAllComp_Click(); };
    axForms.onClick = [this] { axForms_Click(); };
    axControls.onClick = [this] { axControls_Click(); };
    axModules.onClick = [this] { axModules_Click(); };
    axClasses.onClick = [this] { axClasses_Click(); };
    axLastComp.onClick = [this] { axLastComp_Click(); };
    txtFind.onKeyPress = [this](int &k) { txtFind_KeyPress(k); };
    txtFproc.onKeyPress = [this](int &k) { txtFproc_KeyPress(k); };
}

void frmAddIn::FillComponentList()
{
    if (!lbxComp || !lbxProc)
        return;
    ClearOnExit listingEnds(bListing);
    bListing = true;
    bGotoMode = false;
    stack.iLiveSel = 0;
    stack.bResultView = false;
    QString globals;
    try {
        pushShownView();
        BlankPlb();
        if (!bKeepOptions) {
            optProcAll.setValue(true);
            optAllProc.setValue(true);
        }
        lbxComp->Clear();
        lbxProc->Clear();
        txtCode.Clear();
        lbxComp->AddItem(ProjectGlobals);
        lbxComp->setItemData(lbxComp->NewIndex(), 0);
        lbxProc->AddItem(Declarations);
        lbxProc->setItemData(lbxProc->NewIndex(), 0);
        vb::Screen::setMousePointer(11);
        // The enlarged code view lies over the filter box: a text there that
        // the user cannot see filters nothing.
        const QString filter = filterBoxInView() ? vb::UCase(txtFind.Text()) : QString();
        txtFind.setText({});
        {
            FlagGuard skip(bSkipOptionClick);
            optProj.setValue(true);
        }
        ResetHistoryNav();
        // The first fill shows the module of the IDE's code pane when there is
        // one, and otherwise lists the whole project in a second pass.
        if (!bFirstListDone) {
            ShowCurrentModule();
            const bool shown = bFirstListDone;
            bFirstListDone = true;
            if (shown) {
                showNarrowing({});
                lbxProc->setVisible(true);
                vb::Screen::setMousePointer(0);
                return;
            }
            vb::DoEvents();
            bListing = false;
            FillComponentList();
            return;
        }
        listComponents(filter, globals);
        showNarrowing(filter);
        showRawText(globals);
        vb::Screen::setMousePointer(0);

        int choice = 0;
        if (lbxComp->ListCount() == 2 || (bKindRefill && lbxComp->ListCount() >= 3))
            choice = 1;
        lbxComp->setListIndex(choice);
        lbxProc->setListIndex(0);
        lbxProc->setVisible(true);
        bListing = false;
        watchShownCode();
        if (bKindRefill && choice == 0 && lbxComp->ListCount() == 1)
            choice = 1;
        if (choice == 1)
            lbxComp_Click();
    } catch (const std::exception &) {
        lbxProc->setVisible(true);
        showRawText(globals);
        vb::Screen::setMousePointer(0);
    }
}

// Adds every listed component of the active project; gathers the standard
// modules' declarations into globals and their procedures into the list.
void frmAddIn::listComponents(const QString &filter, QString &globals)
{
    vbide::VBProject *project = VBInstance ? VBInstance->ActiveVBProject() : nullptr;
    setListProject(project);
    if (!project)
        return;
    const bool wasEnabled = Enabled();
    setEnabled(false);
    struct EnableOnExit {
        frmAddIn *form;
        bool enable;
        ~EnableOnExit()
        {
            if (enable)
                form->setEnabled(true);
        }
    } enableOnExit{this, wasEnabled};
    const int count = project->VBComponents().Count();
    for (int position = 1; position <= count; ++position) {
        try {
            vbide::VBComponent *component = project->VBComponents().Item(position);
            const vbide::ComponentType type = component->Type();
            vbide::CodeModule *module = component->CodeModule();
            if (type == vbide::ComponentType::RelatedDocument || !module)
                continue;
            if (type == vbide::ComponentType::StdModule && !bKindRefill) {
                appendGlobals(globals, *module);
                iEntryComponent = position;
                ListProcedures(*module);
            }
            if (!kindLists(iComponentKind, type) || module->CountOfLines() < 2)
                continue;
            const QString name = vb::LTrim(module->Name());
            if (!filter.isEmpty() && !vb::UCase(name).contains(filter))
                continue;
            lbxComp->AddItem(name);
            lbxComp->setItemData(lbxComp->NewIndex(), position);
        } catch (const std::exception &) {
        }
    }
}

// A standard module's title line and declarations in the Project Globals view.
void frmAddIn::appendGlobals(QString &globals, vbide::CodeModule &module)
{
    if (const int n = module.CountOfDeclarationLines(); n >= 1)
        globals += Stars + ModuleLabel + module.Name() + Stars + CrLf + module.Lines(1, n) + CrLf;
}

// Raw lines into the code view, without colour analysis.
void frmAddIn::showRawText(const QString &text)
{
    txtCode.noColor = true;
    txtCode.setText(text);
    txtCode.noColor = false;
}

void frmAddIn::RefillComponentList()
{
    FlagGuard refill(bKindRefill);
    try {
        FillComponentList();
    } catch (const std::exception &) {
    }
}

// A kind button keeps the focus it has: the keys go on along the buttons.
void frmAddIn::refillKind(int kind, controls::TvButton &button)
{
    iComponentKind = kind;
    const bool focused = ActiveControl() == &button;
    RefillComponentList();
    if (focused && button.Visible() && button.Enabled())
        button.SetFocus();
}

void frmAddIn::axAllComp_Click()
{
    refillKind(0, axAllComp);
}

void frmAddIn::axForms_Click()
{
    refillKind(1, axForms);
}

void frmAddIn::axControls_Click()
{
    refillKind(2, axControls);
}

void frmAddIn::axModules_Click()
{
    refillKind(3, axModules);
}

void frmAddIn::axClasses_Click()
{
    refillKind(4, axClasses);
}

// The Components label and the box's tooltip say when a name filter or a kind
// leaves components out.
void frmAddIn::showNarrowing(const QString &filter)
{
    static const char *const kinds[] = {"", "forms", "user controls", "standard modules", "class modules"};
    QString narrowed;
    if (!filter.isEmpty())
        narrowed = QStringLiteral("names containing \"%1\"").arg(filter);
    if (iComponentKind > 0 && iComponentKind < 5)
        narrowed += (narrowed.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(kinds[iComponentKind]);
    lbxComp->setToolTipText(narrowed.isEmpty() ? AllComponentsTip
                                               : QStringLiteral("Only ") + narrowed
                                                     + QStringLiteral(": Enter on another name lists all"));
    showComponentsLabel();
}

void frmAddIn::showComponentsLabel()
{
    const bool narrowed = lbxComp && lbxComp->ToolTipText() != AllComponentsTip;
    Label1.setCaption(narrowed ? QStringLiteral("Filtered") : QStringLiteral("Components"));
    Label1.setToolTipText(narrowed ? lbxComp->ToolTipText() : QString());
}

// Enter on a name the narrowed list leaves out lists every component again
// and chooses it; a listed name is chosen whatever its letter case.
void frmAddIn::lbxComp_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13 || !lbxComp || bListing)
        return;
    const QString typed = vb::Trim(lbxComp->Text());
    if (typed.isEmpty())
        return;
    const auto listedAt = [this, &typed] {
        for (int i = 1; i < lbxComp->ListCount(); ++i)
            if (lbxComp->List(i).compare(typed, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    int at = listedAt();
    if (at < 0 && modulePosition(typed, Qt::CaseInsensitive) <= 0)
        return;
    KeyAscii = 0;
    if (at < 0) {
        iComponentKind = 0;
        txtFind.setText({});
        FillComponentList();
        at = listedAt();
        if (at < 0)
            return;
    }
    lbxComp->setListIndex(at); // raises Click, also on the entry already chosen
}

void frmAddIn::txtFind_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    axAllComp_Click();
    if (lbxComp)
        lbxComp->SetFocus();
}

void frmAddIn::lbxComp_Click()
{
    if (bListing || !lbxComp || !lbxProc)
        return;
    bKindRefill = false;
    ClearOnExit listingEnds(bListing);
    try {
        const QString text = lbxComp->Text();
        if (!text.startsWith(u' '))
            cmbSearch.setText(text);
        ResetHistoryNav();
        if (optCurMod.Value()) {
            showCurrentModuleScope();
            return;
        }
        long position = 0;
        if (sReselectModule.size() > 1) {
            position = FindComponentIndex(sReselectModule);
            if (position > 0) {
                bListing = true;
                lbxComp->setList(0, sReselectModule);
            }
            sReselectModule.clear();
        }
        if (position <= 0) {
            if (lbxComp->ListIndex() < 1) {
                FillComponentList();
                return;
            }
            bListing = true;
            optProcAll.setValue(true);
            optAllProc.setValue(true);
            position = lbxComp->ItemData(lbxComp->ListIndex());
        }
        SavePlbState();
        if (!VBInstance)
            throw vb::VbError(91);
        // A position outside the collection is reported; later steps read quietly.
        listedProject().VBComponents().Item(int(position));
        showComponent(position);
    } catch (const std::exception &e) {
        lbxProc->setVisible(true);
        vb::MsgBox(vb::errorDescription(e));
    }
}

// Shows a component's declarations in the code view and its procedures in the
// list; what cannot be read is left out.
void frmAddIn::showComponent(long position)
{
    vbide::CodeModule *module = nullptr;
    try {
        module = listedProject().VBComponents().Item(int(position))->CodeModule();
    } catch (const std::exception &) {
    }
    try {
        txtCode.Clear();
        if (module)
            showRawText(module->Lines(1, module->CountOfDeclarationLines()));
    } catch (const std::exception &) {
    }
    bListing = true;
    BlankPlb();
    lbxProc->Clear();
    lbxProc->AddItem(Declarations);
    lbxProc->setItemData(lbxProc->NewIndex(), 0);
    iEntryComponent = position;
    if (module)
        ListProcedures(*module);
    lbxProc->setVisible(true);
    bListing = false;
    watchShownCode();
    lbxProc->SetFocus();
}

// The current-module scope: the module of the IDE's code pane.
void frmAddIn::showCurrentModuleScope()
{
    vbide::CodePane *pane = VBInstance ? VBInstance->ActiveCodePane() : nullptr;
    if (!pane)
        throw vb::VbError(91);
    vbide::CodeModule *module = pane->CodeModule();
    if (!module)
        return;
    sReselectModule.clear();
    setListProject(module->Parent() ? module->Parent()->project() : nullptr);
    iEntryComponent = FindComponentIndex({});
    bListing = true;
    BlankPlb();
    lbxProc->Clear();
    lbxProc->AddItem(Declarations + QString(200, u' ') + PlbTailMarker
                     + QString::number(iEntryComponent));
    lbxProc->setItemData(lbxProc->NewIndex(), 1);
    ListProcedures(*module);
    lbxProc->setVisible(true);
    bListing = false;
    vb::DoEvents();
    lbxProc_Click();
    lbxProc->SetFocus();
}

// Remembers the shown component for the next push; the Project Globals view
// is never pushed under a name, only a designer-search view over it.
void frmAddIn::lbxComp_GotFocus()
{
    if (!lbxComp || lbxComp->ListCount() < 1)
        return;
    const QString text = lbxComp->Text();
    if (text.size() <= 1)
        return;
    if (text == ProjectGlobals) {
        stack.sStackComp.clear();
        SavePlbState();
        stack.sStackComp.clear();
        stack.iStackCompData = 0;
    } else {
        stack.sStackComp = text;
        stack.iStackCompData = lbxComp->ListIndex() >= 0 ? lbxComp->ItemData(lbxComp->ListIndex()) : 0;
    }
    if (!text.startsWith(u' '))
        cmbSearch.setText(text);
}

void frmAddIn::RememberSelectedModule()
{
    sReselectModule.clear();
    if (optCurMod.Value() || !lbxComp || !lbxProc)
        return;
    QString text = lbxComp->Text();
    if (text.contains(ProjectGlobals))
        return;
    if (text.contains(QStringLiteral(" Result"))) {
        text = lbxProc->ListIndex() >= 0 ? lbxProc->List(lbxProc->ListIndex()) : QString();
        const qsizetype colon = text.indexOf(u':');
        if (colon == 0)
            return;
        if (colon > 0)
            text = text.left(colon);
    }
    if (text.size() >= 2)
        sReselectModule = text;
}

long frmAddIn::FindComponentIndex(const QString &name) const
{
    try {
        QString target = name;
        // The code pane's module is looked up in its own project.
        vbide::VBProject *project = nullptr;
        if (target.isEmpty() && VBInstance && VBInstance->ActiveCodePane()
            && VBInstance->ActiveCodePane()->CodeModule()) {
            const vbide::CodeModule *module = VBInstance->ActiveCodePane()->CodeModule();
            target = module->Name();
            project = module->Parent() ? module->Parent()->project() : nullptr;
        }
        if (target.size() < 2)
            return 0;
        return modulePosition(target, Qt::CaseInsensitive, project);
    } catch (const std::exception &) {
    }
    return 0;
}

long frmAddIn::modulePosition(const QString &name, Qt::CaseSensitivity cs, vbide::VBProject *project) const
{
    if (!project)
        project = listProject();
    if (!project)
        return 0;
    const int count = project->VBComponents().Count();
    for (int position = 1; position <= count; ++position) {
        vbide::VBComponent *c = project->VBComponents().Item(position);
        if (c->Type() == vbide::ComponentType::RelatedDocument || !c->CodeModule())
            continue;
        if (c->CodeModule()->Name().compare(name, cs) == 0)
            return position;
    }
    return 0;
}

} // namespace navigator
