#pragma once
// What the code view holds apart from its picture: the line store, the
// display mode, the running block level and the analyser's carried state.
// AddStr, AddItem, AddTreeItem, ReplaceItem, Clear and the text readers work
// here; the control adds drawing, loading and events on top.
//
// Block levels are computed when a line is stored: a stored line's level is
// the running level, and the running level then follows the line's block
// markers (not in tree or grid mode, and not for hidden lines). A line longer
// than LongLine is stored cut for drawing and kept whole (longline.h).
#include "analyser.h"
#include "displaymode.h"
#include "linestore.h"
#include "markup.h"

namespace controls {

// Lines whose levels ReplaceItem moved (none when count is 0).
struct LevelShift {
    int from = 0;
    int delta = 0;
};

class CodeDocument {
public:
    const LineStore &lines() const { return m_lines; }
    LineStore &lines() { return m_lines; }
    const ViewMode &viewMode() const { return m_mode; }
    bool isTree() const { return m_mode.tree; }
    DisplayMode mode() const { return m_mode.mode; }

    int runningLevel() const { return m_runningLevel; }
    bool endedProcedure() const { return m_endedProcedure; }   // GetEndState
    const SqlState &sqlState() const { return m_sql; }
    void closeSqlComment() { m_sql.inComment = false; }
    bool formatting = false;   // bFormatting: ReplaceItem leaves later levels alone

    // sGrid; also closes an open SQL comment.
    void setGrid(const QString &text);
    // Appends one line through the analyser (AddStr).
    void addStr(const QString &text, AnalyserSwitches switches);
    // AddItem: tree items by leading "+", analysed in modes 1..4, raw in mode 0.
    void addItem(const QString &text, AnalyserSwitches switches);
    // AddTreeItem: tree mode on; the line gets level `level`, hidden if asked.
    void addTreeItem(const QString &text, int level, bool hide);
    // Appends a stored text at the running level (AddLine).
    void addLine(const QString &stored);
    // ReplaceItem: re-analyses line `line`; later lines follow its new end level.
    LevelShift replaceItem(int line, const QString &text, AnalyserSwitches switches);
    // Every line's level again from the first line's, through the block
    // markers of the stored texts (not in tree or grid mode).
    void relevel();
    void clear();

    // Text Get: every line without markers, each followed by CR LF.
    QString text() const;
    // getValue: marked lines with CR LF each, else the current line alone.
    QString value(int currentLine) const;

private:
    // given: the text the host handed over, which a long line keeps whole.
    void storeLine(const QString &stored, const QString &given, int attribute);
    QString drawnText(const QString &stored, const QString &given) const;
    void keepOwnText(int line, const QString &drawn, const QString &given);
    bool followsMarkers() const;   // levels follow block markers (not trees, not grids)

    LineStore m_lines;
    ViewMode m_mode;
    SqlState m_sql;
    int m_runningLevel = OuterLevel;
    int m_treeFlags = 0;          // hidden flag for the next tree item
    bool m_endedProcedure = false;
};

} // namespace controls
