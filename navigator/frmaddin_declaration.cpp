// Going to a procedure or a declaration from the code view (its GoProc
// event): an entry of the procedure list when one lists it, else the line
// found in the module of the shown entry or in the project's standard
// modules, added to the list and shown.
//
// A declaration is looked for as the code sees it: the parameters and locals
// of the procedure at the code view's line first, then the module, then the
// Public declarations of the other standard modules; other procedures'
// parameters and locals never count.
#include "fixedtexts.h"
#include "frmaddin.h"
#include "plbentry.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

namespace navigator {

namespace {

QString notFoundMessage(const GoProcWord &word, const QString &wrd)
{
    QString shown = vb::Trim(wrd);
    if (shown.endsWith(QStringLiteral("()")))
        shown.chop(2);
    return word.declaration ? QStringLiteral("Declaration of %1 is not found.").arg(shown)
                            : QStringLiteral("Procedure %1 is not found.").arg(shown);
}

// Clears the lookup state on every exit.
struct LookupEnds {
    frmAddIn &f;
    ~LookupEnds()
    {
        f.iCompQuery = 0;
        f.iEntryComponent = 0;
        f.sReselectModule.clear();
    }
};

} // namespace

void frmAddIn::txtCode_GoProc(const QString &wrd)
{
    const LookupEnds lookupEnds{*this};
    iCompQuery = 0;
    if (!lbxProc || !lbxComp || !VBInstance || !listProject())
        return;
    try {
        const GoProcWord word = parseGoProcWord(wrd);
        if (word.name.isEmpty())
            return;
        const long component = goProcComponent(word);
        // A declaration is looked up in the code first, so that the list's
        // lines of other procedures' parameters are never taken for it.
        if (!word.declaration || component < 1)
            if (const int listed = findListedEntry(word, component); listed >= 0) {
                showFoundEntry(listed);
                return;
            }
        if (component < 1 || !findInModules(word, component))
            vb::MsgBox(notFoundMessage(word, wrd));
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
    }
}

// The component searched first: the shown entry's (none over a designer
// search result), or the one an object's name or declared type names.
long frmAddIn::goProcComponent(const GoProcWord &word)
{
    if (!word.object.isEmpty())
        return objectComponent(word.object);
    if (lblSub.Caption() == SearchResultTitle)
        return -1;
    ShownBlock block;
    return shownBlockAt(txtCode.ListIndex(), block) ? block.position : -1;
}

// A component named object, else the component of the object's declared type:
// declared in the shown entry's module (or the code pane's), else in a
// standard module. 0 when a type is declared that no component has.
long frmAddIn::objectComponent(const QString &object)
{
    if (const long named = FindComponentIndex(object); named >= 1)
        return named;
    long c = GetPlbEntryNumber();
    if (c < 1)
        c = FindComponentIndex({});
    vbide::VBComponents &components = listedProject().VBComponents();
    if (c >= 1) {
        vbide::CodeModule *module = components.Item(int(c))->CodeModule();
        ShownBlock block;
        const int line = shownBlockAt(txtCode.ListIndex(), block) && block.module == module
                             ? int(txtCode.ListIndex() + block.shift)
                             : 0;
        const Declaration *d = module ? declarations.of(*module).visibleFrom(object, line) : nullptr;
        if (d && !d->typeName.isEmpty()) {
            c = FindComponentIndex(d->typeName);
            if (c >= 1)
                return c;
        }
    }
    for (int position = 1; position <= components.Count(); ++position) {
        vbide::VBComponent *candidate = components.Item(position);
        if (candidate->Type() != vbide::ComponentType::StdModule || !candidate->CodeModule())
            continue;
        const Declaration *d = declarations.of(*candidate->CodeModule()).moduleLevel(object, true);
        if (d && !d->typeName.isEmpty()) {
            c = FindComponentIndex(d->typeName);
            if (c >= 1)
                return c;
        }
    }
    return c;
}

// The first list entry that lists the procedure or declares the word, among
// the component's entries when the component is known.
int frmAddIn::findListedEntry(const GoProcWord &word, long component) const
{
    for (int i = 0; i < lbxProc->ListCount(); ++i) {
        const QString entry = vb::UCase(lbxProc->List(i));
        const bool matches = word.declaration ? entryDeclares(entry, word.key, word.dkey)
                                              : entryListsProcedure(entry, word.key);
        if (!matches)
            continue;
        if (component >= 1 && entry.indexOf(PlbTailMarker) >= 4 && plbEntryNumber(entry) != component)
            continue;
        return i;
    }
    return -1;
}

// The component's module first, then the other standard modules: their
// Public declarations, and failing those any.
bool frmAddIn::findInModules(const GoProcWord &word, long component)
{
    if (findInModule(word, component, false))
        return true;
    vbide::VBComponents &components = listedProject().VBComponents();
    for (const bool publicOnly : {true, false})
        for (int position = 1; position <= components.Count(); ++position)
            if (position != component && components.Item(position)->Type() == vbide::ComponentType::StdModule
                && findInModule(word, position, publicOnly))
                return true;
    return false;
}

// Shows the declaration in the module at position, adding its line to the
// list when no entry lists it yet. In the component searched first, a
// declaration is seen from the code view's line.
bool frmAddIn::findInModule(const GoProcWord &word, long position, bool publicOnly)
{
    vbide::CodeModule *module = listedProject().VBComponents().Item(int(position))->CodeModule();
    if (!module)
        return false;
    const ModuleDeclarations &found = declarations.of(*module);
    const Declaration *d = nullptr;
    if (!word.declaration) {
        d = found.procedure(word.name);
        if (!d && !word.object.isEmpty())
            d = found.moduleLevel(word.name, true);
        if (d && publicOnly && !d->isPublic)
            d = nullptr;
    } else if (publicOnly) {
        d = found.moduleLevel(word.name, true);
    } else {
        ShownBlock block;
        const bool shown = shownBlockAt(txtCode.ListIndex(), block) && block.module == module;
        d = found.visibleFrom(word.name, shown ? int(txtCode.ListIndex() + block.shift) : 0);
    }
    if (!d)
        return false;
    int index = listedEntryOf(position, *module, d->line);
    if (index < 0) {
        iEntryComponent = position;
        AddPlbItem(*module, d->line, module->Name(), 1);
        iEntryComponent = 0;
        index = lbxProc->NewIndex();
    }
    showFoundEntry(index);
    return true;
}

// The entry that lists that line of that module, -1 when none does.
int frmAddIn::listedEntryOf(long position, vbide::CodeModule &module, int line) const
{
    const QString text = vb::Trim(module.Lines(line, 1));
    const long comboPosition = lbxComp->ListIndex() >= 1 ? lbxComp->ItemData(lbxComp->ListIndex()) : 0;
    for (int i = 0; i < lbxProc->ListCount(); ++i) {
        const QString entry = lbxProc->List(i);
        const long entryPosition = entry.indexOf(PlbTailMarker) >= 4 ? plbEntryNumber(entry) : comboPosition;
        if (entryPosition == position && lbxProc->ItemData(i) == line && entry.contains(text))
            return i;
    }
    return -1;
}

void frmAddIn::showFoundEntry(int index)
{
    ResetHistoryNav();
    {
        vb::FlagGuard listing(bListing);
        lbxProc->setListIndex(index);
    }
    vb::DoEvents();
    lbxProc_Click();
    vb::FlagGuard restoring(bRestoringView);
    optCurMod.setValue(false);
}

} // namespace navigator
