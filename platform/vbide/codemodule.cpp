#include "codemodule.h"

#include "codepane.h"
#include "vbcomponent.h"

#include <runtime/vberror.h>

namespace vbide {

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
    return procedures().declarationLines;
}

QString CodeModule::Lines(int firstLine, int count) const
{
    if (count < 0)
        vb::raiseError(5);
    if (count == 0)
        return {};
    checkLine(firstLine, CountOfLines());
    const int last = std::min(CountOfLines(), firstLine + count - 1);
    QString text;
    for (int i = firstLine; i <= last; ++i) {
        if (i > firstLine)
            text += QLatin1String("\r\n");
        text += m_lines[i - 1].text;
    }
    return text;
}

const ProcTable &CodeModule::procedures() const
{
    if (!m_procsValid) {
        m_procs = scanProcedures(CountOfLines(),
                                 [this](int i) -> const QString & { return m_lines[i - 1].text; });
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

std::vector<CodeLine> CodeModule::splitText(const QString &text) const
{
    std::vector<CodeLine> out;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        out.push_back({text.mid(begin, i - begin), m_defaultEol, {}});
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    return out;
}

void CodeModule::edited(int first)
{
    m_procsValid = false;
    m_dirty = true;
    Q_EMIT linesChanged(first);
}

void CodeModule::InsertLines(int line, const QString &text)
{
    checkLine(line, CountOfLines() + 1);
    std::vector<CodeLine> added = splitText(text);
    // A module that ended without a final line end keeps ending that way.
    if (line == CountOfLines() + 1 && line > 1 && m_lines.back().eol.isEmpty()) {
        m_lines.back().eol = m_defaultEol;
        added.back().eol.clear();
    }
    m_lines.insert(m_lines.begin() + (line - 1), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    edited(line);
}

void CodeModule::DeleteLines(int firstLine, int count)
{
    checkLine(firstLine, CountOfLines());
    if (count < 0 || firstLine + count - 1 > CountOfLines())
        vb::raiseError(5);
    const bool removesLast = firstLine + count - 1 == CountOfLines();
    const QString lastEol = m_lines.back().eol;
    m_lines.erase(m_lines.begin() + (firstLine - 1), m_lines.begin() + (firstLine - 1 + count));
    if (removesLast && !m_lines.empty())
        m_lines.back().eol = lastEol;
    edited(firstLine);
}

void CodeModule::ReplaceLine(int line, const QString &text)
{
    checkLine(line, CountOfLines());
    std::vector<CodeLine> added = splitText(text);
    CodeLine &old = m_lines[line - 1];
    // Hidden attributes stay after the first new line; the old line end goes with the last.
    added.back().eol = old.eol;
    added.front().hidden = std::move(old.hidden);
    m_lines.erase(m_lines.begin() + (line - 1));
    m_lines.insert(m_lines.begin() + (line - 1), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    edited(line);
}

void CodeModule::AddFromString(const QString &text)
{
    const int at = procedures().procs.empty() ? CountOfLines() + 1 : CountOfDeclarationLines() + 1;
    InsertLines(at, text);
}

void CodeModule::setCodeLines(std::vector<CodeLine> lines)
{
    m_lines = std::move(lines);
    m_procsValid = false;
    m_dirty = false;
    Q_EMIT linesChanged(1);
}

} // namespace vbide
