#pragma once
// The code a RunCode call is running: a chunk consumed from the front, with
// Sub bodies and If tails put in front of it. Kept as a stack of shared
// segments so that putting text in front copies nothing.

#include <QHash>
#include <QString>

#include <vector>

namespace script {

class CodeCursor {
public:
    // The code becomes `text` alone.
    void reset(const QString &text);
    // The code becomes `text` from `pos` on.
    void resetTo(const QString &text, qsizetype pos)
    {
        reset(text);
        m_stack.back().pos = pos;
        popExhausted();
    }
    // Puts `text` in front of the code.
    void prepend(const QString &text);

    // Drops ":" and blanks at the front (across segments).
    void skipSeparators()
    {
        if (!m_stack.empty()) { // mostly nothing to skip in the front segment
            const Segment &s = m_stack.back();
            if (s.pos < s.text.size() && s.text.at(s.pos) != u':' && s.text.at(s.pos) != u' ')
                return;
        }
        skipSeparatorsAcross();
    }
    qsizetype remaining() const;
    // remaining() >= n, mostly without counting every segment.
    bool hasAtLeast(qsizetype n) const
    {
        if (!m_stack.empty() && m_stack.back().text.size() - m_stack.back().pos >= n)
            return true;
        return remaining() >= n;
    }
    bool atEnd() const { return remaining() == 0; }
    // The front of the current segment.
    QStringView front() const
    {
        if (m_stack.empty())
            return {};
        const Segment &s = m_stack.back();
        return QStringView(s.text).mid(s.pos);
    }
    // The current segment's whole text and the position in it (code not at its end).
    const QString &frontText() const { return m_stack.back().text; }
    qsizetype frontPos() const { return m_stack.back().pos; }
    qsizetype segmentCount() const { return qsizetype(m_stack.size()); }
    void advance(qsizetype n)
    {
        if (!m_stack.empty()) { // mostly within the front segment
            Segment &s = m_stack.back();
            if (n >= 0 && s.text.size() - s.pos > n) {
                s.pos += n;
                return;
            }
        }
        advanceAcross(n);
    }
    // The first n characters of the code.
    QString peek(qsizetype n) const;
    // peek(n) written into out, reusing its buffer.
    void peekInto(QString &out, qsizetype n) const;
    QString toString() const;

    // The code from here on, kept cheaply (shared texts and positions); its
    // text is built only when asked for.
    class Mark {
    public:
        bool isSet() const { return !m_stack.empty(); }
        QString text() const;

    private:
        friend class CodeCursor;
        std::vector<std::pair<QString, qsizetype>> m_stack;
    };
    Mark mark() const;

    // Moves just past the first occurrence of needle; false (unchanged) if none.
    // topOnly: search the front segment alone.
    bool skipPast(const QString &needle, bool topOnly = false);
    // Moves to the first occurrence of needle (it stays in front); false if none.
    bool moveTo(const QString &needle);
    // Drops the code up to and including the first needle (false, unchanged, if none).
    bool dropThrough(const QString &needle);
    bool contains(const QString &needle) const { return find(needle).segment >= 0; }
    // True when needle occurs before the first `limit` (or limit does not occur).
    bool occursBefore(const QString &needle, const QString &limit) const;

private:
    struct Segment {
        QString text;
        qsizetype pos = 0;
    };
    struct Hit {
        qsizetype segment = -1; // index in m_stack
        qsizetype at = -1;
    };
    Hit find(const QString &needle, bool topOnly = false) const;
    void skipSeparatorsAcross();
    void advanceAcross(qsizetype n);
    // The first occurrence in the whole text of the bottom segment, kept per
    // needle while that text stays the same (jumps back restart from it).
    qsizetype firstInBottom(const QString &needle) const;
    void popExhausted();

    std::vector<Segment> m_stack; // the front of the code is the last segment
    mutable QString m_indexedText; // the bottom text m_firstAt belongs to
    mutable QHash<QString, qsizetype> m_firstAt;
    mutable QString m_lastNeedle; // the needle found last, and where
    mutable qsizetype m_lastAt = -1;
};

} // namespace script
