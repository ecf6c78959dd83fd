#include "linestore.h"
#include "markup.h"

namespace controls {

int LineStore::level(int line) const
{
    return levelOf(attribute(line));
}

bool LineStore::isHidden(int line) const
{
    return isHiddenAttr(attribute(line));
}

bool LineStore::isMarked(int line) const
{
    return (attribute(line) & attr::Marked) != 0;
}

QString LineStore::plainText(int line) const
{
    if (const auto whole = m_whole.constFind(line); whole != m_whole.cend())
        return *whole;
    return shownText(line);
}

QString LineStore::ownText(int line) const
{
    if (const auto own = m_own.constFind(line); own != m_own.cend())
        return *own;
    return plainText(line);
}

void LineStore::keepOwnText(int line, const QString &given)
{
    if (contains(line))
        m_own.insert(line, given);
}

QString LineStore::shownText(int line) const
{
    return contains(line) ? controls::plainText(m_text[line - 1]) : QString();
}

void LineStore::append(const QString &stored, int attribute, const QString &whole)
{
    m_text.append(stored);
    m_attr.append(attribute);
    if (!whole.isEmpty())
        m_whole.insert(count(), whole);
}

void LineStore::setText(int line, const QString &stored, const QString &whole)
{
    if (!contains(line))
        return;
    m_text[line - 1] = stored;
    m_own.remove(line);
    if (whole.isEmpty())
        m_whole.remove(line);
    else
        m_whole.insert(line, whole);
}

void LineStore::setAttribute(int line, int attribute)
{
    if (contains(line))
        m_attr[line - 1] = attribute;
}

void LineStore::shiftLevels(int from, int delta)
{
    for (int j = std::max(from, 1); j <= count(); ++j) {
        const int a = m_attr[j - 1];
        m_attr[j - 1] = (normalizeLevel(levelOf(a) + delta) & attr::LevelMask) | (a & attr::FlagsMask);
    }
}

void LineStore::clear()
{
    m_text.clear();
    m_attr.clear();
    m_whole.clear();
    m_own.clear();
}

void LineStore::reserve(int lines)
{
    m_text.reserve(lines);
    m_attr.reserve(lines);
}

} // namespace controls
