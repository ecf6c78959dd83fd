#include <workshop/libraryedit.h>

#include <workshop/libraryfile.h>
#include <runtime/strings.h>
#include <runtime/textfile.h>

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

std::optional<QString> deleteItem(const QString &text, int entry)
{
    const QStringList lines = vb::splitLines(text);
    const int indexLines = indexLineCount(lines);
    if (entry < 0 || entry >= indexLines || !hasCodeLines(lines))
        return std::nullopt;
    const QString line = lines[entry];
    const qsizetype open = keyStart(line);
    if (open < 0)
        return std::nullopt;
    const QString keyPart = line.mid(open);
    const qsizetype close = keyPart.indexOf(u'}');
    if (close < 1)
        return std::nullopt;
    const QString key = vb::UCase(keyPart.left(close + 1));
    // The item's lines: its key line up to the next line beginning "{".
    int first = indexLines;
    while (first < lines.size() && vb::UCase(lines[first].trimmed()) != key)
        ++first;
    int end = first + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'{'))
        ++end;
    const QString withoutBody = first < lines.size() ? replacedLines(text, first, end, {}) : text;
    return replacedLines(withoutBody, entry, entry + 1, {});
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
