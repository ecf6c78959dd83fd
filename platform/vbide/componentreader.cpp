// Reading component files: header, designer block, attributes and code lines.
#include "filelines.h"
#include "loadproblems.h"
#include "projectfiles.h"
#include "projectfolders.h"

#include <runtime/textcodec.h>
#include <runtime/textfile.h>

#include <QDir>
#include <QFileInfo>

#include <unordered_set>

namespace vbide {
namespace {

bool startsWithWord(QStringView line, QLatin1StringView word)
{
    const QStringView t = line.trimmed();
    return t.startsWith(word, Qt::CaseInsensitive)
           && (t.size() == word.size() || t[word.size()].isSpace());
}

// A VB name at the start of text: a letter, then letters, digits and "_"; its length or 0.
qsizetype nameLength(QStringView text)
{
    if (text.isEmpty() || !text[0].isLetter())
        return 0;
    qsizetype n = 1;
    while (n < text.size() && (text[n].isLetterOrNumber() || text[n] == u'_'))
        ++n;
    return n;
}

// An attribute statement: "Attribute", a blank, a dotted name of any number of parts
// ("Caption.VB_ProcData.VB_Invoke_Property"), then "=". A code line that merely begins
// with the word (a Type member "Attribute As String") is code.
bool isAttributeLine(QStringView line)
{
    // Nearly every line is code: look at its first character before trimming it.
    qsizetype first = 0;
    while (first < line.size() && line[first].isSpace())
        ++first;
    if (first == line.size() || (line[first] != u'A' && line[first] != u'a'))
        return false;
    const QLatin1StringView word("Attribute");
    QStringView t = line.mid(first).trimmed();
    if (!startsWithWord(t, word))
        return false;
    t = t.mid(word.size()).trimmed();
    qsizetype n = nameLength(t);
    if (n == 0)
        return false;
    while (n < t.size() && t[n] == u'.') {
        const qsizetype part = nameLength(t.mid(n + 1));
        if (part == 0)
            return false;
        n += 1 + part;
    }
    return t.mid(n).trimmed().startsWith(u'=');
}

// Property names repeat on every control ("Height", "Left", ...): each is kept once.
class NamePool {
public:
    QString get(QStringView name)
    {
        const auto it = m_names.find(name);
        if (it != m_names.end())
            return *it;
        return *m_names.insert(name.toString()).first;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView s) const { return qHash(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> m_names;
};

struct FileParser {
    const FileLines &lines;
    const QString &file;
    QList<LoadMessage> &messages;
    size_t pos = 0;
    NamePool names;

    bool fail(size_t lineIndex, const QString &text)
    {
        messages.append({file, int(lineIndex) + 1, text});
        return false;
    }

    bool atEnd() const { return pos >= lines.size(); }
    QStringView current() const { return lines.view(pos).trimmed(); }

    // The name and value of a "name = value" line inside the designer block.
    std::pair<QString, QString> nameAndValue(QStringView t)
    {
        const qsizetype eq = t.indexOf(u'=');
        return {names.get(t.left(eq).trimmed()), t.mid(eq + 1).trimmed().toString()};
    }

    bool parseBlock(DesignerItem &item)
    {
        const size_t begin = pos;
        int depth = 1;
        item.kind = DesignerItem::Kind::Block;
        item.raw = lines.raw(pos);
        const QStringList words = current().toString().split(u' ', Qt::SkipEmptyParts);
        item.name = words.value(1);
        item.value = words.value(2);
        while (++pos < lines.size()) {
            item.blockLines.push_back(lines.raw(pos));
            const QStringView t = current();
            if (startsWithWord(t, QLatin1StringView("BeginProperty")))
                ++depth;
            else if (startsWithWord(t, QLatin1StringView("EndProperty")) && --depth == 0)
                return true;
            else if (depth == 1 && t.contains(u'='))
                item.blockValues.push_back(nameAndValue(t));
        }
        return fail(begin, QStringLiteral("BeginProperty without EndProperty"));
    }

    // A control opened by its Begin line, waiting for its End.
    struct OpenControl {
        std::unique_ptr<VBControl> control;
        size_t begin;
    };

    bool openControl(Designer *designer, std::vector<OpenControl> &open)
    {
        const QStringView line = lines.view(pos);
        if (open.size() >= size_t(kMaxControlNesting))
            return fail(pos, QStringLiteral("Controls are nested more than %1 levels deep").arg(kMaxControlNesting));
        const QList<QStringView> words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 3)
            return fail(pos, QStringLiteral("Begin line without a class and a name"));
        VBControl *container = open.empty() ? nullptr : open.back().control.get();
        auto control = std::make_unique<VBControl>(designer, container, names.get(words[1]), words[2].toString());
        control->beginLine = lines.raw(pos);
        qsizetype blanks = 0;
        while (blanks < line.size() && line[blanks].isSpace())
            ++blanks;
        control->indent = names.get(line.left(blanks));
        open.push_back({std::move(control), pos});
        return true;
    }

    // One line inside a control other than Begin and End; false on a fault.
    bool readControlItem(VBControl &control)
    {
        const QStringView t = current();
        DesignerItem item;
        if (startsWithWord(t, QLatin1StringView("BeginProperty"))) {
            if (!parseBlock(item))
                return false;
        } else if (startsWithWord(t, QLatin1StringView("EndProperty"))) {
            return fail(pos, QStringLiteral("EndProperty without BeginProperty"));
        } else if (t.contains(u'=')) {
            item.kind = DesignerItem::Kind::Property;
            item.raw = lines.raw(pos);
            std::tie(item.name, item.value) = nameAndValue(t);
        } else {
            item.raw = lines.raw(pos);
        }
        control.items.push_back(std::move(item));
        return true;
    }

    // The designer block from its Begin line to the matching End. Nested
    // controls are kept on a stack of their own, not the call stack.
    std::unique_ptr<VBControl> parseControl(Designer *designer)
    {
        std::vector<OpenControl> open;
        if (!openControl(designer, open))
            return {};
        while (++pos < lines.size()) {
            const QStringView t = current();
            if (t.compare(QLatin1StringView("End"), Qt::CaseInsensitive) == 0) {
                std::unique_ptr<VBControl> done = std::move(open.back().control);
                done->endLine = lines.raw(pos);
                open.pop_back();
                if (open.empty())
                    return done;
                DesignerItem item;
                item.kind = DesignerItem::Kind::Control;
                item.control = std::move(done);
                open.back().control->items.push_back(std::move(item));
            } else if (startsWithWord(t, QLatin1StringView("Begin"))) {
                if (!openControl(designer, open))
                    return {};
            } else if (!readControlItem(*open.back().control)) {
                return {};
            }
        }
        fail(open.back().begin, QStringLiteral("Begin without End"));
        return {};
    }
};

ComponentType typeFromDesigner(const QString &progId, ComponentType hint)
{
    static constexpr std::pair<const char *, ComponentType> kinds[] = {
        {"VB.Form", ComponentType::VBForm},           {"VB.MDIForm", ComponentType::VBMDIForm},
        {"VB.UserControl", ComponentType::UserControl}, {"VB.PropertyPage", ComponentType::PropPage},
        {"VB.UserDocument", ComponentType::DocObject},
    };
    for (const auto &[id, type] : kinds) {
        if (progId.compare(QLatin1String(id), Qt::CaseInsensitive) == 0)
            return type;
    }
    return hint == ComponentType::MSForm ? hint : ComponentType::ActiveXDesigner;
}

bool hasDesignerBlock(ComponentType t)
{
    return t != ComponentType::StdModule && t != ComponentType::ClassModule;
}

QString nameFromAttribute(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    QStringView v = line.mid(eq + 1).trimmed();
    if (v.startsWith(u'"'))
        v = v.mid(1);
    if (v.endsWith(u'"'))
        v.chop(1);
    return v.toString();
}

} // namespace

namespace {

constexpr std::pair<const char *, const char *> kCompanions[] = {
    {"frm", "frx"}, {"ctl", "ctx"}, {"pag", "pgx"}, {"dob", "dox"}, {"dsr", "dca"}};

} // namespace

QString companionNameOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    for (const auto &[ext, companion] : kCompanions) {
        if (info.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return info.path() + u'/' + info.completeBaseName() + u'.' + QLatin1String(companion);
    }
    return {};
}

QString companionFileOf(const QString &fileName, FolderIndex &folders)
{
    const QFileInfo info(fileName);
    for (const auto &[ext, companion] : kCompanions) {
        if (info.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) != 0)
            continue;
        const QString wanted = info.completeBaseName() + u'.' + QLatin1String(companion);
        if (const QString found = folders.find(info.absolutePath(), wanted); !found.isEmpty())
            return found;
    }
    return {};
}

QString companionFileOf(const QString &fileName)
{
    FolderIndex folders;
    return companionFileOf(fileName, folders);
}


namespace {

// The component of a file's text; bytes, when not null, are the file's bytes that the text
// was decoded from.
std::unique_ptr<VBComponent> componentFromFile(VBComponents &components, QString text, QByteArray bytes,
                                               ComponentType typeHint, QList<LoadMessage> &messages,
                                               const QString &fileName)
{
    // The code lines stay in bytes that give their text back exactly.
    if (bytes.isNull()) {
        bytes = vb::encode1252(text);
        if (vb::decode1252(bytes) != text)
            bytes = QByteArray();
    }
    const FileLines lines(std::move(text));
    FileParser parser{lines, fileName, messages, 0, {}};
    std::vector<RawLine> prefix;
    std::vector<RawLine> suffix;
    std::unique_ptr<VBControl> root;
    auto designer = std::make_unique<Designer>();
    QString name;
    // Header: VERSION, a class's BEGIN..END, Object lines, the designer block.
    // Header lines after the designer block are kept after it.
    while (!parser.atEnd()) {
        const QStringView t = parser.current();
        std::vector<RawLine> &header = root ? suffix : prefix;
        if (startsWithWord(t, QLatin1StringView("VERSION")) || startsWithWord(t, QLatin1StringView("Object"))) {
            header.push_back(lines.raw(parser.pos++));
        } else if (t == QLatin1StringView("BEGIN")) {
            const size_t begin = parser.pos;
            while (!parser.atEnd() && parser.current() != QLatin1StringView("END"))
                header.push_back(lines.raw(parser.pos++));
            if (parser.atEnd()) {
                parser.fail(begin, QStringLiteral("BEGIN without END"));
                return {};
            }
            header.push_back(lines.raw(parser.pos++));
        } else if (startsWithWord(t, QLatin1StringView("Begin")) && !root) {
            root = parser.parseControl(designer.get());
            if (!root)
                return {};
            ++parser.pos;
        } else {
            break;
        }
    }
    if (hasDesignerBlock(typeHint) && typeHint != ComponentType::ResFile && !root) {
        parser.fail(std::min(parser.pos, lines.size()),
                    lines.empty() ? QStringLiteral("The file is empty")
                                  : QStringLiteral("The file header has no designer block (Begin ... End)"));
        return {};
    }
    // Module attributes, then the code.
    const size_t attributesAt = std::min(parser.pos, lines.empty() ? 0 : lines.size() - 1);
    while (!parser.atEnd() && isAttributeLine(parser.current())) {
        const QStringView t = parser.current();
        if (t.mid(9).trimmed().startsWith(QLatin1StringView("VB_Name"), Qt::CaseInsensitive))
            name = nameFromAttribute(t);
        suffix.push_back(lines.raw(parser.pos++));
    }
    std::vector<CodeModule::StoredLine> code;
    std::vector<std::vector<RawLine>> hidden;
    code.reserve(lines.size() - std::min(parser.pos, lines.size()));
    for (; !parser.atEnd(); ++parser.pos) {
        if (!isAttributeLine(lines.view(parser.pos))) {
            code.push_back(lines.stored(parser.pos));
        } else if (code.empty()) {
            suffix.push_back(lines.raw(parser.pos));
        } else {
            if (code.back().hidden == 0) {
                hidden.emplace_back();
                code.back().hidden = quint32(hidden.size());
            }
            hidden.back().push_back(lines.raw(parser.pos));
        }
    }
    if (name.isEmpty() && typeHint != ComponentType::StdModule) {
        parser.fail(attributesAt, QStringLiteral("The file header is incomplete: no Attribute VB_Name"));
        return {};
    }
    if (name.isEmpty())
        name = QFileInfo(fileName).completeBaseName();
    auto result = std::make_unique<VBComponent>(&components,
                                                root ? typeFromDesigner(root->ProgId(), typeHint) : typeHint, name);
    if (!lines.empty() && lines.eol(0) != LineEnd::None)
        result->eol = lines.eol(0);
    result->prefix = std::move(prefix);
    result->suffix = std::move(suffix);
    result->fileName = fileName;
    result->CodeModule()->setDefaultEol(result->eol);
    if (!bytes.isNull()) {
        result->CodeModule()->setLoadedLines(std::move(bytes), std::move(code), std::move(hidden));
    } else {
        std::vector<CodeLine> texts;
        for (const CodeModule::StoredLine &line : code)
            texts.push_back({lines.textOf(line), line.eol, line.hidden ? std::move(hidden[line.hidden - 1]) : std::vector<RawLine>()});
        result->CodeModule()->setCodeLines(std::move(texts));
    }
    if (root) {
        designer->setRoot(std::move(root));
        result->setDesigner(std::move(designer));
    }
    return result;
}

} // namespace

std::unique_ptr<VBComponent> componentFromText(VBComponents &components, QString text,
                                               ComponentType typeHint, QList<LoadMessage> &messages,
                                               const QString &fileName)
{
    return componentFromFile(components, std::move(text), QByteArray(), typeHint, messages, fileName);
}

namespace {
const QLatin1String kCannotRead("Cannot read the file");
const QLatin1String kNotFound("File not found: '");
} // namespace

bool namesUnreadableFile(const LoadMessage &message) { return message.text.startsWith(kCannotRead); }

QString missingFileNamed(const LoadMessage &message)
{
    if (message.line <= 0 || !message.text.startsWith(kNotFound) || !message.text.endsWith(u'\''))
        return {};
    return message.text.mid(kNotFound.size(), message.text.size() - kNotFound.size() - 1);
}

std::optional<vb::FileRead> readNamedFile(const QString &path, const QString &shown, const QString &file,
                                          int line, QList<LoadMessage> &messages)
{
    vb::FileRead read = vb::readRegularFile(path);
    if (read.error == 0)
        return read;
    // A line of a project file names the file; a file reported itself does not.
    const QString name = line > 0 ? QStringLiteral(" '%1'").arg(shown) : QString();
    messages.append({file, line,
                     read.error == 53 ? QStringLiteral("File not found") + (line > 0 ? u':' + name : QString())
                                      : QString(kCannotRead + QStringLiteral("%1: %2").arg(name, read.reason))});
    return std::nullopt;
}

std::unique_ptr<VBComponent> componentFromBytes(VBComponents &components, const QString &path,
                                                const QByteArray &bytes, ComponentType typeHint,
                                                QList<LoadMessage> &messages)
{
    FolderIndex folders;
    return componentFromBytes(components, path, bytes, typeHint, messages, folders);
}

std::unique_ptr<VBComponent> componentFromBytes(VBComponents &components, const QString &path,
                                                const QByteArray &bytes, ComponentType typeHint,
                                                QList<LoadMessage> &messages, FolderIndex &folders)
{
    if (typeHint == ComponentType::ResFile || typeHint == ComponentType::RelatedDocument) {
        auto c = std::make_unique<VBComponent>(&components, typeHint, QFileInfo(path).fileName());
        c->fileName = path;
        c->rawBytes = bytes;
        return c;
    }
    const qsizetype nul = bytes.indexOf(char(kBinaryMark));
    if (nul >= 0) {
        messages.append({path, int(bytes.left(nul).count('\n')) + 1,
                         QStringLiteral("The file holds binary data, not Visual Basic source")});
        return {};
    }
    QByteArray source = bytes.isNull() ? QByteArray("") : bytes;
    auto c = componentFromFile(components, vb::decode1252(bytes), std::move(source), typeHint, messages, path);
    if (c)
        c->companionFile = companionFileOf(path, folders);
    return c;
}

std::unique_ptr<VBComponent> loadComponent(VBComponents &components, const QString &path,
                                           ComponentType typeHint, QList<LoadMessage> &messages)
{
    const std::optional<vb::FileRead> read = readNamedFile(path, path, path, 0, messages);
    if (!read)
        return nullptr;
    auto c = componentFromBytes(components, path, read->bytes, typeHint, messages);
    if (c) {
        c->fileStamp = read->stamp;
        c->fileLink = linkLeadsTo(path);
    }
    return c;
}

} // namespace vbide
