#include <workshop/treefolds.h>

#include <algorithm>

namespace workshop {

namespace {

// Index of each entry's parent: the nearest entry above it with a lower
// level; -1 for none. The fixed first entry (the lowest level) is no parent.
QList<int> parentsOf(const QList<TitleEntry> &entries)
{
    QList<int> parents(entries.size(), -1);
    for (int i = 0; i < entries.size(); ++i) {
        // Lines between an entry and its parent are deeper than the entry.
        int p = i - 1;
        while (p >= 0 && entries[p].level >= entries[i].level)
            p = parents[p];
        parents[i] = p >= 0 && entries[p].level > TitleLevelBase ? p : -1;
    }
    return parents;
}

QStringList pathsOf(const QList<TitleEntry> &entries, const QList<int> &parents)
{
    QStringList paths;
    for (int i = 0; i < entries.size(); ++i)
        paths << (parents[i] >= 0 ? paths[parents[i]] + u'\n' : QString()) + entries[i].text;
    return paths;
}

int findEntry(const QList<TitleEntry> &entries, const QStringList &paths, const TreeFolds &folds)
{
    if (folds.current.isEmpty())
        return -1;
    if (const qsizetype at = paths.indexOf(folds.current); at >= 0)
        return int(at);
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].text == folds.currentText)
            return i;
    return -1;
}

} // namespace

TreeFolds treeFoldsOf(const QList<TitleEntry> &shown, int currentLine)
{
    const QStringList paths = pathsOf(shown, parentsOf(shown));
    TreeFolds folds;
    for (int i = 0; i + 1 < shown.size(); ++i)
        if (shown[i].level > TitleLevelBase && shown[i + 1].level > shown[i].level && !shown[i + 1].hidden)
            folds.open.insert(paths[i]);
    if (currentLine >= 1 && currentLine <= shown.size()) {
        folds.current = paths[currentLine - 1];
        folds.currentText = shown[currentLine - 1].text;
        folds.currentLine = currentLine;
    }
    return folds;
}

int applyTreeFolds(QList<TitleEntry> &entries, const TreeFolds &folds)
{
    const QList<int> parents = parentsOf(entries);
    const QStringList paths = pathsOf(entries, parents);
    QSet<QString> open = folds.open;
    const int target = findEntry(entries, paths, folds);
    for (int p = target >= 0 ? parents[target] : -1; p >= 0; p = parents[p])
        open.insert(paths[p]);
    // A node shows its direct children only, as a click on its box does.
    for (int i = 0; i < entries.size(); ++i) {
        const int p = parents[i];
        if (entries[i].hidden && p >= 0 && !entries[p].hidden && entries[i].level == entries[p].level + 1
            && open.contains(paths[p]))
            entries[i].hidden = false;
    }
    if (target >= 0 && !entries[target].hidden)
        return target + 1;
    for (int line = std::min<int>(folds.currentLine, int(entries.size())); line >= 1; --line)
        if (!entries[line - 1].hidden)
            return line;
    return entries.isEmpty() ? 0 : 1;
}

} // namespace workshop
