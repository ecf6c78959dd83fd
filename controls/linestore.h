#pragma once
// The code view's line store: one stored text (with markup) and one
// attribute word per line, numbered from 1.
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
    // Text as hosts read it (markers removed); "" outside 1..count.
    QString plainText(int line) const;

    void append(const QString &stored, int attribute);
    void setText(int line, const QString &stored);
    void setAttribute(int line, int attribute);
    // Adds delta to the level of lines from..count, keeping their flags.
    void shiftLevels(int from, int delta);
    void clear();
    void reserve(int lines);

private:
    QList<QString> m_text;
    QList<int> m_attr;
};

} // namespace controls
