// The dependency analysis: driver, pass 1 (public members, placements) and
// the merge into map tree lines. Pass 2 is in dependencymap_search.cpp.
#include "codewords.h"
#include "dependencymap_p.h"
#include "findline.h"

#include <addin/codetext.h>
#include <runtime/strings.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QSet>

namespace map {

using vb::InStr;
using vb::Mid;
using vb::Trim;
using vbide::ComponentType;

namespace {

bool isForm(ComponentType type)
{
    return type == ComponentType::VBForm || type == ComponentType::MSForm;
}

bool isDataEnvironment(vbide::VBComponent *c)
{
    try {
        return c->DesignerID().contains(QStringLiteral(".DataEnvironment"));
    } catch (const std::exception &) {
        return false;
    }
}

// A kind word ("Function ", ...) standing as a word of s; its position or 0.
int kindWord(const QString &s, const QString &word)
{
    if (s.startsWith(word))
        return 1;
    const int at = InStr(s, u' ' + word);
    return at > 0 ? at + 1 : 0;
}

QString projectName(vbide::VBComponents &vcs)
{
    vbide::VBE *vbe = vcs.Parent() ? vcs.Parent()->VBE() : nullptr;
    vbide::VBProject *active = vbe ? vbe->ActiveVBProject() : nullptr;
    return active ? active->Name() : (vcs.Parent() ? vcs.Parent()->Name() : QString());
}

} // namespace

DependencyBuilder::DependencyBuilder(vbide::VBComponents &vcs, const QString &single,
                                     const DependencyHooks &hooks)
    : m_vcs(vcs), m_single(single), m_hooks(hooks)
{
}

void DependencyBuilder::checkBusy() const
{
    if (m_hooks.keepGoing && !m_hooks.keepGoing())
        throw BuildStopped{};
}

const WordIndex &DependencyBuilder::indexOf(const vbide::CodeModule *module)
{
    auto &slot = m_indexes[module];
    if (!slot)
        slot = std::make_unique<WordIndex>(*module);
    return *slot;
}

DependencyMap DependencyBuilder::run()
{
    DependencyMap result;
    try {
        for (int i = 1; i <= m_vcs.Count(); ++i) {
            checkBusy();
            collectMembers(m_vcs.Item(i));
        }
        sortWorkList(m_uses);
        m_firstSinglePass = !m_single.isEmpty();
        scanUses(false);
        if (!m_single.isEmpty()) {
            m_firstSinglePass = false;
            if (m_sCmp.isEmpty()) {
                m_sCmp = m_single + u',';
            } else {
                m_sCmp += m_single + u',';
                scanUses(true);
            }
        }
    } catch (const BuildStopped &) {
        result.sCmp = m_sCmp;
        return result;
    } catch (const std::exception &) {
        result.sCmp = m_sCmp;
        return result;
    }
    WorkList all = std::move(m_uses);
    QSet<QString> references; // the second pass of one component finds some again
    for (WorkItem &item : m_subs) {
        const QString key = QString::number(item.data) + u'|' + item.text;
        if (item.text.contains(QStringLiteral(" || ")) && references.contains(key))
            continue;
        references.insert(key);
        all.push_back(std::move(item));
    }
    addMissingHeaders(all);
    sortWorkList(all);
    result.lines = output(std::move(all));
    result.sCmp = m_sCmp;
    result.completed = true;
    return result;
}

void DependencyBuilder::collectMembers(vbide::VBComponent *c)
{
    const ComponentType type = c->Type();
    const vbide::CodeModule *module = c->CodeModule();
    if (type == ComponentType::RelatedDocument || !module || isDataEnvironment(c))
        return;
    if (type == ComponentType::UserControl) {
        collectPlacements(c);
        return;
    }
    const QString name = module->Name();
    const bool stdModule = type == ComponentType::StdModule;
    if (!stdModule)
        m_uses.push_back({name, 0});
    if (isForm(type)) {
        m_uses.push_back({name + QStringLiteral(".Show"), -1});
        m_uses.push_back({name + QStringLiteral(".Visible As Boolean"), -1});
    }
    const addin::LineReader lines = [module](int n) { return module->Lines(n, 1); };
    try {
        for (const int line : publicLines(*module, stdModule)) {
            if (!addin::continuesComment(lines, line))
                addPublicLine(name, stdModule, line, lines(line));
        }
    } catch (const std::exception &) {
        // The component's entries so far stay.
    }
}

void DependencyBuilder::addPublicLine(const QString &name, bool stdModule, int line,
                                      const QString &text)
{
    QString s = text;
    addin::CollapseSpaces(s);
    if (s.contains(u'=') || s.contains(QStringLiteral(" Event")))
        return;
    s = addin::withoutComment(s);
    const int after = publicWordEnd(s, stdModule);
    if (after == 0)
        return;
    s = Mid(s, after);
    int skip = 0;
    if (const int at = kindWord(s, QStringLiteral("Function ")); at > 0)
        skip = at + 9;
    else if (const int at = kindWord(s, QStringLiteral("Sub ")); at > 0)
        skip = at + 4;
    else if (const int at = kindWord(s, QStringLiteral("Property ")); at > 0)
        skip = at + 13;
    if (skip > 0) {
        if (stdModule)
            return;
        QString proc = Mid(s, skip);
        if (const int paren = InStr(proc, QStringLiteral("(")); paren > 0)
            proc = proc.left(paren - 1);
        m_uses.push_back({name + u'.' + Trim(proc), line});
        return;
    }
    if (InStr(s, QStringLiteral(" As ")) == 0)
        return;
    const QString prefix = (stdModule ? QStringLiteral(" ") : QString()) + name + u'.';
    s.remove(QStringLiteral("WithEvents "));
    for (const QString &piece : s.split(u','))
        m_uses.push_back({prefix + Trim(piece), line});
}

void DependencyBuilder::collectPlacements(vbide::VBComponent *uc)
{
    const QString ucName = uc->CodeModule()->Name();
    WorkList found{{ucName, 0}};
    for (int i = 1; i <= m_vcs.Count(); ++i) {
        vbide::VBComponent *d = m_vcs.Item(i);
        const ComponentType type = d->Type();
        if (type == ComponentType::StdModule || type == ComponentType::ClassModule
            || type == ComponentType::ActiveXDesigner || type == ComponentType::RelatedDocument
            || d == uc || (!m_single.isEmpty() && d->Name() != m_single) || !d->Designer())
            continue;
        try {
            vbide::VBControls &controls = d->Designer()->VBControls();
            for (int k = 1; k <= controls.Count(); ++k) {
                vbide::VBControl *control = controls.Item(k);
                if (control->ClassName() == ucName)
                    found.push_back({ucName + PlacementMark + QStringLiteral("Used in ") + d->Name()
                                         + QStringLiteral(" : ") + control->Name()
                                         + QStringLiteral(" As ") + ucName,
                                     0});
            }
        } catch (const std::exception &) {
            // A designer that cannot be read is skipped.
        }
    }
    if (m_single.isEmpty() || found.size() >= 2)
        m_subs.insert(m_subs.end(), found.begin(), found.end());
}

// A component whose references are listed always has its own header, so that
// no reference falls into the block of the component sorted before it.
void DependencyBuilder::addMissingHeaders(WorkList &all) const
{
    QSet<QString> headers;
    for (const WorkItem &item : all)
        if (!item.text.startsWith(u' ') && !item.text.contains(u'.') && !item.text.contains(u':')
            && !item.text.contains(PlacementMark))
            headers.insert(item.text);
    const qsizetype count = all.size();
    for (qsizetype i = 0; i < count; ++i) {
        const int colon = InStr(all[i].text, QStringLiteral(":"));
        if (colon < 2 || !all[i].text.contains(QStringLiteral(" || ")))
            continue;
        const QString owner = all[i].text.left(colon - 1);
        if (!owner.contains(u'.') && !headers.contains(owner)) {
            headers.insert(owner);
            all.push_back({owner, 0});
        }
    }
}

TreeLines DependencyBuilder::output(WorkList all) const
{
    const QString marked = QString(LocatorOpen) + u'(';
    auto locator = [&](long data, const QString &text) -> QString {
        return marked + QString::number(data) + QStringLiteral("!)") + LocatorClose + text;
    };
    TreeLines out{{LocatorOpen + QStringLiteral("Project: ") + projectName(m_vcs), RootLevel, false}};
    bool members = false, refers = false, uses = false;
    auto group = [&](bool &flag, const QString &caption) {
        if (!flag)
            out.push_back({caption, RootLevel + 2, true});
        flag = true;
    };
    for (const WorkItem &e : all) {
        if (e.text.startsWith(u' '))
            continue;
        if (const int mark = e.text.indexOf(PlacementMark); mark > 0) {
            out.push_back({locator(0, e.text.mid(mark + 1)), RootLevel + 2, true});
            continue;
        }
        const int dot = InStr(e.text, QStringLiteral(".")), colon = InStr(e.text, QStringLiteral(":"));
        const int k = (dot > 0 && (colon == 0 || dot < colon)) ? dot : colon;
        if (k == 0) {
            out.push_back({locator(0, e.text), RootLevel + 1, false});
            members = refers = uses = false;
            continue;
        }
        const QString rest = Mid(e.text, k + 1);
        const int bars = InStr(rest, QStringLiteral(" || "));
        if (bars == 0) {
            group(members, QStringLiteral("Public members"));
            out.push_back({locator(e.data, rest), RootLevel + 3, true});
            continue;
        }
        const QString head = rest.left(bars - 1);
        const bool isUses = head.startsWith(QStringLiteral("Uses "));
        group(isUses ? uses : refers, isUses ? QStringLiteral("Uses") : QStringLiteral("Refers"));
        const QString x = Mid(head, isUses ? 6 : 8);
        out.push_back({locator(e.data, QStringLiteral("( ") + x + QStringLiteral(" )   ")
                                           + Mid(rest, bars + 4)),
                       RootLevel + 3, true});
    }
    return out;
}

DependencyMap buildDependencyMap(vbide::VBComponents &vcs, const QString &single,
                                 const DependencyHooks &hooks)
{
    return DependencyBuilder(vcs, single, hooks).run();
}

} // namespace map
