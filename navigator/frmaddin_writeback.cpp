// A line edited in the code view, written back into its module. The code
// view holds a copy of consecutive module lines; the line is written only
// where the module still holds the shown text with the same lines around it,
// so an edit never lands on another line after the module changed.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>
#include <runtime/strings.h>

namespace navigator {

namespace {

// How far a shifted line is looked for, and how many shown lines on each side
// must match where it is found.
constexpr long ShiftWindow = 200;
constexpr int ContextLines = 3;

// The code view shows lines in its own spelling: keywords in display case, a
// Tab as blanks, a blank after some patterns. Lines compare without that.
QString comparable(const QString &line)
{
    return vb::UCase(line.simplified());
}

// Shown lines against module lines. Most lines read back as the module holds
// them; only the others are compared without the view's spelling. Each line
// is read and put in that form at most once, so a long line costs its length
// once however often it is compared.
class LineMatcher {
public:
    LineMatcher(std::vector<QString> shown, const vbide::CodeModule &module)
        : m_shown(std::move(shown)), m_shownForm(m_shown.size()), m_module(module)
    {
    }
    bool same(size_t shownIndex, long moduleLine)
    {
        const QString &stored = storedText(moduleLine);
        if (m_shown[shownIndex] == stored)
            return true;
        std::optional<QString> &form = m_shownForm[shownIndex];
        if (!form)
            form = comparable(m_shown[shownIndex]);
        auto [it, added] = m_storedForm.try_emplace(moduleLine);
        if (added)
            it->second = comparable(stored);
        return *form == it->second;
    }

private:
    const QString &storedText(long line)
    {
        auto [it, added] = m_stored.try_emplace(line);
        if (added)
            it->second = m_module.Lines(int(line), 1);
        return it->second;
    }

    std::vector<QString> m_shown;
    std::vector<std::optional<QString>> m_shownForm;
    const vbide::CodeModule &m_module;
    std::unordered_map<long, QString> m_stored;
    std::unordered_map<long, QString> m_storedForm;
};

} // namespace

void frmAddIn::connectLineEvents()
{
    txtCode.onGoProc = [this](const QString &wrd) { txtCode_GoProc(wrd); };
    txtCode.onUpdateString = [this](int n, const QString &line) { txtCode_UpdateString(n, line); };
}

void frmAddIn::txtCode_UpdateString(int NumLine, const QString &NewLine)
{
    try {
        if (skipsReindenting(NumLine))
            return;
        if (txtCode.List(NumLine).contains(GlobalsTitleMarker)) {
            vb::MsgBox(QStringLiteral("Don't select \"Standart Module\" line. It's a title"));
            return;
        }
        ShownBlock block;
        if (!shownBlockAt(NumLine, block))
            return;
        if (NumLine + block.shift < 1) {
            vb::MsgBox(QStringLiteral("Can't edit this line."));
            return;
        }
        const long line = locateShownLine(block, NumLine);
        if (line < 1) {
            vb::MsgBox(QStringLiteral("Can not Replace line because line was changed before"));
            return;
        }
        const int count = block.module->CountOfLines();
        {
            CodeViewWatch::OwnWrite own(codeWatch);
            block.module->ReplaceLine(int(line), NewLine);
        }
        txtCode.ReplaceItem(NumLine, block.module->Lines(int(line), 1));
        // Text that became several lines moves the lines below: shown again.
        if (block.module->CountOfLines() != count)
            codeWatch.noteChange(block.module, int(line));
        vb::DoEvents();
    } catch (const std::exception &) {
    }
}

// The Project Globals view shows the declarations of every standard module:
// Format Code there re-indents only the module of the line it was chosen on,
// and passes over the title lines of the others without a word.
bool frmAddIn::skipsReindenting(int viewLine)
{
    if (!txtCode.reindenting() || !showsProjectGlobalsDeclarations())
        return false;
    const int current = txtCode.ListIndex();
    if (viewLine == current)
        return false;
    return txtCode.List(viewLine).contains(GlobalsTitleMarker) || globalsTitleAbove(viewLine) != globalsTitleAbove(current);
}

// The module and the offset of the shown lines: in the Project Globals view
// from the title line above, else from the selected entry.
bool frmAddIn::shownBlockAt(int viewLine, ShownBlock &block)
{
    if (mapShownBlock(viewLine, block))
        return true;
    if (block.position < 1 && !showsProjectGlobalsDeclarations())
        bGotoMode = false;
    return false;
}

bool frmAddIn::mapShownBlock(int viewLine, ShownBlock &block)
{
    if (!lbxProc || !lbxComp || !VBInstance || !listProject())
        return false;
    if (showsProjectGlobalsDeclarations()) {
        const int title = viewLine >= 2 ? globalsTitleAbove(viewLine) : 0;
        block.position = title >= 1 ? globalsModulePosition(title) : 0;
        if (block.position < 1)
            return false;
        block.module = listedProject().VBComponents().Item(int(block.position))->CodeModule();
        block.shift = -title;
        block.first = title + 1;
        const int count = txtCode.ListCount();
        block.last = count;
        for (int i = title + 1; i <= count; ++i)
            if (txtCode.List(i).contains(GlobalsTitleMarker)) {
                block.last = i - 1;
                break;
            }
        return block.module != nullptr;
    }
    block.position = selectedEntryPosition();
    if (block.position < 1)
        return false;
    const int entry = lbxProc->ListIndex();
    long entryLine = lbxProc->ItemData(entry);
    if (entry == 0 && lbxComp->Text() != ResultView)
        entryLine = 1;
    vbide::VBComponent *component = entryComponent(lbxProc->List(entry), block.position);
    block.module = component ? component->CodeModule() : nullptr;
    block.shift = entryLine - iEntryViewLine;
    block.first = 1;
    block.last = txtCode.ListCount();
    return block.module != nullptr;
}

// The module line that shows as viewLine: where the shown lines still stand,
// or, after the module changed, the one place near it where the line and its
// shown neighbours are found. 0 when there is no such place or several.
long frmAddIn::locateShownLine(const ShownBlock &block, int viewLine)
{
    if (viewLine < block.first || viewLine > block.last)
        return 0;
    std::vector<QString> shown;
    for (int i = block.first; i <= block.last; ++i)
        shown.push_back(txtCode.List(i));
    const long count = block.module->CountOfLines();
    LineMatcher lines(std::move(shown), *block.module);
    // Whether the shown lines from..to stand with viewLine at module line t.
    const auto standsAt = [&](long t, int from, int to) {
        for (int i = from; i <= to; ++i) {
            const long line = t + (i - viewLine);
            if (line < 1 || line > count || !lines.same(size_t(i - block.first), line))
                return false;
        }
        return true;
    };
    const long direct = viewLine + block.shift;
    if (standsAt(direct, block.first, block.last))
        return direct;
    const int from = std::max(block.first, viewLine - ContextLines);
    const int to = std::min(block.last, viewLine + ContextLines);
    long found = 0;
    for (long t = std::max(1L, direct - ShiftWindow); t <= std::min(count, direct + ShiftWindow); ++t) {
        if (!standsAt(t, from, to))
            continue;
        if (found > 0)
            return 0; // ambiguous
        found = t;
    }
    return found;
}

} // namespace navigator
