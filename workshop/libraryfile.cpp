#include "libraryfile.h"

#include "blanks.h"

#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/strings.h>

namespace workshop {

namespace {

constexpr int CaptionKeyGap = 200; // blanks between a caption and its key in the tree

bool isIndexLine(const QString &line) { return line.startsWith(QLatin1Char('+')); }

// Position (0-based) of the closing "}" of a key line, or -1.
qsizetype keyLineClose(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('{')))
        return -1;
    const qsizetype close = trimmed.indexOf(QLatin1Char('}'));
    return close >= 2 ? close : -1;
}

using vb::LineSpan;
using vb::lineSpans;

QString lineText(const QString &text, const LineSpan &line)
{
    return text.mid(line.start, line.end - line.start);
}

// Which side of an empty line a position on it stands for.
enum class Edge { Start, End };

// The position in the source of a position of the normalised text that
// stands at a line's start or end (lines correspond one to one).
std::optional<qsizetype> sourcePosition(const QList<LineSpan> &code, const QList<LineSpan> &source,
                                        qsizetype sourceSize, qsizetype pos, Edge edge)
{
    for (qsizetype i = 0; i < code.size(); ++i) {
        const LineSpan &line = code[i];
        if (pos < line.start || pos > line.end)
            continue;
        const bool atStart = pos == line.start;
        const bool atEnd = pos == line.end;
        if (atStart && (!atEnd || edge == Edge::Start))
            return source[i].start;
        if (atEnd)
            return source[i].end;
        return std::nullopt; // inside a line
    }
    if (code.isEmpty() ? pos == 0 : pos == code.last().next)
        return sourceSize;
    return std::nullopt; // between a line's end and the next line
}

} // namespace

bool hasByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith(ByteOrderMark);
}

QString libraryText(const QByteArray &bytes)
{
    return vb::decode1252(hasByteOrderMark(bytes) ? bytes.mid(3) : bytes);
}

QString withLineEnds(const QString &text, const QString &lineEnd)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (const LineSpan &line : lineSpans(text)) {
        out += QStringView(text).mid(line.start, line.end - line.start);
        if (line.next > line.end)
            out += lineEnd;
    }
    return out;
}

TitleEntry qbColorTitle()
{
    return {QStringLiteral("     Using QBColor function"), TitleLevelBase, false};
}

TitleEntry titleEntryOf(const QString &indexLine)
{
    const qsizetype k = indexLine.lastIndexOf(QLatin1Char('+')) + 1; // 1-based
    QString text = trimBlanks(indexLine.mid(k));
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    if (brace >= 1)
        text = text.left(brace) + QString(CaptionKeyGap, QLatin1Char(' ')) + vb::UCase(text.mid(brace));
    return {text, TitleLevelBase + int(k), k != 1};
}

QString captionOfTitle(const QString &titleText)
{
    const qsizetype gap = titleText.indexOf(QString(CaptionKeyGap, QLatin1Char(' ')));
    return (gap < 0 ? titleText : titleText.left(gap)).trimmed();
}

bool isKeyLine(const QString &line)
{
    return keyLineClose(trimBlanks(line)) >= 0;
}

QString normaliseCodeLine(const QString &line)
{
    const QString trimmed = trimBlanks(line);
    const qsizetype close = keyLineClose(trimmed);
    if (close < 0)
        return trimmed;
    return QLatin1Char('{') + vb::UCase(trimBlanks(trimmed.mid(1, close - 1))) + QLatin1Char('}');
}

LibraryLoad parseLibrary(const QString &text)
{
    LibraryLoad load;
    load.titles << qbColorTitle();
    const QList<LineSpan> lines = lineSpans(text);
    qsizetype i = 0;
    // The full load counts any line holding a "+" as index, as the tree loader does.
    for (; i < lines.size() && lineText(text, lines[i]).contains(QLatin1Char('+')); ++i)
        load.titles << titleEntryOf(lineText(text, lines[i]));
    const qsizetype codeStart = i == 0 ? 0 : lines[i - 1].next;
    load.indexText = text.left(codeStart);
    if (load.titles.size() == 1)
        return load; // no index: no code part either
    load.codeSource = text.mid(codeStart);
    load.codeText = normaliseCodePart(load.codeSource);
    return load;
}

LibraryLoad parseLibrary(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + crlf();
    return parseLibrary(text);
}

QString normaliseCodePart(const QString &codeSource)
{
    QString code;
    for (const LineSpan &line : lineSpans(codeSource))
        code += normaliseCodeLine(lineText(codeSource, line)) + crlf();
    return code;
}

std::optional<SourceSpan> sourceSpanOf(const QString &codeText, const QString &codeSource,
                                       qsizetype start, qsizetype length)
{
    const QList<LineSpan> code = lineSpans(codeText);
    const QList<LineSpan> source = lineSpans(codeSource);
    if (code.size() != source.size() || start < 0 || length < 0 || start + length > codeText.size())
        return std::nullopt;
    const auto from = sourcePosition(code, source, codeSource.size(), start, Edge::Start);
    const auto to = length == 0 ? from : sourcePosition(code, source, codeSource.size(), start + length, Edge::End);
    if (!from || !to || *to < *from)
        return std::nullopt;
    return SourceSpan{*from, *to - *from};
}

QList<TitleEntry> parseIndex(const QStringList &lines)
{
    QList<TitleEntry> titles{qbColorTitle()};
    for (const QString &line : lines) {
        if (!line.contains(QLatin1Char('+')))
            break;
        titles << titleEntryOf(line);
    }
    return titles;
}

ItemLookup findItem(const QStringList &lines, const QString &key)
{
    ItemLookup item;
    qsizetype i = 0;
    while (i < lines.size() && isIndexLine(lines[i]))
        ++i;
    ++i; // the separator line, dropped unread
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!item.found) {
            item.codeText += line + crlf();
            const qsizetype at = line.indexOf(key);
            item.found = at == 0 || at == 1;
        } else if (line.startsWith(QLatin1Char('{'))) {
            break;
        } else {
            item.scriptText += line + crlf();
        }
    }
    return item;
}

std::optional<QString> itemKeyOf(const QStringList &lines, const QString &name)
{
    QString wanted = trimBlanks(name);
    if (wanted.startsWith(QLatin1Char('{')) && wanted.endsWith(QLatin1Char('}')))
        wanted = trimBlanks(wanted.mid(1, wanted.size() - 2));
    if (wanted.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    while (i < lines.size() && isIndexLine(lines[i]))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype open = line.indexOf(QLatin1Char('{'));
        const qsizetype close = line.indexOf(QLatin1Char('}'), open + 1);
        if (open < 0 || close < open + 2 || !trimBlanks(line.left(open)).isEmpty())
            continue;
        if (trimBlanks(line.mid(open + 1, close - open - 1)).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString key = line.mid(open, close - open + 1);
        if (findItem(lines, key).found)
            return key;
    }
    return std::nullopt;
}

std::optional<QString> commonDefinition(const QString &codeText, const QString &variable)
{
    const QStringList lines = codeText.split(crlf());
    const qsizetype start = lines.indexOf(QStringLiteral("{COMMON}"));
    if (start < 0)
        return std::nullopt;
    const QString wanted = vb::UCase(variable) + QLatin1Char('=');
    std::optional<QString> value;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1Char('}')))
            return value; // the block is complete only with its closing line
        if (!value && vb::UCase(line).startsWith(wanted))
            value = line.mid(wanted.size());
    }
    return std::nullopt;
}

QList<CommonConstant> commonConstantsOf(const QStringList &lines)
{
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        if (!isIndexLine(lines[i])
            && vb::UCase(trimBlanks(lines[i])).startsWith(QLatin1String("{COMMON}")))
            break;
    }
    QList<CommonConstant> constants;
    for (++i; i < lines.size(); ++i) {
        const QString line = ltrimBlanks(lines[i]);
        if (line.startsWith(QLatin1Char('}')))
            break;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('$')) || equals < 2)
            continue;
        constants.append({vb::UCase(line.mid(1, equals - 1)), line.mid(equals + 1)});
    }
    return constants;
}

QString commonStoreEntries(const QStringList &lines)
{
    QString entries;
    for (const CommonConstant &c : commonConstantsOf(lines))
        entries += QStringLiteral("<(_$") + c.name + QLatin1Char('=') + c.value;
    return entries;
}

} // namespace workshop
