#pragma once
// CodeModule.Find as the map's loops use it: the next line holding a text.
#include <QString>

#include <vector>

namespace vbide {
class CodeModule;
}

namespace map {

struct FindFlags {
    bool wholeWord = false;
    bool matchCase = false;
    bool patternSearch = false;
};

// The first line from `from` to `to` (-1: the module's end) holding `target`;
// 0 when there is none, when the module reports a hit before `from`, or when
// the search fails (a start past the last line finds nothing).
int findLine(const vbide::CodeModule &module, const QString &target, int from,
             FindFlags flags = {}, int to = -1);

// The lines holding "Public " (plain search), and in a standard module also
// "Global ", its older word for it; in order, each once.
std::vector<int> publicLines(const vbide::CodeModule &module, bool stdModule);

// Line n of a module; "" when it cannot be read.
QString lineText(const vbide::CodeModule &module, int line);
// The code of line n (addin::codeOfLine: no comment, string literals blanked);
// "" when it cannot be read.
QString codeText(const vbide::CodeModule &module, int line);

} // namespace map
