#pragma once
// The title tree's folding kept across a reload of the library: the entries
// whose children were shown and the current entry, each known by its path of
// tree texts (its parents' texts and its own), since a reload may move lines.
#include <workshop/libraryfile.h>

#include <QList>
#include <QSet>
#include <QString>

namespace workshop {

struct TreeFolds {
    QSet<QString> open;  // paths of the entries whose children were shown
    QString current;     // path of the current entry; "" for none
    QString currentText; // its text, for a tree a search had narrowed
    int currentLine = 0; // 1-based, as the tree numbers its lines
};

// The folds of a tree as shown: its lines (text, level, whether hidden) and
// its current line.
TreeFolds treeFoldsOf(const QList<TitleEntry> &shown, int currentLine);

// Sets the hidden flags of freshly loaded entries as `folds` had them (the
// current entry shown, its parents opened); the line to make current: the
// same entry, else the nearest shown line at or above the former position.
int applyTreeFolds(QList<TitleEntry> &entries, const TreeFolds &folds);

} // namespace workshop
