// Moving the IDE's code pane to a listed line, the comment block above a
// procedure, and opening a component's designer.
#include "fixedtexts.h"
#include "frmaddin.h"
#include "plbentry.h"

#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include <algorithm>
#include <utility>

namespace navigator {

namespace {

const QString NoDesigner =
    QStringLiteral("Designer is not available.\r\nCurrent component has not a designer.");


// The module name of an entry: the text before its first ":", or all of it.
// Empty when the entry begins with ":".
QString entryModuleName(const QString &entry)
{
    const qsizetype colon = entry.indexOf(u':');
    if (colon == 0)
        return {};
    return colon > 0 ? entry.left(colon) : entry;
}

} // namespace

void frmAddIn::GoToSelectedLine()
{
    bGotoMode = true;
    GoToPlbLine();
}

// Entered through GoToSelectedLine. The code view's line k, d lines below the
// entry's own line, goes to the same place in the module.
void frmAddIn::GoToPlbLine()
{
    vb::ClearOnExit gotoEnds(bGotoMode);
    if (!lbxProc || !lbxComp)
        return;
    try {
        int k = txtCode.ListIndex();
        int d = k - iEntryViewLine + 1;
        if (bJumpFromList)
            k = d = 1;
        if (k >= 1 && txtCode.List(k).contains(GlobalsTitleMarker)) {
            vb::MsgBox(QStringLiteral("Don't select \"Standart Module\" line. It's a title"));
            return;
        }
        vbide::CodeModule *module = nullptr;
        long entryLine = 0;
        if (!jumpTarget(k, d, module, entryLine))
            return;
        if (!bCommentMode) {
            AddBookmark();
            ReadCurrentPosition();
        }
        long line = entryLine + d - 1;
        if (line < 1) {
            line = 1;
        } else if (!bJumpFromList) {
            const long found = RelocateLine(*module, line, txtCode.List(k));
            if (found != line && found >= 1)
                line = found;
        }
        const long last = module->CountOfLines();
        if (bCommentMode && line > last)
            return; // a stale line: no comment block to read or replace
        if (bCommentMode && sCommentText == vb::Chr(2)) {
            collectComment(*module, line);
        } else if (bCommentMode) {
            replaceComment(*module, line);
        } else {
            // A stored line past the module's end goes to the last line.
            moveCodePane(*module, std::clamp<long>(line, 1, std::max(1L, last)));
        }
    } catch (const std::exception &) {
    }
}

// The module and entry line of the jump; false to stop (also after a
// component query has been answered in iCompQuery).
bool frmAddIn::jumpTarget(int k, int &d, vbide::CodeModule *&module, long &entryLine)
{
    const int entry = lbxProc->ListIndex();
    if (showsProjectGlobalsDeclarations()) {
        entryLine = 1;
        return globalsJumpTarget(k, d, module);
    }
    if (entry < 0)
        return false;
    const QString text = lbxProc->List(entry);
    const long position = selectedEntryPosition();
    if (position < 1)
        return false;
    if (iCompQuery == -1) {
        iCompQuery = position;
        return false;
    }
    vbide::VBComponent *component = entryComponent(text, position);
    module = component ? component->CodeModule() : nullptr;
    if (!module)
        return false;
    if (entry == 0 && text == QStringLiteral(" Declarations")) {
        entryLine = 1;
        return true;
    }
    entryLine = lbxProc->ItemData(entry);
    const long found = RelocateLine(*module, entryLine, text);
    if (found != entryLine && found >= 1) {
        entryLine = found;
        lbxProc->setItemData(entry, found);
    }
    return true;
}

long frmAddIn::selectedEntryPosition() const
{
    const int entry = lbxProc ? lbxProc->ListIndex() : -1;
    if (entry < 0 || !lbxComp)
        return 0;
    const QString text = lbxProc->List(entry);
    if (lbxComp->ListIndex() >= 1 && text.indexOf(PlbTailMarker) < 4)
        return lbxComp->ItemData(lbxComp->ListIndex());
    return plbEntryNumber(text);
}

bool frmAddIn::showsProjectGlobalsDeclarations() const
{
    return lbxComp && lbxProc && lbxComp->Text() == ProjectGlobals && lbxComp->ListIndex() == 0
           && lbxProc->ListIndex() == 0;
}

int frmAddIn::globalsTitleAbove(int k)
{
    for (int title = k; title >= 1; --title)
        if (txtCode.List(title).contains(GlobalsTitleMarker))
            return title;
    return 0;
}

// The module name runs from "Standart Module: " to the next blank, however long.
long frmAddIn::globalsModulePosition(int title)
{
    const QString titleLine = txtCode.List(title);
    const qsizetype label = titleLine.indexOf(ModuleLabel);
    if (label < 0 || !listProject())
        return 0;
    const QString name = titleLine.mid(label + ModuleLabel.size());
    const qsizetype blank = name.indexOf(u' ');
    if (blank < 1)
        return 0;
    vbide::VBComponents &components = listedProject().VBComponents();
    for (int position = 1; position <= components.Count(); ++position) {
        vbide::VBComponent *c = components.Item(position);
        if (c->Type() == vbide::ComponentType::StdModule && c->CodeModule()
            && c->CodeModule()->Name() == name.left(blank))
            return position;
    }
    return 0;
}

// In the Project Globals view the module is named by the title line above
// line k; its line 1 stands right below that title.
bool frmAddIn::globalsJumpTarget(int k, int &d, vbide::CodeModule *&module)
{
    if (k < 2)
        return false;
    const int title = globalsTitleAbove(k);
    const long position = title >= 1 ? globalsModulePosition(title) : 0;
    if (position < 1)
        return false;
    d = k - title;
    // A component query gets its answer here and moves nothing.
    if (iCompQuery == -1) {
        iCompQuery = position;
        return false;
    }
    module = listedProject().VBComponents().Item(int(position))->CodeModule();
    return module != nullptr;
}

// The comment lines directly above line (blank lines between them skipped),
// without their quotes; nCommentLines reaches from the top one to line.
void frmAddIn::collectComment(vbide::CodeModule &module, long line)
{
    sCommentText.clear();
    for (long i = line - 1; i >= 1; --i) {
        const QString s = vb::Trim(module.Lines(int(i), 1));
        if (s.isEmpty())
            continue;
        if (!s.startsWith(u'\''))
            break;
        sCommentText = s.mid(1) + QStringLiteral("\r\n") + sCommentText;
        nCommentLines = line - i;
    }
}

// The old block of nCommentLines lines above line gives way to sCommentText.
void frmAddIn::replaceComment(vbide::CodeModule &module, long line)
{
    if (nCommentLines > 0) {
        line -= nCommentLines;
        module.DeleteLines(int(line), int(nCommentLines));
    }
    module.InsertLines(int(line), sCommentText);
}

// The caret to column 1 of line; the position left becomes the previous point.
void frmAddIn::moveCodePane(vbide::CodeModule &module, long line)
{
    vbide::CodePane *pane = module.CodePane();
    pane->SetSelection(int(line), 1, int(line), 1);
    bGotoMode = false;
    history.sPrevPoint = QStringLiteral("<Previous point>")
                         + bookmarkTail(history.sIdeModule, history.iIdeLine, history.sIdeProject);
    pane->Show();
}

void frmAddIn::txtCode_DblClick()
{
    if (lblSub.Caption() != SearchResultTitle) {
        GoToSelectedLine();
        return;
    }
    try {
        const int k = txtCode.ListIndex();
        if (k < 1)
            return;
        const QString label = QStringLiteral("ModuleName = ");
        for (int i = k; i >= 1; --i) {
            const QString s = txtCode.List(i);
            if (const qsizetype at = s.indexOf(label); at >= 0) {
                const QString name = s.mid(at + label.size());
                if (name.size() > 2)
                    showDesignerOf(name);
                return;
            }
        }
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
    }
}

// Shows the designer of the first component (related documents aside) whose
// code module has exactly that name; raises for one without a designer.
void frmAddIn::showDesignerOf(const QString &name)
{
    if (!listProject())
        return;
    vbide::VBComponents &components = listedProject().VBComponents();
    for (int position = 1; position <= components.Count(); ++position) {
        vbide::VBComponent *c = components.Item(position);
        if (c->Type() == vbide::ComponentType::RelatedDocument || !c->CodeModule()
            || c->CodeModule()->Name() != name)
            continue;
        vbide::Window *designer = c->DesignerWindow();
        designer->setVisible(true);
        designer->SetFocus();
        return;
    }
}

void frmAddIn::cmGo_Click()
{
    try {
        if (!lbxComp || !lbxProc)
            return;
        QString name;
        bool fromEntry = std::exchange(bGoFromEntry, false);
        if (!fromEntry) {
            name = lbxComp->Text();
            if (name.contains(ProjectGlobals))
                name.clear();
            else if (name.contains(QStringLiteral(" Result")))
                fromEntry = true;
        }
        if (fromEntry) {
            const int entry = lbxProc->ListIndex();
            name = entry >= 0 ? entryModuleName(lbxProc->List(entry)) : QString();
        }
        if (name.size() < 2) {
            vb::MsgBox(NoDesigner);
            return;
        }
        showDesignerOf(name);
    } catch (const std::exception &) {
        vb::MsgBox(NoDesigner);
    }
}

} // namespace navigator
