#include "codedocument.h"
#include "longline.h"
#include "markup.h"

namespace controls {

namespace {
const QString crLf = QStringLiteral("\r\n");
}

void CodeDocument::setGrid(const QString &text)
{
    m_mode = viewModeFor(text);
    m_sql.inComment = false;
}

void CodeDocument::addStr(const QString &text, AnalyserSwitches switches)
{
    const AnalysedLine analysed = analyseForStore(text, switches, m_mode.mode, m_sql);
    m_endedProcedure = analysed.endsProcedure;
    storeLine(analysed.text, text, (normalizeLevel(m_runningLevel) & attr::LevelMask) | m_treeFlags);
}

void CodeDocument::addItem(const QString &text, AnalyserSwitches switches)
{
    if (m_mode.tree) {
        qsizetype depth = 0;
        while (depth < text.size() && text[depth] == u'+')
            ++depth;
        addTreeItem(text.mid(depth), OuterLevel + int(depth), depth >= 2);
    } else if (m_mode.mode != DisplayMode::Plain) {
        addStr(text, switches);
    } else {
        addLine(text);
    }
}

void CodeDocument::addTreeItem(const QString &text, int level, bool hide)
{
    m_mode.tree = true;
    m_runningLevel = level;
    m_treeFlags = hide ? attr::Hidden : 0;
    addLine(text);
    m_treeFlags = 0;
}

void CodeDocument::addLine(const QString &stored)
{
    storeLine(stored, stored, (normalizeLevel(m_runningLevel) & attr::LevelMask) | m_treeFlags);
}

bool CodeDocument::followsMarkers() const
{
    return !m_mode.tree && m_mode.mode != DisplayMode::Grid;
}

// A long given text is stored cut for drawing and kept whole beside it.
QString CodeDocument::drawnText(const QString &stored, const QString &given) const
{
    return isLongLine(given) ? cutStoredLine(stored, given.size(), followsMarkers()) : stored;
}

// The analyser expands tabs, writes keywords in their own case and adds a
// blank after some ("Case Else "): the given text is kept beside such a line.
void CodeDocument::keepOwnText(int line, const QString &drawn, const QString &given)
{
    if (m_mode.tree || m_lines.isCut(line) || plainTextEquals(drawn, given))
        return;
    m_lines.keepOwnText(line, given);
}

void CodeDocument::storeLine(const QString &stored, const QString &given, int attribute)
{
    const QString drawn = drawnText(stored, given);
    m_lines.append(drawn, attribute, isLongLine(given) ? given : QString());
    keepOwnText(m_lines.count(), drawn, given);
    if (followsMarkers() && !isHiddenAttr(attribute))
        m_runningLevel = levelAfterMarkers(levelOf(attribute), drawn);
}

LevelShift CodeDocument::replaceItem(int line, const QString &text, AnalyserSwitches switches)
{
    if (!m_lines.contains(line))
        return {};
    const int count = m_lines.count();
    const int oldNext = line < count ? m_lines.level(line + 1) : 0;
    const AnalysedLine analysed = analyseForStore(text, switches, m_mode.mode, m_sql);
    m_endedProcedure = analysed.endsProcedure;
    const QString drawn = drawnText(analysed.text, text);
    m_lines.setText(line, drawn, isLongLine(text) ? text : QString());
    keepOwnText(line, drawn, text);
    if (!followsMarkers())
        return {};
    const int after = normalizeLevel(levelAfterMarkers(m_lines.level(line), drawn))
        & attr::LevelMask;
    if (line == count) {
        m_runningLevel = after;
        return {};
    }
    if (after == oldNext || formatting)
        return {};
    const int delta = after - oldNext;
    m_lines.shiftLevels(line + 1, delta);
    m_runningLevel += delta;
    return {line + 1, delta};
}

void CodeDocument::relevel()
{
    if (m_mode.tree || m_mode.mode == DisplayMode::Grid || m_lines.isEmpty())
        return;
    int running = m_lines.level(1);
    for (int line = 1; line <= m_lines.count(); ++line) {
        const int flags = m_lines.attribute(line) & ~attr::LevelMask;
        m_lines.setAttribute(line, (normalizeLevel(running) & attr::LevelMask) | flags);
        running = levelAfterMarkers(running, m_lines.text(line));
    }
    m_runningLevel = running;
}

void CodeDocument::clear()
{
    m_lines.clear();
    m_sql = {};
    m_runningLevel = OuterLevel;
    m_treeFlags = 0;
    m_endedProcedure = false;
    m_mode.tree = keepsTreeOnClear(m_mode);
}

QString CodeDocument::text() const
{
    QString out;
    const int count = m_lines.count();
    for (int line = 1; line <= count; ++line) {
        out += m_lines.plainText(line);
        out += crLf;
    }
    return out;
}

QString CodeDocument::value(int currentLine) const
{
    QString out;
    bool anyMarked = false;
    const int count = m_lines.count();
    for (int line = 1; line <= count; ++line) {
        if (!m_lines.isMarked(line))
            continue;
        anyMarked = true;
        out += m_lines.plainText(line);
        out += crLf;
    }
    return anyMarked ? out : m_lines.plainText(currentLine);
}

} // namespace controls
