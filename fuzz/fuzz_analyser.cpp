// The code view's line analyser and folding: the first byte picks the display
// mode, the switches, the decoding and how lines are stored; each later line is stored as AddStr, AddItem or a tree item stores
// it; lines are then replaced, marked, folded, expanded, measured under a
// pointer and read back. Any text ends without a crash or a hang, and RESET
// shows every line again.
#include "fuzzsupport.h"

#include <controls/analyser.h>
#include <controls/codedocument.h>
#include <controls/folding.h>
#include <controls/markup.h>

namespace {

using namespace controls;

const QString kModes[] = {QStringLiteral("VB"), QStringLiteral("SQL"), QStringLiteral("TEXT"),
                          QStringLiteral("TREE"), QStringLiteral("1500,2000"), QString()};

void store(CodeDocument &doc, const QString &line, int how, AnalyserSwitches switches)
{
    switch (how % 4) {
    case 0:
        doc.addStr(line, switches);
        break;
    case 1:
        doc.addItem(line, switches);
        break;
    case 2:
        doc.addTreeItem(line, OuterLevel + (line.size() % 5), line.size() % 3 == 0);
        break;
    default:
        doc.addLine(line);
        break;
    }
}

void fold(LineStore &lines)
{
    const int count = lines.count();
    const auto width = [](const QString &text) { return 7.0 * double(text.size()); };
    for (int j = 1; j <= count; ++j) {
        const int level = lines.level(j);
        folding::lowestRunningLevel(level, lines.text(j));
        folding::leavesBlock(lines, j, level + 1);
        for (double x : {0.0, 20.0, 200.0})
            folding::pointerSpot(lines.text(j), level, width, 3.0, x);
        lines.plainText(j);
    }
    for (int j = 1; j <= count; j += 3)
        folding::collapseBlock(lines, j, lines.level(j) + (j % 2));
    for (int j = 1; j <= count; ++j)
        if (folding::canExpand(lines, j))
            folding::expand(lines, j);
    folding::collapseFromLevel(lines, OuterLevel + 1);
    folding::collapseLogical(lines);
    for (int j = 1; j <= count; j += 2)
        lines.setAttribute(j, lines.attribute(j) | attr::Marked);
    folding::collapseSelected(lines);
    for (int j = 1; j <= count; ++j)
        folding::toggleNode(lines, j);
    folding::reset(lines);
    for (int j = 1; j <= count; ++j)
        fuzz::require(!lines.isHidden(j), "RESET shows every line");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::startInput();
    if (size < 1)
        return 0;
    const unsigned char pick = data[0];
    // Lines reach the view as read from files (Windows-1252) or from other
    // controls, which may hold any character (UTF-8 here).
    const QString text = (pick & 0x04) ? QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))
                                       : fuzz::textOf(data + 1, size - 1);
    const QStringList lines = text.split(u'\n');
    CodeDocument doc;
    doc.setGrid(kModes[pick % std::size(kModes)]);
    const AnalyserSwitches switches{(pick & 0x10) != 0, (pick & 0x20) != 0};
    for (const QString &line : lines)
        store(doc, line, pick >> 6 == 3 ? int(qHash(line)) : pick >> 6, switches);
    for (int j = 1; j <= doc.lines().count(); j += 4)
        doc.replaceItem(j, lines.value(lines.size() - j), switches);
    if (pick & 0x08)
        doc.relevel();
    fold(doc.lines());
    doc.text();
    doc.value(1);
    // The analysers on their own, across the SQL state.
    SqlState state;
    for (const QString &line : lines) {
        analyseVisualBasic(line);
        analyseSql(line, state);
        rawLineEndsProcedure(line);
    }
    return 0;
}
