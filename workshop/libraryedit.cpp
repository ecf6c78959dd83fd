#include <workshop/libraryedit.h>

#include <workshop/libraryfile.h>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString CrLf = QStringLiteral("\r\n");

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

// Joins index lines and code lines (the separator first). Whether there is
// anything to write was decided on the file as read, not on what is left:
// deleting the last item leaves the separator alone.
QString joined(const QStringList &index, const QStringList &code, const QString &extra = {})
{
    QString out;
    for (const QString &l : index)
        out += l + CrLf;
    for (const QString &l : code)
        out += l + CrLf;
    return out + extra;
}

QStringList codeLines(const QStringList &lines)
{
    return lines.mid(indexLineCount(lines));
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

std::optional<QString> addItem(const QStringList &lines, int entry, const NewItem &item)
{
    const QString key = keyOfName(item.name);
    QStringList index = lines.mid(0, indexLineCount(lines));
    if (entry >= 0 && entry < index.size()) {
        const QString line = plusRun(index[entry]) + item.caption + key + (item.executable ? QStringLiteral("!") : QString());
        index.insert(item.over ? entry : entry + 1, line);
    }
    if (!hasCodeLines(lines))
        return std::nullopt;
    QString body = QStringLiteral("File:") + item.file;
    if (item.executable)
        body = QStringLiteral("EXEC{") + CrLf + body + CrLf + u'}';
    return joined(index, codeLines(lines), CrLf + key + CrLf + body + CrLf);
}

std::optional<QString> deleteItem(const QStringList &lines, int entry)
{
    QStringList index = lines.mid(0, indexLineCount(lines));
    if (entry < 0 || entry >= index.size() || !hasCodeLines(lines))
        return std::nullopt;
    const QString line = index[entry];
    const qsizetype open = keyStart(line);
    if (open < 0)
        return std::nullopt;
    const QString keyPart = line.mid(open);
    const qsizetype close = keyPart.indexOf(u'}');
    if (close < 1)
        return std::nullopt;
    const QString key = vb::UCase(keyPart.left(close + 1));
    index.removeAt(entry);
    QStringList code;
    bool dropping = false;
    bool dropped = false;
    for (const QString &l : codeLines(lines)) {
        const QString t = l.trimmed();
        if (!dropped && vb::UCase(t) == key) {
            dropping = true;
            dropped = true;
            continue;
        }
        if (dropping && t.startsWith(u'{'))
            dropping = false;
        if (!dropping)
            code << l;
    }
    return joined(index, code);
}

std::optional<QString> renameItem(const QStringList &lines, int entry, const QString &caption)
{
    QStringList index = lines.mid(0, indexLineCount(lines));
    if (entry < 0 || entry >= index.size() || caption.size() < 2 || !hasCodeLines(lines))
        return std::nullopt;
    const QString line = index[entry];
    const qsizetype open = keyStart(line);
    if (open < 0)
        return std::nullopt;
    index[entry] = plusRun(line) + caption + line.mid(open);
    return joined(index, codeLines(lines));
}

QString captionOfIndexLine(const QString &line)
{
    const qsizetype open = keyStart(line);
    const QString head = open < 0 ? line : line.left(open);
    return head.mid(plusRun(head).size());
}

} // namespace workshop
