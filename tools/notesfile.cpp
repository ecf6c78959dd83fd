#include <tools/notesfile.h>

#include <addin/listedlines.h>
#include <workshop/libraryfile.h>

#include <runtime/ownlineends.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace tools {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Fills the file's text (past a byte-order mark, which `mark` tells of) and lines;
// the reason it could not be read, "" when it was read or is missing.
QString readTextOf(const QString &path, QString &text, QStringList &lines, bool &mark)
{
    if (path.size() < 2)
        return {};
    const vb::FileRead read = vb::readRegularFile(path);
    if (read.error == 53)
        return {};
    if (read.error != 0)
        return read.reason;
    mark = workshop::hasByteOrderMark(read.bytes);
    text = workshop::libraryText(read.bytes);
    lines = vb::splitLines(text);
    return {};
}

QString readLinesOf(const QString &path, QStringList &lines)
{
    QString text;
    bool mark = false;
    return readTextOf(path, text, lines, mark);
}

void appendLine(QString &text, const QString &line)
{
    text += line;
    text += CrLf;
}

// A marker counts only as a line of its own: a note or a notepad line that
// merely mentions it is text the user typed and stays where it is.
bool isMarkerLine(const QString &line, const char16_t *marker)
{
    return QStringView(line).trimmed() == QStringView(marker);
}

// Only "0," and "1," begin a note; "TODO, fix this" is a line of the user's.
bool isNoteLine(const QString &line)
{
    return line.startsWith(QLatin1String("0,")) || line.startsWith(QLatin1String("1,"));
}

QString firstUnsavable(const QString &text)
{
    for (QChar c : text)
        if (!vb::fits1252(QStringView(&c, 1)))
            return QString(c);
    return {};
}

} // namespace

NotesContent parseNotes(const QStringList &lines)
{
    NotesContent content;
    qsizetype i = 0;
    bool inTemplate = false;
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (isMarkerLine(line, NotePadMarker)) {
            ++i;
            break;
        }
        if (isMarkerLine(line, TemplateMarker)) {
            inTemplate = true;
            ++i;
            break;
        }
        if (isNoteLine(line))
            content.notes.append({line.mid(2), line.startsWith(u'1')});
        else
            content.kept.append({int(content.notes.size()) - 1, line});
    }
    QStringList notePad, procTemplate;
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (isMarkerLine(line, TemplateMarker)) {
            inTemplate = true;
            continue;
        }
        (inTemplate ? procTemplate : notePad).append(line);
    }
    content.notePad = notePad.join(CrLf);
    content.procTemplate = procTemplate.join(CrLf);
    return content;
}

QList<KeptLine> keptAmongNotes(const QList<KeptLine> &kept, const QList<int> &origins)
{
    QList<KeptLine> placed;
    placed.reserve(kept.size());
    int note = -1; // the last listed note read from the file at or before the line
    int next = 0;  // the first listed note not yet looked at
    for (const KeptLine &line : kept) {
        for (; next < origins.size() && origins[next] <= line.after; ++next) {
            if (origins[next] >= 0)
                note = next;
        }
        placed.append({note, line.text});
    }
    return placed;
}

QString sectionText(const QString &text)
{
    return text.trimmed().isEmpty() ? QString() : text;
}

namespace {

// The notes and the lines kept among them, each line ended by CR LF.
QString formatNotesPart(const NotesContent &content)
{
    QString out;
    qsizetype kept = 0;
    const auto keptUpTo = [&](qsizetype note) {
        for (; kept < content.kept.size() && content.kept[kept].after <= note; ++kept)
            appendLine(out, content.kept[kept].text);
    };
    keptUpTo(-1);
    for (qsizetype i = 0; i < content.notes.size(); ++i) {
        const Note &note = content.notes[i];
        appendLine(out, (note.done ? QStringLiteral("1,") : QStringLiteral("0,")) + note.text);
        keptUpTo(i);
    }
    keptUpTo(std::numeric_limits<qsizetype>::max());
    return out;
}

// A section's marker line and text, its last line ended by CR LF; "" when the text is not written.
QString formatSection(const char16_t *marker, const QString &text)
{
    const QString body = sectionText(text);
    if (body.isEmpty())
        return {};
    QString out;
    appendLine(out, QString::fromUtf16(marker));
    appendLine(out, body);
    return out;
}

bool endsInLineEnd(const QString &text)
{
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

// The parts of a notes file's text as it stands: the notes part, the notepad
// section and the template section, each with its marker line and line ends.
struct FileParts {
    QString notes;
    QString notePad;
    QString procTemplate;
};

FileParts partsOf(const QString &text)
{
    const QList<vb::LineSpan> spans = vb::lineSpans(text);
    const auto lineAt = [&](qsizetype i) { return text.mid(spans[i].start, spans[i].end - spans[i].start); };
    qsizetype pad = spans.size();
    qsizetype tmpl = spans.size();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (pad == spans.size() && isMarkerLine(lineAt(i), NotePadMarker)) {
            pad = i;
            continue;
        }
        if (isMarkerLine(lineAt(i), TemplateMarker)) {
            tmpl = i;
            break;
        }
    }
    const auto startOf = [&](qsizetype i) { return i < spans.size() ? spans[i].start : text.size(); };
    const qsizetype padStart = std::min(startOf(pad), startOf(tmpl));
    const qsizetype tmplStart = startOf(tmpl);
    return {text.left(padStart), text.mid(padStart, tmplStart - padStart), text.mid(tmplStart)};
}

} // namespace

QString formatNotes(const NotesContent &content)
{
    return formatNotesPart(content) + formatSection(NotePadMarker, content.notePad)
           + formatSection(TemplateMarker, content.procTemplate);
}

QString notesFileText(const NotesContent &content, const QString &written)
{
    const NotesContent asRead = parseNotes(vb::splitLines(written));
    if (asRead == content)
        return written;
    const QString usual = vb::lineEndOf(written);
    const FileParts was = partsOf(written);
    const QString parts[] = {
        vb::withOwnLineEnds(was.notes, formatNotesPart(content), usual),
        content.notePad == asRead.notePad ? was.notePad
                                          : vb::withOwnLineEnds(was.notePad, formatSection(NotePadMarker, content.notePad), usual),
        content.procTemplate == asRead.procTemplate
            ? was.procTemplate
            : vb::withOwnLineEnds(was.procTemplate, formatSection(TemplateMarker, content.procTemplate), usual),
    };
    QString out;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        if (!out.isEmpty() && !endsInLineEnd(out))
            out += usual; // a last line without its line end now has lines after it
        out += part;
    }
    return out;
}

NotesRead readNotesFile(const QString &path)
{
    QStringList lines;
    NotesRead read;
    read.unreadable = readTextOf(path, read.text, lines, read.byteOrderMark);
    read.content = parseNotes(lines);
    read.lines = lines;
    return read;
}

namespace {

// The lines before the first marker line: the notes and the lines kept among them.
qsizetype notesPartEnd(const QStringList &lines)
{
    qsizetype i = 0;
    while (i < lines.size() && !isMarkerLine(lines[i], NotePadMarker) && !isMarkerLine(lines[i], TemplateMarker))
        ++i;
    return i;
}

// The lines of `of` that `in` does not hold as often, in the order of `of`.
QStringList missingFrom(const QStringList &of, const QStringList &in)
{
    QHash<QString, int> count;
    for (const QString &line : in)
        ++count[line];
    QStringList missing;
    for (const QString &line : of) {
        int &left = count[line];
        if (left > 0)
            --left;
        else
            missing.append(line);
    }
    return missing;
}

// The kept lines of `now`'s notes part when it holds the notes part as read in
// order, with lines added anywhere; nothing when a line as read is gone.
std::optional<QList<KeptLine>> keptWithAdded(const QStringList &asRead, const QStringList &now)
{
    const qsizetype readEnd = notesPartEnd(asRead);
    const qsizetype nowEnd = notesPartEnd(now);
    QList<KeptLine> kept;
    qsizetype next = 0; // the first line as read not yet found in now
    int note = -1;      // the last note as read found so far
    for (qsizetype i = 0; i < nowEnd; ++i) {
        const bool asBefore = next < readEnd && now[i] == asRead[next];
        if (asBefore)
            ++next;
        if (asBefore && isNoteLine(now[i]))
            ++note;
        else
            kept.append({note, now[i]});
    }
    if (next < readEnd)
        return std::nullopt;
    return kept;
}

// Which lines of `a` and of `b` stand in a longest run of lines the two share
// in order; false (nothing marked) when, past the lines both begin and end
// with, the middle holds more than `MaxCells` pairs to compare.
constexpr qsizetype MaxCells = 4'000'000;

bool markShared(const QStringList &a, const QStringList &b, QList<bool> &inA, QList<bool> &inB)
{
    inA = QList<bool>(a.size(), false);
    inB = QList<bool>(b.size(), false);
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        inA[head] = inB[head] = true;
        ++head;
    }
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        inA[a.size() - 1 - tail] = inB[b.size() - 1 - tail] = true;
        ++tail;
    }
    const qsizetype n = a.size() - head - tail;
    const qsizetype m = b.size() - head - tail;
    if (n * m > MaxCells)
        return false;
    if (n == 0 || m == 0)
        return true;
    // length[i][j]: the longest shared run of a[head+i..] and b[head+j..].
    QList<quint32> length((n + 1) * (m + 1), 0);
    const auto at = [m](qsizetype i, qsizetype j) { return i * (m + 1) + j; };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            length[at(i, j)] = a[head + i] == b[head + j] ? length[at(i + 1, j + 1)] + 1
                                                          : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (a[head + i] == b[head + j]) {
            inA[head + i] = inB[head + j] = true;
            ++i, ++j;
        } else if (length[at(i + 1, j)] > length[at(i, j + 1)]) { // on a tie the line moved up is named
            ++i;
        } else {
            ++j;
        }
    }
    return true;
}

// How many times each line stands in `lines`.
QHash<QString, int> countOf(const QStringList &lines)
{
    QHash<QString, int> count;
    for (const QString &line : lines)
        ++count[line];
    return count;
}

// The kept lines of a save that writes over another program's change of the
// notes part: the lines as read that are no notes, and the lines of `now` it
// added (`added`), each after the last note as read that stands before it.
QList<KeptLine> keptOverwriting(const QStringList &asRead, const QStringList &now, const QStringList &added)
{
    const QStringList read = asRead.mid(0, notesPartEnd(asRead));
    const QStringList part = now.mid(0, notesPartEnd(now));
    QHash<QString, int> toAdd = countOf(added);
    const auto takeAdded = [&](const QString &line) {
        auto it = toAdd.find(line);
        if (it == toAdd.end() || *it == 0)
            return false;
        --*it;
        return true;
    };
    QList<KeptLine> kept;
    int note = -1; // the last note as read passed
    QList<bool> readShared, nowShared;
    if (!markShared(read, part, readShared, nowShared)) {
        // Too large to line up: the added lines follow the notes.
        for (const QString &line : read) {
            if (isNoteLine(line))
                ++note;
            else
                kept.append({note, line});
        }
        for (const QString &line : part)
            if (takeAdded(line))
                kept.append({note, line});
        return kept;
    }
    for (qsizetype i = 0, j = 0; i < read.size() || j < part.size();) {
        if (j < part.size() && !nowShared[j]) {
            if (takeAdded(part[j]))
                kept.append({note, part[j]});
            ++j;
            continue;
        }
        if (isNoteLine(read[i]))
            ++note;
        else
            kept.append({note, read[i]});
        if (readShared[i])
            ++j;
        ++i;
    }
    return kept;
}

} // namespace

NotesChange notesChangedSince(const QStringList &asRead, const QStringList &now)
{
    NotesChange change;
    const qsizetype readEnd = notesPartEnd(asRead);
    const qsizetype nowEnd = notesPartEnd(now);
    if (asRead.mid(readEnd) == now.mid(nowEnd))
        change.kept = keptWithAdded(asRead, now);
    if (change.kept)
        return change;
    // A line out of the shared run that both hold is one it moved.
    QList<bool> readShared, nowShared;
    if (!markShared(asRead, now, readShared, nowShared)) {
        change.added = missingFrom(now, asRead);
        change.removed = missingFrom(asRead, now);
        return change;
    }
    QStringList readRest, nowRest;
    for (qsizetype i = 0; i < asRead.size(); ++i)
        if (!readShared[i])
            readRest << asRead[i];
    for (qsizetype i = 0; i < now.size(); ++i)
        if (!nowShared[i])
            nowRest << now[i];
    change.added = missingFrom(nowRest, readRest);
    change.removed = missingFrom(readRest, nowRest);
    change.moved = missingFrom(nowRest, change.added);
    // A note whose mark alone another program changed (ticked it, say) is the window's
    // on Overwrite, not a second note.
    QSet<QString> removedNotes;
    for (const QString &line : std::as_const(change.removed))
        if (isNoteLine(line))
            removedNotes.insert(line.mid(2));
    QStringList keptAdded = change.added;
    keptAdded.removeIf([&](const QString &line) { return isNoteLine(line) && removedNotes.contains(line.mid(2)); });
    change.keptOverwriting = keptOverwriting(asRead, now, keptAdded);
    return change;
}

QString notesChangeQuestion(const QString &path, const NotesChange &change)
{
    QString text = QStringLiteral("The notes file \"%1\" was changed by another program since this window read it.")
                       .arg(path);
    text += addin::listedLines(QStringLiteral("Lines it added:"), change.added);
    text += addin::listedLines(QStringLiteral("Lines it removed or changed:"), change.removed);
    text += addin::listedLines(QStringLiteral("Lines it moved:"), change.moved);
    if (change.added.isEmpty() && change.removed.isEmpty() && change.moved.isEmpty())
        text += CrLf + CrLf + QStringLiteral("It changed the order of the lines.");
    return text + CrLf + CrLf
           + QStringLiteral("Overwrite writes the notes as this window has them in place of those changes, "
                            "the lines it added among the notes kept where they stand; Cancel writes nothing.");
}

std::optional<MarkerClash> markerClash(const NotesContent &content)
{
    const struct { const QString &text; bool inTemplate; } sections[] = {
        {content.notePad, false}, {content.procTemplate, true}};
    for (const auto &section : sections) {
        for (const vb::LineSpan &span : vb::lineSpans(section.text)) {
            const QString line = section.text.mid(span.start, span.end - span.start);
            if (isMarkerLine(line, TemplateMarker))
                return MarkerClash{section.inTemplate, span.start, line};
        }
    }
    return std::nullopt;
}

QString markerClashMessage(const MarkerClash &clash)
{
    const QString what = clash.inTemplate
                             ? QStringLiteral("The procedure template line \"%1\" would be dropped when the notes are read back.")
                             : QStringLiteral("The notepad line \"%1\" would be read back as the start of the procedure "
                                              "template, and the lines after it with it.");
    return what.arg(clash.line) + QStringLiteral(" Change that line (a word before or after the marker is enough) "
                                                 "and save again.");
}

void writeNotesFile(const QString &path, const NotesContent &content, const QString &written, bool byteOrderMark)
{
    if (const auto clash = markerClash(content))
        vb::raiseError(75, markerClashMessage(*clash));
    const QString text = notesFileText(content, written);
    const QString bad = firstUnsavable(text);
    if (!bad.isEmpty())
        vb::raiseError(75, QStringLiteral("The notes hold the character \"%1\", which the notes file "
                                          "cannot keep (Windows-1252). Remove it and save again.")
                               .arg(bad));
    QByteArray bytes = byteOrderMark ? QByteArray(workshop::ByteOrderMark) : QByteArray();
    vb::encode1252(text, bytes);
    vb::writeFileAtomic(path, bytes);
}

QString readProcedureTemplate(const QString &path)
{
    QStringList lines;
    readLinesOf(path, lines);
    qsizetype i = 0;
    while (i < lines.size() && !isMarkerLine(lines[i], TemplateMarker))
        ++i;
    QString text;
    for (++i; i < lines.size(); ++i)
        appendLine(text, lines[i]);
    return text;
}

} // namespace tools
