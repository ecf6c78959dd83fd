#include "codemodule.h"

#include "codepane.h"
#include "vbcomponent.h"

#include <runtime/textcodec.h>
#include <runtime/vberror.h>

namespace vbide {

QLatin1StringView lineEndText(LineEnd eol)
{
    switch (eol) {
    case LineEnd::CrLf: return QLatin1StringView("\r\n");
    case LineEnd::Lf: return QLatin1StringView("\n");
    case LineEnd::Cr: return QLatin1StringView("\r");
    case LineEnd::None: break;
    }
    return {};
}

CodeLine CodeLines::iterator::operator*() const
{
    return CodeLines(*m_module)[m_index];
}

size_t CodeLines::size() const
{
    return size_t(m_module->CountOfLines());
}

CodeLine CodeLines::operator[](size_t index) const
{
    const std::span<const RawLine> hidden = m_module->hiddenAt(index);
    return {m_module->stringAt(index), m_module->eolAt(index), {hidden.begin(), hidden.end()}};
}

CodeLines::operator std::vector<CodeLine>() const
{
    std::vector<CodeLine> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        lines.push_back((*this)[i]);
    return lines;
}

CodeModule::CodeModule(VBComponent *parent) : m_parent(parent) {}

CodeModule::~CodeModule()
{
    delete m_pane; // before this object's own parts go: the pane unregisters itself
}

QString CodeModule::Name() const
{
    return m_parent ? m_parent->Name() : QString();
}

vbide::CodePane *CodeModule::CodePane()
{
    if (!m_pane)
        m_pane = new vbide::CodePane(this);
    return m_pane;
}

void CodeModule::checkLine(int line, int last) const
{
    if (line < 1 || line > last)
        vb::raiseError(9);
}

int CodeModule::CountOfDeclarationLines() const
{
    if (m_procsValid)
        return m_procs.declarationLines;
    // The lines up to the first procedure tell it; the full table waits until asked for.
    if (m_declarationLines < 0)
        m_declarationLines = scanProcedures(CountOfLines(), [this](int i) { return stringAt(size_t(i - 1)); },
                                            ScanExtent::Declarations).declarationLines;
    return m_declarationLines;
}

QString CodeModule::stringAt(size_t index) const
{
    const StoredLine &line = m_lines[index];
    if (line.edited)
        return m_edited[line.start];
    if (line.length == 0)
        return QStringLiteral("");
    return vb::decode1252(QByteArrayView(m_bytes).sliced(line.start, line.length));
}

void CodeModule::textInto(size_t index, QString &out) const
{
    const StoredLine &line = m_lines[index];
    if (line.edited)
        out = m_edited[line.start];
    else
        vb::decode1252(QByteArrayView(m_bytes).sliced(line.start, line.length), out);
}

bool CodeModule::fits1252At(size_t index) const
{
    const StoredLine &line = m_lines[index];
    return !line.edited || vb::fits1252(m_edited[line.start]);
}

std::optional<QByteArrayView> CodeModule::loadedBytesAt(size_t index) const
{
    const StoredLine &line = m_lines[index];
    if (line.edited)
        return std::nullopt;
    return QByteArrayView(m_bytes).sliced(line.start, line.length);
}

std::span<const RawLine> CodeModule::hiddenAt(size_t index) const
{
    const quint32 group = m_lines[index].hidden;
    return group ? std::span<const RawLine>(m_hidden[group - 1]) : std::span<const RawLine>();
}

QString CodeModule::Lines(int firstLine, int count) const
{
    if (count < 0)
        vb::raiseError(5);
    if (count == 0)
        return {};
    checkLine(firstLine, CountOfLines());
    const int last = std::min(CountOfLines(), firstLine + count - 1);
    if (firstLine == last)
        return stringAt(size_t(firstLine - 1));
    QString text;
    QString line;
    for (int i = firstLine; i <= last; ++i) {
        if (i > firstLine)
            text += QLatin1String("\r\n");
        textInto(size_t(i - 1), line);
        text += line;
    }
    return text;
}

const ProcTable &CodeModule::procedures() const
{
    if (!m_procsValid) {
        m_procs = scanProcedures(CountOfLines(), [this](int i) { return stringAt(size_t(i - 1)); });
        m_procsValid = true;
    }
    return m_procs;
}

QString CodeModule::ProcOfLine(int line, ProcKind &kind) const
{
    checkLine(line, CountOfLines());
    const auto &procs = procedures().procs;
    auto it = std::upper_bound(procs.begin(), procs.end(), line,
                               [](int l, const ProcEntry &p) { return l < p.startLine; });
    if (it == procs.begin()) {
        kind = ProcKind::Proc;
        return {};
    }
    --it;
    kind = it->kind;
    return it->name;
}

const ProcEntry &CodeModule::procEntry(const QString &name, ProcKind kind) const
{
    // Sub and Function share kind 0; a property is found under any of its kinds' own.
    const ProcTable &table = procedures();
    const auto it = table.byName.constFind(ProcTable::nameKey(name, kind));
    if (it == table.byName.cend())
        vb::raiseError(35);
    return table.procs[size_t(*it)];
}

int CodeModule::ProcStartLine(const QString &name, ProcKind kind) const
{
    return procEntry(name, kind).startLine;
}

int CodeModule::ProcBodyLine(const QString &name, ProcKind kind) const
{
    return procEntry(name, kind).bodyLine;
}

int CodeModule::ProcCountLines(const QString &name, ProcKind kind) const
{
    return procEntry(name, kind).countLines();
}

CodeModule::StoredLine CodeModule::storeEdited(QString text, LineEnd eol)
{
    m_edited.push_back(std::move(text));
    return StoredLine::of(quint32(m_edited.size() - 1), 0, eol, true);
}

// Drops the texts of lines that were deleted or replaced since.
void CodeModule::compactEdited()
{
    std::vector<QString> kept;
    for (StoredLine &line : m_lines) {
        if (!line.edited)
            continue;
        kept.push_back(std::move(m_edited[line.start]));
        line.start = quint32(kept.size() - 1);
    }
    m_edited = std::move(kept);
    m_compactAt = std::max<size_t>(64, 2 * m_edited.size());
}

std::vector<CodeModule::StoredLine> CodeModule::splitText(const QString &text)
{
    std::vector<StoredLine> out;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        out.push_back(storeEdited(text.mid(begin, i - begin), m_defaultEol));
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    return out;
}

void CodeModule::edited(int first)
{
    if (m_edited.size() > m_compactAt)
        compactEdited();
    m_procsValid = false;
    m_declarationLines = -1;
    m_dirty = true;
    Q_EMIT linesChanged(first);
}

void CodeModule::InsertLines(int line, const QString &text)
{
    checkLine(line, CountOfLines() + 1);
    std::vector<StoredLine> added = splitText(text);
    // A module that ended without a final line end keeps ending that way.
    if (line == CountOfLines() + 1 && line > 1 && m_lines.back().eol == LineEnd::None) {
        m_lines.back().eol = m_defaultEol;
        added.back().eol = LineEnd::None;
    }
    m_lines.insert(m_lines.begin() + (line - 1), added.begin(), added.end());
    edited(line);
}

void CodeModule::DeleteLines(int firstLine, int count)
{
    checkLine(firstLine, CountOfLines());
    if (count < 0 || firstLine + count - 1 > CountOfLines())
        vb::raiseError(5);
    const bool removesLast = firstLine + count - 1 == CountOfLines();
    const LineEnd lastEol = m_lines.back().eol;
    m_lines.erase(m_lines.begin() + (firstLine - 1), m_lines.begin() + (firstLine - 1 + count));
    if (removesLast && !m_lines.empty())
        m_lines.back().eol = lastEol;
    edited(firstLine);
}

void CodeModule::ReplaceLine(int line, const QString &text)
{
    checkLine(line, CountOfLines());
    std::vector<StoredLine> added = splitText(text);
    const StoredLine &old = m_lines[line - 1];
    // Hidden attributes stay after the first new line; the old line end goes with the last.
    added.back().eol = old.eol;
    added.front().hidden = old.hidden;
    m_lines[line - 1] = added.front();
    m_lines.insert(m_lines.begin() + line, added.begin() + 1, added.end());
    edited(line);
}

void CodeModule::AddFromString(const QString &text)
{
    const int at = procedures().procs.empty() ? CountOfLines() + 1 : CountOfDeclarationLines() + 1;
    InsertLines(at, text);
}

void CodeModule::setCodeLines(std::vector<CodeLine> lines)
{
    m_bytes.clear();
    m_lines.clear();
    m_edited.clear();
    m_hidden.clear();
    m_lines.reserve(lines.size());
    for (CodeLine &line : lines) {
        m_lines.push_back(storeEdited(std::move(line.text), line.eol));
        if (!line.hidden.empty()) {
            m_hidden.push_back(std::move(line.hidden));
            m_lines.back().hidden = quint32(m_hidden.size());
        }
    }
    m_compactAt = std::max<size_t>(64, 2 * m_edited.size());
    m_procsValid = false;
    m_declarationLines = -1;
    m_dirty = false;
    Q_EMIT linesChanged(1);
}

void CodeModule::setLoadedLines(QByteArray bytes, std::vector<StoredLine> lines, std::vector<std::vector<RawLine>> hidden)
{
    m_bytes = std::move(bytes);
    m_lines = std::move(lines);
    m_hidden = std::move(hidden);
    m_edited.clear();
    m_compactAt = 64;
    m_procsValid = false;
    m_declarationLines = -1;
    m_dirty = false;
    Q_EMIT linesChanged(1);
}

} // namespace vbide
