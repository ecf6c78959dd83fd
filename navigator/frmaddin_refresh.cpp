// The code view after its module changed elsewhere: the same entry (or the
// Project Globals view) is shown again from the module as it now is, with the
// user's line on the row it was on.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <algorithm>

namespace navigator {

// The standard modules of the listed project, in the project's order.
std::vector<vbide::CodeModule *> frmAddIn::standardModules() const
{
    std::vector<vbide::CodeModule *> modules;
    if (!listProject())
        return modules;
    vbide::VBComponents &components = listedProject().VBComponents();
    for (int position = 1; position <= components.Count(); ++position) {
        vbide::VBComponent *c = components.Item(position);
        if (c->Type() == vbide::ComponentType::StdModule && c->CodeModule())
            modules.push_back(c->CodeModule());
    }
    return modules;
}

// The modules whose lines the view shows now.
std::vector<vbide::CodeModule *> frmAddIn::shownModules()
{
    std::vector<vbide::CodeModule *> modules;
    try {
        if (showsProjectGlobalsDeclarations())
            modules = standardModules();
        else if (ShownBlock block; txtCode.ListCount() >= 1 && mapShownBlock(1, block))
            modules.push_back(block.module);
    } catch (const std::exception &) {
        modules.clear();
    }
    return modules;
}

void frmAddIn::watchShownCode()
{
    const std::vector<vbide::CodeModule *> modules = shownModules();
    if (modules.empty())
        codeWatch.forget();
    else
        codeWatch.watch(modules, txtCode.contentGeneration());
}

void frmAddIn::refreshShownCode()
{
    if (!codeWatch.pending())
        return;
    // Reading the view of a closed window would load it again.
    if (!isLoaded() || txtCode.contentGeneration() != codeWatch.generation()) {
        codeWatch.forget(); // the view shows something else by now
        return;
    }
    if (bListing || txtCode.isLoading() || txtCode.isEditing()) {
        codeWatch.retryLater();
        return;
    }
    const int current = txtCode.ListIndex();
    const int row = txtCode.currentRow();
    ShownBlock block;
    long moduleLine = 0;
    if (current >= 1 && mapShownBlock(current, block)) {
        moduleLine = current + block.shift;
        const auto change = codeWatch.changeOf(block.module);
        if (change && change->first <= moduleLine)
            moduleLine = std::max<long>(change->first, moduleLine + change->delta);
    }
    const bool globals = showsProjectGlobalsDeclarations();
    // The redraw lets events run: a key the IDE's window takes meanwhile
    // changes the module again, and is shown by one more refresh.
    codeWatch.redrawing();
    try {
        if (globals)
            showRawText(projectGlobalsText());
        else if (!showSelectedEntry()) {
            codeWatch.forget();
            return;
        }
    } catch (const std::exception &) {
        codeWatch.forget();
        return;
    }
    if (!isLoaded()) {   // closed while it was drawn
        codeWatch.forget();
        return;
    }
    codeWatch.redrawn(shownModules(), txtCode.contentGeneration());
    if (const int line = moduleLine >= 1 ? viewLineOf(block.module, moduleLine) : 0; line >= 1)
        txtCode.showLineOnRow(line, row);
}

// The view line that shows a module's line; 0 when it is not shown.
int frmAddIn::viewLineOf(const vbide::CodeModule *module, long moduleLine)
{
    const int count = txtCode.ListCount();
    if (!showsProjectGlobalsDeclarations()) {
        ShownBlock block;
        const long line = count >= 1 && mapShownBlock(1, block) && block.module == module
                              ? moduleLine - block.shift
                              : 0;
        return line >= 1 && line <= count ? int(line) : 0;
    }
    for (int title = 1; title <= count; ++title) {
        if (!txtCode.List(title).contains(GlobalsTitleMarker))
            continue;
        ShownBlock block;
        if (title < count && mapShownBlock(title + 1, block) && block.module == module)
            return moduleLine <= block.last - title ? int(title + moduleLine) : 0;
    }
    return 0;
}

QString frmAddIn::projectGlobalsText() const
{
    QString globals;
    for (vbide::CodeModule *module : standardModules())
        appendGlobals(globals, *module);
    return globals;
}

} // namespace navigator
