#include "settingslines.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace vb {

namespace {

enum class LineKind { Other, Section, Key, Continued };

// One line of an INI file as the store reads it.
struct IniLine {
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n", "\r" or "" (the last line)
    LineKind kind = LineKind::Other;
    QString section;          // the section's key prefix: "" or "Name/"
    QString key;              // a key line's (or its continued line's) full key
    qsizetype valueStart = 0; // a key line's value: [valueStart, valueEnd)
    qsizetype valueEnd = 0;
};

// A key or section name as the store writes it: "\" stands for "/", "%XX"
// and "%UXXXX" for other characters.
QString unescapedKey(const QByteArray &raw)
{
    const QString text = QString::fromUtf8(raw);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == text.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = text.at(i + 1) == u'U';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype first = i + 1 + (wide ? 1 : 0);
        bool ok = false;
        const ushort code = first + digits <= text.size() ? text.mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

// The store's key with empty levels dropped ("a//b/" is "a/b").
QString normalisedKey(const QString &key)
{
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

QString sectionPrefix(const QByteArray &header)
{
    const QByteArray name = header.trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    const QString decoded = name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(name.mid(1))
                                                                             : unescapedKey(name);
    const QString prefix = normalisedKey(decoded);
    return prefix.isEmpty() ? QString() : prefix + u'/';
}

// Where a value ends: before a ";" comment outside double quotes, and before
// the blanks in front of it.
qsizetype valueEnd(const QByteArray &text, qsizetype from)
{
    bool quoted = false;
    qsizetype end = text.size();
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            end = i;
            break;
        }
    }
    while (end > from && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return end;
}

// A value that goes on on the next line: its line ends in a "\" that no
// other "\" escapes.
bool continues(const QByteArray &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == '\\')
        ++n;
    return n % 2 == 1;
}

// Reads one line into `line`; false for a line that is neither a comment, a
// blank line, a section header, a key with its value nor the rest of a value.
bool readLine(IniLine &line, QString &section, const IniLine *previous)
{
    const QByteArray trimmed = line.text.trimmed();
    line.section = section;
    if (previous && (previous->kind == LineKind::Key || previous->kind == LineKind::Continued)
        && continues(previous->text)) {
        line.kind = LineKind::Continued;
        line.key = previous->key;
        return true;
    }
    if (trimmed.isEmpty() || trimmed.startsWith(';'))
        return true;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0)
            return false;
        section = sectionPrefix(trimmed.mid(1, close - 1));
        line.kind = LineKind::Section;
        line.section = section;
        return true;
    }
    const qsizetype equals = line.text.indexOf('=');
    if (equals < 0)
        return false;
    const QString key = normalisedKey(unescapedKey(line.text.left(equals).trimmed()));
    if (key.isEmpty())
        return false;
    line.kind = LineKind::Key;
    line.key = section + key;
    qsizetype start = equals + 1;
    while (start < line.text.size() && (line.text.at(start) == ' ' || line.text.at(start) == '\t'))
        ++start;
    line.valueStart = start;
    line.valueEnd = valueEnd(line.text, start);
    return true;
}

// The file's lines; nothing when one is not understood (its number in `refused`, when given).
std::optional<QList<IniLine>> readLines(const QByteArray &bytes, int *refused = nullptr)
{
    QList<IniLine> lines;
    QString section;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes.mid(next, 2) == "\r\n" ? 2 : 1;
        IniLine line;
        line.text = bytes.mid(start, end - start);
        line.end = bytes.mid(end, next - end);
        if (!readLine(line, section, lines.isEmpty() ? nullptr : &lines.last())) {
            if (refused)
                *refused = int(lines.size());
            return std::nullopt;
        }
        lines << line;
        start = next;
    }
    return lines;
}

QSet<QString> keysOf(const QList<IniLine> &lines)
{
    QSet<QString> keys;
    for (const IniLine &line : lines)
        if (line.kind == LineKind::Key)
            keys << line.key;
    return keys;
}

// The store's own lines of the settings that are new: per section, its header
// and the key lines, in the store's order.
struct NewSection {
    QByteArray header;
    QList<QByteArray> keys;
};

QMap<QString, NewSection> newLines(const QList<IniLine> &rewritten, const SettingsValues &before,
                                   const SettingsValues &after)
{
    QMap<QString, NewSection> sections;
    QByteArray header;
    for (const IniLine &line : rewritten) {
        if (line.kind == LineKind::Section)
            header = line.text;
        if (line.kind != LineKind::Key || before.contains(line.key) || !after.contains(line.key))
            continue;
        NewSection &s = sections[line.section];
        s.header = line.section.isEmpty() ? QByteArray("[General]") : header;
        s.keys << line.text;
    }
    return sections;
}

class Merge {
public:
    Merge(const QList<IniLine> &lines, const SettingsValues &before, const SettingsValues &after)
        : m_lines(lines), m_before(before), m_after(after)
    {
        for (const IniLine &line : lines)
            if (!line.end.isEmpty()) {
                m_end = line.end;
                break;
            }
    }

    QByteArray run(const QList<IniLine> &store);

private:
    bool removed(const IniLine &line) const
    {
        return (line.kind == LineKind::Key || line.kind == LineKind::Continued) && !m_after.contains(line.key);
    }
    bool changed(const QString &key) const { return m_before.value(key) != m_after.value(key); }
    int lastKeyLine(const QString &section) const;
    int lastHeader(const QString &section) const;
    bool loosesEveryKey(int header) const;
    QMap<int, QString> insertionPoints(const QMap<QString, NewSection> &added) const;
    void putLine(int i, const QHash<QString, int> &lastKey, const QMap<QString, QByteArray> &value, bool inserting);
    void put(const QByteArray &text, const QByteArray &end) { m_out += text + end; }
    void appendSections(const QMap<QString, NewSection> &added, const QSet<QString> &placed);

    const QList<IniLine> &m_lines;
    const SettingsValues &m_before;
    const SettingsValues &m_after;
    QByteArray m_end = "\n";
    QByteArray m_out;
};

// The last line of the section's last key (a value may go on over lines).
int Merge::lastKeyLine(const QString &section) const
{
    for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
        const LineKind kind = m_lines[i].kind;
        if ((kind == LineKind::Key || kind == LineKind::Continued) && m_lines[i].section == section)
            return i;
    }
    return -1;
}

int Merge::lastHeader(const QString &section) const
{
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        if (m_lines[i].kind == LineKind::Section && m_lines[i].section == section)
            return i;
    return -1;
}

// A header whose keys this change removes, every one.
bool Merge::loosesEveryKey(int header) const
{
    bool any = false;
    for (int i = header + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i) {
        if (m_lines[i].kind != LineKind::Key)
            continue;
        if (!removed(m_lines[i]))
            return false;
        any = true;
    }
    return any;
}

// Where the new keys of sections the file has go: after the section's last
// key, or its header when it has none.
QMap<int, QString> Merge::insertionPoints(const QMap<QString, NewSection> &added) const
{
    QMap<int, QString> points;
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        int at = lastKeyLine(it.key());
        if (at < 0)
            at = lastHeader(it.key());
        if (at >= 0)
            points.insert(at, it.key());
    }
    return points;
}

// One line of the file as the change leaves it (nothing for a line that goes).
void Merge::putLine(int i, const QHash<QString, int> &lastKey, const QMap<QString, QByteArray> &value, bool inserting)
{
    const IniLine &line = m_lines[i];
    if (removed(line))
        return;
    const bool changedKey = changed(line.key);
    if (line.kind == LineKind::Key && changedKey && lastKey.value(line.key) == i) {
        // A value that went on over several lines is written on one.
        const QByteArray rest = continues(line.text) ? QByteArray() : line.text.mid(line.valueEnd);
        put(line.text.left(line.valueStart) + value.value(line.key) + rest, line.end);
    } else if (line.kind == LineKind::Continued && changedKey && lastKey.value(line.key) < i) {
        return; // the rest of a value written again above
    } else if (!(line.kind == LineKind::Section && !inserting && loosesEveryKey(i))) {
        put(line.text, line.end);
    }
}

QByteArray Merge::run(const QList<IniLine> &store)
{
    QMap<QString, QByteArray> value; // the store's text of every value
    for (const IniLine &line : store)
        if (line.kind == LineKind::Key)
            value[line.key] = line.text.mid(line.valueStart);
    const QMap<QString, NewSection> added = newLines(store, m_before, m_after);
    const QMap<int, QString> insertAfter = insertionPoints(added);
    QHash<QString, int> lastKey; // a key standing twice: the store reads the last
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Key)
            lastKey[m_lines[i].key] = i;
    for (int i = 0; i < m_lines.size(); ++i) {
        const bool inserting = insertAfter.contains(i);
        putLine(i, lastKey, value, inserting);
        if (!inserting)
            continue;
        if (m_lines[i].end.isEmpty())
            m_out += m_end;
        for (const QByteArray &key : added[insertAfter[i]].keys)
            put(key, m_end);
    }
    QSet<QString> placed;
    for (const QString &section : insertAfter)
        placed << section;
    appendSections(added, placed);
    return m_out;
}

// New sections go at the end, after a blank line, as the store sets them apart.
void Merge::appendSections(const QMap<QString, NewSection> &added, const QSet<QString> &placed)
{
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        if (placed.contains(it.key()))
            continue;
        if (!m_out.isEmpty() && !m_out.endsWith('\n') && !m_out.endsWith('\r'))
            m_out += m_end;
        if (!m_out.isEmpty() && !m_out.endsWith(QByteArray(m_end + m_end)) && m_out != m_end)
            m_out += m_end;
        put(it->header, m_end);
        for (const QByteArray &key : it->keys)
            put(key, m_end);
    }
}

} // namespace

std::optional<std::pair<int, QByteArray>> firstLineNotASetting(const QByteArray &bytes)
{
    int refused = -1;
    const std::optional<QList<IniLine>> lines = readLines(bytes, &refused);
    if (lines || refused < 0)
        return std::nullopt;
    // The lines as readLines splits them: CR LF, LF and a lone CR each end one.
    qsizetype start = 0;
    for (int i = 0; i < refused; ++i) {
        while (bytes.at(start) != '\n' && bytes.at(start) != '\r')
            ++start;
        start += bytes.mid(start, 2) == "\r\n" ? 2 : 1;
    }
    qsizetype end = start;
    while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
        ++end;
    return std::pair(refused + 1, bytes.mid(start, end - start));
}

std::optional<QByteArray> keepSettingsLines(const QByteArray &original, const SettingsValues &before,
                                            const QByteArray &rewritten, const SettingsValues &after)
{
    const std::optional<QList<IniLine>> lines = readLines(original);
    const std::optional<QList<IniLine>> store = readLines(rewritten);
    if (!lines || !store)
        return std::nullopt;
    const QList<QString> beforeKeys = before.keys();
    if (keysOf(*lines) != QSet<QString>(beforeKeys.cbegin(), beforeKeys.cend()))
        return std::nullopt;
    return Merge(*lines, before, after).run(*store);
}

} // namespace vb
