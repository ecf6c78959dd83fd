#include <workshop/libraryedit.h>

#include <workshop/libraryfile.h>
#include <runtime/strings.h>
#include <runtime/textfile.h>

#include <QHash>

#include <algorithm>
#include <utility>

namespace workshop {

namespace {

QString plusRun(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n] == u'+')
        ++n;
    return line.left(n);
}

// Position of the key part (its "{"), at 2 or later; -1 when there is none.
qsizetype keyStart(const QString &line)
{
    const qsizetype open = line.indexOf(u'{');
    return open >= 1 ? open : -1;
}

// True when the file had a line after its separator line; a file without
// one is not rewritten.
bool hasCodeLines(const QStringList &lines)
{
    return lines.size() - indexLineCount(lines) >= 2;
}

// The file's text with the lines [from, to) replaced by `lines`, each ended
// by the file's line end; every other character stays as it was.
QString replacedLines(const QString &text, int from, int to, const QStringList &lines)
{
    const QList<vb::LineSpan> spans = vb::lineSpans(text);
    const QString lineEnd = vb::lineEndOf(text);
    const qsizetype start = from < spans.size() ? spans[from].start : text.size();
    const qsizetype stop = to < spans.size() ? spans[to].start : text.size();
    QString inserted;
    for (const QString &l : lines)
        inserted += l + lineEnd;
    return text.left(start) + inserted + text.mid(stop);
}

} // namespace

int indexLineCount(const QStringList &lines)
{
    int n = 0;
    while (n < lines.size() && lines[n].startsWith(u'+'))
        ++n;
    return n;
}

int indexLineOfTitle(const QStringList &lines, const QString &treeText)
{
    int found = -1;
    for (int i = 0; i < indexLineCount(lines); ++i) {
        if (titleEntryOf(lines[i]).text != treeText)
            continue;
        if (found >= 0)
            return -2;
        found = i;
    }
    return found;
}

bool keyInIndex(const QStringList &lines, const QString &key)
{
    for (int i = 0; i < indexLineCount(lines); ++i)
        if (vb::UCase(lines[i]).contains(key))
            return true;
    return false;
}

QString keyOfName(const QString &name)
{
    return u'{' + vb::UCase(name.trimmed()) + u'}';
}

std::optional<QString> addItem(const QString &text, int entry, const NewItem &item)
{
    const QStringList lines = vb::splitLines(text);
    if (!hasCodeLines(lines))
        return std::nullopt;
    const QString key = keyOfName(item.name);
    const int indexLines = indexLineCount(lines);
    QString out = text;
    if (entry >= 0 && entry < indexLines) {
        const QString line = plusRun(lines[entry]) + item.caption + key + (item.executable ? QStringLiteral("!") : QString());
        const int at = item.over ? entry : entry + 1;
        out = replacedLines(text, at, at, {line});
    }
    const QString lineEnd = vb::lineEndOf(text);
    if (!out.endsWith(u'\n') && !out.endsWith(u'\r'))
        out += lineEnd;
    QString body = QStringLiteral("File:") + item.file;
    if (item.executable)
        body = QStringLiteral("EXEC{") + lineEnd + body + lineEnd + u'}';
    return out + lineEnd + key + lineEnd + body + lineEnd;
}

std::optional<QString> keyOfIndexLine(const QString &line)
{
    const qsizetype open = keyStart(line);
    if (open < 0)
        return std::nullopt;
    const QString keyPart = line.mid(open);
    const qsizetype close = keyPart.indexOf(u'}');
    if (close < 1)
        return std::nullopt;
    return vb::UCase(keyPart.left(close + 1));
}

namespace {

bool isKeyLineOf(const QString &line, const QString &key)
{
    return vb::UCase(line.trimmed()) == key;
}

// The lines [first, end) of the first item of the key from line `from` on;
// first is the line count when there is none.
std::pair<int, int> itemRange(const QStringList &lines, int from, const QString &key)
{
    int first = from;
    while (first < lines.size() && !isKeyLineOf(lines[first], key))
        ++first;
    int end = first + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'{'))
        ++end;
    return {first, std::min(end, int(lines.size()))};
}

} // namespace

QStringList itemLines(const QStringList &lines, const QString &key)
{
    const auto [first, end] = itemRange(lines, 0, key);
    return lines.mid(first, end - first);
}

std::optional<QString> deleteItem(const QString &text, int entry)
{
    const QStringList lines = vb::splitLines(text);
    const int indexLines = indexLineCount(lines);
    if (entry < 0 || entry >= indexLines || !hasCodeLines(lines))
        return std::nullopt;
    const std::optional<QString> key = keyOfIndexLine(lines[entry]);
    if (!key)
        return std::nullopt;
    const auto [first, end] = itemRange(lines, indexLines, *key);
    const QString withoutBody = first < lines.size() ? replacedLines(text, first, end, {}) : text;
    return replacedLines(withoutBody, entry, entry + 1, {});
}

LeftByDelete leftByDelete(const QStringList &lines, int entry)
{
    LeftByDelete left;
    const int indexLines = indexLineCount(lines);
    if (entry < 0 || entry >= indexLines)
        return left;
    const std::optional<QString> key = keyOfIndexLine(lines[entry]);
    if (!key)
        return left;
    for (int i = 0; i < indexLines; ++i)
        if (i != entry && keyOfIndexLine(lines[i]) == key)
            left.entries << captionOfIndexLine(lines[i]);
    bool first = true;
    for (int i = indexLines; i < lines.size(); ++i)
        if (isKeyLineOf(lines[i], *key) && !std::exchange(first, false))
            ++left.items;
    return left;
}

namespace {

// The index line of the command's entry in the lines; -1 when it stands there
// not once.
int entryLine(const QStringList &lines, const ItemCommand &command)
{
    return std::max(indexLineOfTitle(lines, command.entry), -1);
}

} // namespace

std::optional<QStringList> ownLines(const QString &text, const ItemCommand &command)
{
    const QStringList lines = vb::splitLines(text);
    const int entry = entryLine(lines, command);
    if (entry < 0)
        return std::nullopt;
    QStringList own{lines[entry]};
    if (command.kind == ItemCommand::Delete)
        if (const std::optional<QString> key = keyOfIndexLine(lines[entry])) {
            const auto [first, end] = itemRange(lines, indexLineCount(lines), *key);
            own += lines.mid(first, end - first);
        }
    return own;
}

std::optional<QString> applied(const QString &text, const ItemCommand &command)
{
    const int entry = entryLine(vb::splitLines(text), command);
    if (entry < 0)
        return std::nullopt;
    switch (command.kind) {
    case ItemCommand::Add: return addItem(text, entry, command.item);
    case ItemCommand::Delete: return deleteItem(text, entry);
    case ItemCommand::Rename: return renameItem(text, entry, command.caption);
    }
    return std::nullopt;
}

LinesChanged linesChanged(const QStringList &was, const QStringList &now)
{
    const auto missing = [](const QStringList &of, const QStringList &in) {
        QHash<QString, int> count;
        for (const QString &line : in)
            ++count[line];
        QStringList out;
        for (const QString &line : of) {
            int &left = count[line];
            if (left > 0)
                --left;
            else
                out << line;
        }
        return out;
    };
    return {missing(now, was), missing(was, now)};
}

std::optional<QString> renameItem(const QString &text, int entry, const QString &caption)
{
    const QStringList lines = vb::splitLines(text);
    if (entry < 0 || entry >= indexLineCount(lines) || caption.size() < 2 || !hasCodeLines(lines))
        return std::nullopt;
    const QString line = lines[entry];
    const qsizetype open = keyStart(line);
    if (open < 0)
        return std::nullopt;
    const QList<vb::LineSpan> spans = vb::lineSpans(text);
    return text.left(spans[entry].start) + plusRun(line) + caption + line.mid(open) + text.mid(spans[entry].end);
}

QString captionOfIndexLine(const QString &line)
{
    const qsizetype open = keyStart(line);
    const QString head = open < 0 ? line : line.left(open);
    return head.mid(plusRun(head).size());
}

} // namespace workshop
