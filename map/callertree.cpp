#include "callertree.h"
#include "codewords.h"
#include "findline.h"
#include "wordindex.h"

#include <addin/codetext.h>
#include <runtime/strings.h>
#include <vbide/codemodule.h>

#include <QHash>

#include <algorithm>

namespace map {

using vb::InStr;
using vb::Mid;

QString ExtractProcName(const QString &line)
{
    if (line.size() <= 4)
        return {};
    QString rest;
    if (const int sub = InStr(line, QStringLiteral("Sub ")); sub > 0)
        rest = Mid(line, sub + 4);
    else if (const int fn = InStr(line, QStringLiteral("Function ")); fn > 0)
        rest = Mid(line, fn + 9);
    else
        return {};
    const int paren = InStr(rest, QStringLiteral("("));
    return paren >= 2 ? vb::Trim(rest.left(paren - 1)) : QString();
}

void CallerTree::clear()
{
    m_entries.clear();
    m_found.clear();
    m_nameOfCode.clear();
    m_truncated = false;
}

void CallerTree::build(const vbide::CodeModule *module, const QString &proc, int depth)
{
    m_module = module;
    m_root = proc;
    if (proc.isEmpty())
        return;
    clear();
    if (!module)
        return;
    m_index = std::make_shared<const WordIndex>(*module);
    findCallers(proc, QString());
    for (int level = 1; level <= depth; ++level) {
        if (m_found.empty())
            break;
        for (WorkItem &item : m_found) {
            const int blank = InStr(item.text, QStringLiteral(" "));
            m_nameOfCode.insert(item.text.left(blank - 1), vb::UCase(Mid(item.text, blank + 2)));
            m_entries.push_back(std::move(item));
        }
        m_found.clear();
        sortWorkList(m_entries);
        if (level == depth)
            break;
        const int blankAt = CounterDigits * level + 1;
        const WorkList current = m_entries; // findCallers only adds to m_found
        for (const WorkItem &entry : current) {
            if (InStr(entry.text, QStringLiteral(" ")) != blankAt)
                continue;
            const QString name = Mid(entry.text, blankAt + 2);
            const QString prefix = entry.text.left(blankAt - 1);
            if (!onOwnPath(name, prefix))
                findCallers(name, prefix);
        }
    }
}

// A caller already standing above itself (a cycle) is listed but not expanded.
bool CallerTree::onOwnPath(const QString &name, const QString &prefix) const
{
    const QString upper = vb::UCase(name);
    if (vb::UCase(m_root) == upper)
        return true;
    for (int len = CounterDigits; len < prefix.size(); len += CounterDigits)
        if (m_nameOfCode.value(prefix.left(len)) == upper)
            return true;
    return false;
}

// Lines holding `target` as a whole word, case-insensitively, in order.
std::vector<int> CallerTree::linesHolding(const QString &target) const
{
    // A name with Like wildcards goes through the module's pattern search.
    const bool pattern = std::any_of(target.begin(), target.end(), [](QChar c) {
        return c == u'*' || c == u'?' || c == u'#' || c == u'[';
    });
    if (!pattern && m_index) {
        if (const std::vector<int> *lines = m_index->linesWithWord(target))
            return *lines;
    }
    std::vector<int> lines;
    for (int line = findLine(*m_module, target, 1, {true, false, true}); line > 0;
         line = findLine(*m_module, target, line + 1, {true, false, true}))
        lines.push_back(line);
    return lines;
}

void CallerTree::findCallers(const QString &name, const QString &prefix)
{
    const QString target = vb::UCase(name);
    QString lastCaller;
    int counter = 0;
    try {
        for (const int line : linesHolding(target)) {
            if (int(m_entries.size() + m_found.size()) >= MaxCallerEntries || counter >= 1000) {
                m_truncated = true; // the counter has three digits
                return;
            }
            // A call names the procedure as a whole word, not as a member of
            // an object; names in comments and string literals are no calls.
            if (ownWordPosition(vb::UCase(addin::codeOfLine(*m_module, line)), target) == 0)
                continue;
            vbide::ProcKind kind;
            const QString caller = m_module->ProcOfLine(line, kind);
            if (caller.size() < 2 || vb::UCase(caller) == target || caller == lastCaller)
                continue;
            m_found.push_back({prefix + QStringLiteral("%1").arg(counter, CounterDigits, 10, QChar(u'0'))
                                   + QStringLiteral("  ") + caller,
                               line});
            lastCaller = caller;
            ++counter;
        }
    } catch (const std::exception &) {
        // The search ends quietly; what was found stays.
    }
}

TreeLines CallerTree::lines(const QString &root) const
{
    TreeLines out{{root, RootLevel, false}};
    for (const WorkItem &entry : m_entries) {
        const int blank = InStr(entry.text, QStringLiteral(" "));
        if (blank <= 0)
            continue;
        const int level = (blank - 1) / CounterDigits + RootLevel;
        out.push_back({Mid(entry.text, blank + 2), level, level != RootLevel + 1});
    }
    if (m_truncated)
        out.push_back({QStringLiteral("... more callers than the tree shows (it stops at %1 entries)")
                           .arg(MaxCallerEntries),
                       RootLevel + 1, false});
    return out;
}

int CallerTree::lineOf(const QString &shownText) const
{
    for (const WorkItem &entry : m_entries) {
        const int blank = InStr(entry.text, QStringLiteral(" "));
        if (blank > 0 && Mid(entry.text, blank + 2) == shownText)
            return int(entry.data);
    }
    return 0;
}

} // namespace map
