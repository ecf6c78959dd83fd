#include "codecursor.h"

namespace script {

void CodeCursor::reset(const QString &text)
{
    if (m_stack.size() == 1 && m_stack.back().text.constData() == text.constData()
        && m_stack.back().text.size() == text.size()) { // the same shared text: back to its start
        m_stack.back().pos = 0;
        return;
    }
    m_stack.clear();
    m_stack.push_back({text, 0});
}

void CodeCursor::prepend(const QString &text)
{
    if (!text.isEmpty())
        m_stack.push_back({text, 0});
}

void CodeCursor::popExhausted()
{
    while (!m_stack.empty() && m_stack.back().pos >= m_stack.back().text.size())
        m_stack.pop_back();
}

void CodeCursor::skipSeparatorsAcross()
{
    for (;;) {
        popExhausted();
        if (m_stack.empty())
            return;
        Segment &s = m_stack.back();
        const QString &text = s.text; // read-only: the text stays shared with the restart copy
        while (s.pos < text.size() && (text[s.pos] == u':' || text[s.pos] == u' '))
            ++s.pos;
        if (s.pos < s.text.size())
            return;
    }
}

qsizetype CodeCursor::remaining() const
{
    qsizetype n = 0;
    for (const Segment &s : m_stack)
        n += s.text.size() - s.pos;
    return n;
}

void CodeCursor::advanceAcross(qsizetype n)
{
    while (n > 0 && !m_stack.empty()) {
        Segment &s = m_stack.back();
        const qsizetype take = qMin(n, s.text.size() - s.pos);
        s.pos += take;
        n -= take;
        popExhausted();
    }
    popExhausted();
}

QString CodeCursor::peek(qsizetype n) const
{
    if (n > 0 && !m_stack.empty()) { // the front segment alone holds them
        const Segment &top = m_stack.back();
        if (top.text.size() - top.pos >= n)
            return top.text.mid(top.pos, n);
    }
    QString out;
    for (qsizetype i = qsizetype(m_stack.size()) - 1; i >= 0 && out.size() < n; --i) {
        const Segment &s = m_stack[size_t(i)];
        out += QStringView(s.text).mid(s.pos, n - out.size());
    }
    return out;
}

void CodeCursor::peekInto(QString &out, qsizetype n) const
{
    out.truncate(0);
    for (qsizetype i = qsizetype(m_stack.size()) - 1; i >= 0 && out.size() < n; --i) {
        const Segment &s = m_stack[size_t(i)];
        out += QStringView(s.text).mid(s.pos, n - out.size());
    }
}

QString CodeCursor::toString() const
{
    return peek(remaining());
}

CodeCursor::Mark CodeCursor::mark() const
{
    Mark m;
    m.m_stack.reserve(m_stack.size());
    for (const Segment &s : m_stack)
        m.m_stack.emplace_back(s.text, s.pos);
    return m;
}

QString CodeCursor::Mark::text() const
{
    if (m_stack.size() == 1 && m_stack.front().second == 0)
        return m_stack.front().first; // shared as it stands
    QString out;
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        out += QStringView(it->first).mid(it->second);
    return out;
}

CodeCursor::Hit CodeCursor::find(const QString &needle, bool topOnly) const
{
    for (qsizetype i = qsizetype(m_stack.size()) - 1; i >= 0; --i) {
        const Segment &s = m_stack[size_t(i)];
        const qsizetype at = i == 0 && s.pos == 0 ? firstInBottom(needle) : s.text.indexOf(needle, s.pos);
        if (at >= 0)
            return {i, at};
        if (topOnly)
            break;
    }
    return {};
}

qsizetype CodeCursor::firstInBottom(const QString &needle) const
{
    const QString &text = m_stack.front().text;
    // Shared text cannot change while m_indexedText holds it: same data, same text.
    if (text.constData() != m_indexedText.constData() || text.size() != m_indexedText.size()) {
        m_indexedText = text;
        m_firstAt.clear();
        m_lastNeedle.clear();
    }
    // A loop jumps back to the same label: the same shared needle is the same text.
    if (needle.constData() == m_lastNeedle.constData() && needle.size() == m_lastNeedle.size() && !needle.isEmpty())
        return m_lastAt;
    auto it = m_firstAt.constFind(needle);
    if (it == m_firstAt.cend()) {
        if (m_firstAt.size() > 4096)
            m_firstAt.clear();
        it = m_firstAt.insert(needle, text.indexOf(needle));
    }
    m_lastNeedle = needle;
    m_lastAt = *it;
    return *it;
}

bool CodeCursor::skipPast(const QString &needle, bool topOnly)
{
    const Hit h = find(needle, topOnly);
    if (h.segment < 0)
        return false;
    m_stack.resize(size_t(h.segment + 1));
    m_stack.back().pos = h.at + needle.size();
    popExhausted();
    return true;
}

bool CodeCursor::moveTo(const QString &needle)
{
    const Hit h = find(needle);
    if (h.segment < 0)
        return false;
    m_stack.resize(size_t(h.segment + 1));
    m_stack.back().pos = h.at;
    return true;
}

bool CodeCursor::dropThrough(const QString &needle)
{
    return skipPast(needle);
}

bool CodeCursor::occursBefore(const QString &needle, const QString &limit) const
{
    const Hit a = find(needle), b = find(limit);
    if (a.segment < 0)
        return false;
    if (b.segment < 0)
        return true;
    // Segments further from the front (lower index) come later in the code.
    return a.segment > b.segment || (a.segment == b.segment && a.at < b.at);
}

} // namespace script
