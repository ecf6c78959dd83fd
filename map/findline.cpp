#include "findline.h"

#include <addin/codetext.h>
#include <vbide/codemodule.h>

#include <QStringList>

#include <algorithm>

namespace map {

int findLine(const vbide::CodeModule &module, const QString &target, int from, FindFlags flags,
             int to)
{
    if (from > module.CountOfLines())
        return 0;
    int startLine = from, startCol = 1, endLine = to, endCol = -1;
    try {
        if (!module.Find(target, startLine, startCol, endLine, endCol, flags.wholeWord,
                         flags.matchCase, flags.patternSearch))
            return 0;
    } catch (const std::exception &) {
        return 0;
    }
    return startLine < from ? 0 : startLine;
}

std::vector<int> publicLines(const vbide::CodeModule &module, bool stdModule)
{
    QStringList words{QStringLiteral("Public ")};
    if (stdModule)
        words << QStringLiteral("Global ");
    std::vector<int> lines;
    for (const QString &word : words) {
        for (int line = findLine(module, word, 1); line > 0; line = findLine(module, word, line + 1))
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

QString lineText(const vbide::CodeModule &module, int line)
{
    try {
        return module.Lines(line, 1);
    } catch (const std::exception &) {
        return {};
    }
}

QString codeText(const vbide::CodeModule &module, int line)
{
    try {
        return addin::codeOfLine(module, line);
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace map
