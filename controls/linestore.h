#pragma once
// The code view's line store: one stored text (with markup) and one
// attribute word per line, numbered from 1. A line cut for display
// (longline.h) also keeps the whole text it was given.
#include <QHash>
#include <QList>
#include <QString>

namespace controls {

class LineStore {
public:
    int count() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool contains(int line) const { return line >= 1 && line <= count(); }

    // Stored text; "" outside 1..count.
    QString text(int line) const { return contains(line) ? m_text[line - 1] : QString(); }
    // Attribute word; 0 outside 1..count.
    int attribute(int line) const { return contains(line) ? m_attr[line - 1] : 0; }
    int level(int line) const;
    bool isHidden(int line) const;
    bool isMarked(int line) const;
    // Text as hosts read it (markers removed; a cut line whole); "" outside 1..count.
    QString plainText(int line) const;
    // Text as drawn, markers removed (a cut line's start and note).
    QString shownText(int line) const;
    // Whether the line is drawn cut; wholeText is then the text it was given.
    bool isCut(int line) const { return m_whole.contains(line); }
    QString wholeText(int line) const { return m_whole.value(line); }
    // The text the host gave, byte for byte (tabs, a keyword's case, no blank
    // the analyser added); "" outside 1..count.
    QString ownText(int line) const;
    // Kept beside a line whose plain text differs from what it was given;
    // setText forgets it.
    void keepOwnText(int line, const QString &given);

    // whole: the text a cut stored text stands for ("" when not cut).
    void append(const QString &stored, int attribute, const QString &whole = {});
    void setText(int line, const QString &stored, const QString &whole = {});
    void setAttribute(int line, int attribute);
    // Adds delta to the level of lines from..count, keeping their flags.
    void shiftLevels(int from, int delta);
    void clear();
    void reserve(int lines);

private:
    QList<QString> m_text;
    QList<int> m_attr;
    QHash<int, QString> m_whole;
    QHash<int, QString> m_own;
};

} // namespace controls
