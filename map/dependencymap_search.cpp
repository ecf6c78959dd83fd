// Pass 2 of the dependency analysis: the code of every component searched for
// the names of other components (Refers) and the uses of their public members
// (Uses).
#include "codewords.h"
#include "dependencymap_p.h"
#include "findline.h"

#include <addin/codetext.h>
#include <runtime/strings.h>
#include <vbide/vbproject.h>

#include <algorithm>

namespace map {

using vb::InStr;
using vb::Mid;
using vb::Trim;
using vbide::ComponentType;

namespace {

// The line's code with runs of blanks collapsed; names in comments and
// string literals are not in it.
QString collapsedCode(const vbide::CodeModule &module, int line)
{
    QString s = codeText(module, line);
    return addin::CollapseSpaces(s);
}

// The object before the "." at position p: the text back to the last blank,
// "(" or other character that cannot stand in an object expression; an index
// or arguments in brackets ("moForms(i)") belong to it.
QString qualifierBefore(const QString &code, int p)
{
    int start = p - 1;
    int depth = 0;
    while (start >= 1) {
        const QChar c = code[start - 1];
        if (c == u')')
            ++depth;
        else if (c == u'(' && depth > 0)
            --depth;
        else if (depth == 0 && !isNameChar(c) && c != u'.' && c != u'!' && c != u']')
            break;
        --start;
    }
    return code.mid(start, p - 1 - start);
}

// The names listed in sCmp, each once.
QStringList distinctNames(const QString &sCmp)
{
    QStringList names = sCmp.split(u',', Qt::SkipEmptyParts);
    names.removeDuplicates();
    return names;
}

// A name sCmp lists as a whole: "Common" is not listed by "CommonDialog,".
bool listedIn(const QStringList &names, const QString &name)
{
    return names.contains(name);
}

// A line from `from` to `to` declares `name` As `type` (any case) in its
// code, not in a comment or a string literal.
bool declares(const vbide::CodeModule &module, const QString &name, const QString &type, int from, int to)
{
    const FindFlags whole{true, false, false};
    for (int line = findLine(module, name, from, whole, to); line > 0 && line <= to;
         line = findLine(module, name, line + 1, whole, to)) {
        if (declaresAs(codeText(module, line), name, type))
            return true;
    }
    return false;
}

} // namespace

QString procedurePart(const vbide::CodeModule &module, int line)
{
    vbide::ProcKind kind;
    const QString proc = module.ProcOfLine(line, kind);
    return proc.isEmpty() ? QString()
                          : QStringLiteral(" [ On  ") + proc + QStringLiteral("  ]  ");
}

std::vector<DependencyBuilder::EntryInfo> DependencyBuilder::entryInfo(bool secondPass,
                                                                       const QStringList &cmpNames) const
{
    std::vector<EntryInfo> out(m_uses.size());
    for (std::size_t i = 0; i < m_uses.size(); ++i) {
        const QString &e = m_uses[i].text;
        if ((i > 0 && e == m_uses[i - 1].text) || e.startsWith(u' ') || (secondPass && !listedIn(cmpNames, e)))
            continue;
        const int dot = InStr(e, QStringLiteral("."));
        // The mapped component's name as a word of its own: the map of Common
        // leaves CommonDialog's entries out.
        out[i] = {true, dot >= 2 ? e.left(dot - 1) : e, dot >= 2,
                  !m_single.isEmpty() && wordPosition(e, m_single) > 0};
    }
    return out;
}

void DependencyBuilder::scanUses(bool secondPass)
{
    const QStringList cmpNames = distinctNames(m_sCmp); // sCmp does not change in the second pass
    const std::vector<EntryInfo> entries = entryInfo(secondPass, cmpNames);
    for (int i = 1; i <= m_vcs.Count(); ++i) {
        vbide::VBComponent *c = m_vcs.Item(i);
        const ComponentType type = c->Type();
        const vbide::CodeModule *module = c->CodeModule();
        if (type == ComponentType::StdModule || type == ComponentType::RelatedDocument || !module)
            continue;
        const QString name = module->Name();
        if (secondPass && (name == m_single || !listedIn(cmpNames, name)))
            continue;
        if (m_hooks.progress)
            m_hooks.progress(name);
        if (m_hooks.pumpEvents)
            m_hooks.pumpEvents();
        checkBusy();
        scanComponent({c, module, name, &indexOf(module)}, entries);
    }
}

void DependencyBuilder::scanComponent(const Scan &a, const std::vector<EntryInfo> &entries)
{
    // In the first pass of one component's map, the others are searched only
    // for entries that name it.
    const bool onlySingle = m_firstSinglePass && a.name != m_single;
    for (std::size_t i = 0; i < entries.size() && i < m_uses.size(); ++i) {
        checkBusy();
        const EntryInfo &info = entries[i];
        if (!info.searched || (info.member && info.owner == a.name))
            continue;
        if (onlySingle && !info.namesSingle)
            continue;
        const QString &e = m_uses[i].text;
        if (info.member)
            usesSearch(a, e, info.owner);
        else
            refersSearch(a, e);
    }
}

void DependencyBuilder::refersSearch(const Scan &a, const QString &b)
{
    if (m_hooks.progress)
        m_hooks.progress(a.name + u'.' + b);
    if (m_hooks.pumpEvents)
        m_hooks.pumpEvents();
    checkBusy();
    m_globalUse = false;
    addRefers(a, b, b);
    globalRefers(a, b);
}

// Lines of A naming `word` (whole word) refer to B.
void DependencyBuilder::addRefers(const Scan &a, const QString &b, const QString &word)
{
    for (const int line : linesOf(a, word, false)) {
        checkBusy();
        if (wordPosition(collapsedCode(*a.module, line), word, 1, Qt::CaseInsensitive) == 0)
            continue;
        if (word != b)
            m_globalUse = true;
        addReference(a, QStringLiteral("Refers ") + b, line);
        if (m_firstSinglePass)
            m_sCmp += (a.name != m_single ? a.name : b) + u',';
    }
}

// Standard-module variables declared as B: their uses in A refer to B too.
void DependencyBuilder::globalRefers(const Scan &a, const QString &b)
{
    for (const WorkItem &variable : m_uses) {
        if (!variable.text.startsWith(u' '))
            break;
        const int dot = InStr(variable.text, QStringLiteral("."));
        if (dot == 0)
            continue;
        const QString v = Mid(variable.text, dot + 1);
        const int typeAt = int(v.indexOf(u' ' + b, 0, Qt::CaseInsensitive)) + 1;
        if (typeAt == 0 || Mid(v, typeAt + 1).compare(b, Qt::CaseInsensitive) != 0)
            continue;
        // The variable's name, without an array's bounds: "Document()" is
        // used as "Document(dnum)".
        qsizetype nameEnd = 0;
        while (nameEnd < v.size() && isNameChar(v[nameEnd]))
            ++nameEnd;
        if (nameEnd > 0 && declaresAs(v, v.left(nameEnd), b))
            addRefers(a, b, v.left(nameEnd));
    }
}

// The lines a search of A finds: for a whole word, or for "." & a member.
std::vector<int> DependencyBuilder::linesOf(const Scan &a, const QString &text, bool member) const
{
    if (const std::vector<int> *indexed
        = member ? a.index->linesWithMember(text) : a.index->linesWithWord(text))
        return *indexed;
    std::vector<int> lines;
    const QString target = member ? u'.' + text : text;
    const FindFlags flags{!member, false, false};
    for (int line = findLine(*a.module, target, 1, flags); line > 0;
         line = findLine(*a.module, target, line + 1, flags))
        lines.push_back(line);
    return lines;
}

void DependencyBuilder::usesSearch(const Scan &a, const QString &entry, const QString &b)
{
    QString member = Mid(entry, InStr(entry, QStringLiteral(".")) + 1);
    if (const int as = InStr(member, QStringLiteral(" As ")); as > 0)
        member = member.left(as - 1);
    const QString target = u'.' + member;
    for (const int line : linesOf(a, member, true)) {
        checkBusy();
        const QString code = codeText(*a.module, line);
        // Every ".member" of the line, in any case, until one reaches B.
        for (int p = wordPosition(code, target, 1, Qt::CaseInsensitive); p > 0;
             p = wordPosition(code, target, p + 1, Qt::CaseInsensitive)) {
            if (p < 2)
                continue;
            QString q = qualifierBefore(code, p);
            if (q.isEmpty())
                q = addin::GetWithObject([&](int n) { return a.module->Lines(n, 1); }, line);
            if (!q.isEmpty() && countsAsUse(a, q, b, line)) {
                addReference(a, QStringLiteral("Uses ") + entry, line);
                break;
            }
        }
    }
}

// q reaches B: q is B, or q is declared As B in the procedure, in the
// declarations, or (when A uses one) as a standard-module variable.
bool DependencyBuilder::countsAsUse(const Scan &a, const QString &qualifier, const QString &b, int line) const
{
    const QString q = withoutArguments(qualifier);
    if (q.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Only a line holding both q and B can declare q As B.
    const std::vector<int> *names = a.index->linesWithWord(q);
    const std::vector<int> *types = a.index->linesWithWord(b);
    auto declaredIn = [&](int from, int to) {
        if (!names || !types)
            return declares(*a.module, q, b, from, to);
        for (auto it = std::lower_bound(names->begin(), names->end(), from); it != names->end() && *it <= to; ++it) {
            if (std::binary_search(types->begin(), types->end(), *it)
                && declaresAs(codeText(*a.module, *it), q, b))
                return true;
        }
        return false;
    };
    vbide::ProcKind kind;
    const QString proc = a.module->ProcOfLine(line, kind);
    if (proc.size() >= 2) {
        int body = line;
        try {
            body = a.module->ProcBodyLine(proc, kind);
        } catch (const std::exception &) {
        }
        if (body > line)
            body = std::max(1, line - 30);
        if (declaredIn(body, line))
            return true;
    }
    if (declaredIn(1, a.module->CountOfDeclarationLines() + 1))
        return true;
    if (!m_globalUse)
        return false;
    for (const WorkItem &variable : m_uses) {
        if (!variable.text.startsWith(u' '))
            break;
        const int dot = InStr(variable.text, QStringLiteral("."));
        if (dot > 0 && declaresAs(Mid(variable.text, dot + 1), q, b))
            return true;
    }
    return false;
}

void DependencyBuilder::addReference(const Scan &a, const QString &what, int line)
{
    m_subs.push_back({a.name + u':' + what + QStringLiteral(" || ")
                          + procedurePart(*a.module, line) + Trim(lineText(*a.module, line)),
                      line});
}

} // namespace map
