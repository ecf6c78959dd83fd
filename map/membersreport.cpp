#include "membersreport.h"
#include "codewords.h"
#include "findline.h"

#include <addin/codetext.h>
#include <runtime/strings.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QSet>

namespace map {

using vb::InStr;
using vb::InStrRev;
using vb::Mid;
using vbide::ComponentType;

namespace {

const QChar Quote = u'"';

// A name followed in the code below the line it was declared on.
struct Tracked {
    QString name;
    int searchLine = 1;
    bool finished = false;
    QString followed; // the name searchLine was reached for
};

// The line as the report shows it: cut after the apostrophe that starts its
// comment (the apostrophe stays), or before a Rem.
QString shownText(const QString &line)
{
    const qsizetype at = addin::commentStart(line);
    if (at < 0)
        return line;
    return line.left(line[at] == u'\'' ? at + 1 : at);
}

class ReportWriter {
public:
    ReportWriter(vbide::VBComponents &vcs, const ReportRequest &request)
        : m_vcs(vcs), m_request(request), m_a(request.component)
    {
    }

    TreeLines run()
    {
        add(QString(LocatorOpen), RootLevel);
        add(LocatorOpen + QStringLiteral("=====  Public ") + Quote + m_a + Quote
                + QStringLiteral(" Members  ====="),
            RootLevel);
        vbide::VBComponent *self = component(m_request.position);
        if (self && m_request.publicMembers)
            listPublicLines(*self->CodeModule(), self->Type() == ComponentType::StdModule);
        if (self && self->Type() == ComponentType::UserControl)
            placements();
        if (self && self->Type() == ComponentType::StdModule && m_request.rootProcedure.size() > 1)
            m_global.name = m_request.rootProcedure;
        usesPasses();
        if (m_request.projectFiles)
            projectFiles();
        return std::move(m_out);
    }

private:
    vbide::VBComponent *component(int position) const
    {
        if (position < 1 || position > m_vcs.Count())
            return nullptr;
        vbide::VBComponent *c = m_vcs.Item(position);
        return c->CodeModule() ? c : nullptr;
    }

    void add(const QString &text, int level) { m_out.push_back({text, level, false}); }

    void addNumbered(int n, const QString &module, const QString &text)
    {
        add(LocatorOpen + u'(' + QString::number(n) + u')' + LocatorClose + module
                + QStringLiteral(" : ") + text,
            RootLevel + 1);
    }

    void usesHeading()
    {
        add(QString(LocatorOpen), RootLevel);
        add(LocatorOpen + QStringLiteral("===== Uses ") + Quote + m_a + Quote + QStringLiteral(" ====="),
            RootLevel);
    }

    // Each line of the component under scan is listed once, however many
    // tracked names stand on it.
    void useLine(int n, const QString &module, const QString &text)
    {
        if (m_listed.contains(n))
            return;
        m_listed.insert(n);
        if (!m_heading)
            usesHeading();
        m_heading = true;
        addNumbered(n, module, text);
    }

    void listPublicLines(const vbide::CodeModule &module, bool stdModule)
    {
        for (const int line : publicLines(module, stdModule)) {
            if (publicWordEnd(codeText(module, line), stdModule) > 0)
                addNumbered(line, m_a, shownText(lineText(module, line)));
        }
    }

    void placements()
    {
        for (int i = 1; i <= m_vcs.Count(); ++i) {
            vbide::VBComponent *d = m_vcs.Item(i);
            const ComponentType type = d->Type();
            if (type == ComponentType::StdModule || type == ComponentType::ClassModule
                || type == ComponentType::RelatedDocument || !d->Designer())
                continue;
            bool headed = false;
            vbide::VBControls &controls = d->Designer()->VBControls();
            for (int k = 1; k <= controls.Count(); ++k) {
                vbide::VBControl *control = controls.Item(k);
                if (control->ClassName() != m_a)
                    continue;
                if (!headed)
                    usesHeading();
                headed = true;
                add(LocatorOpen + QString(LocatorClose) + d->Name() + QStringLiteral(" : ")
                        + control->Name() + QStringLiteral(" As ") + m_a,
                    RootLevel + 1);
            }
        }
    }

    // The tracked variable is reset once a component, never after a follow-up:
    // its search line then keeps lines already listed from being listed again
    // when the variable is set anew further down.
    void usesPasses()
    {
        m_heading = false;
        for (int i = 1; i <= m_vcs.Count(); ++i) {
            vbide::VBComponent *c = component(i);
            if (!c || c->Type() != ComponentType::StdModule)
                continue;
            m_variable = {};
            m_listed.clear();
            scanComponent(*c->CodeModule(), true);
        }
        for (int i = 1; i <= m_vcs.Count(); ++i) {
            vbide::VBComponent *c = component(i);
            if (!c || i == m_request.position || c->Type() == ComponentType::StdModule
                || c->Type() == ComponentType::RelatedDocument)
                continue;
            m_heading = false;
            m_variable = {};
            m_global.searchLine = 1;
            m_global.finished = false;
            m_listed.clear();
            followUp(*c->CodeModule());
            scanComponent(*c->CodeModule(), false);
        }
    }

    void scanComponent(const vbide::CodeModule &module, bool stdModule)
    {
        const QString name = module.Name();
        int scanLine = 1;
        for (;;) {
            const int found = findLine(module, m_a, scanLine, {true, false, true});
            if (found == 0)
                return;
            const QString raw = lineText(module, found);
            QString text = codeText(module, found);
            addin::CollapseSpaces(text);
            text += u' ';
            declaration(module, text, found, stdModule);
            if (holdsA(text))
                useLine(found, name, raw);
            scanLine = found + 1;
            followUp(module);
        }
    }

    // A variable declared as A: in the declarations of a standard module it is
    // a global, anywhere else a variable of the component under scan.
    void declaration(const vbide::CodeModule &module, const QString &text, int found, bool stdModule)
    {
        const auto at = [&](const QString &what) { return wordPosition(text, what + m_a, 1, Qt::CaseInsensitive); };
        int p = at(QStringLiteral(" As "));
        if (p <= 1)
            p = at(QStringLiteral(" As New "));
        if (p <= 1)
            p = at(QStringLiteral(" = New "));
        if (p < 2)
            return;
        const int blank = InStrRev(text.left(p - 1), QStringLiteral(" "));
        // An array's bounds are no part of its name: "moForms()".
        const QString declared
            = withoutArguments(text.mid(std::max(blank, 0), p - 1 - std::max(blank, 0)));
        if (declared.isEmpty())
            return;
        vbide::ProcKind kind;
        const bool global = stdModule && module.ProcOfLine(found, kind).isEmpty();
        Tracked &tracked = global ? m_global : m_variable;
        if (tracked.name != declared)
            tracked.finished = false;
        tracked.name = declared;
        // The same name set anew lists no line twice; another name is
        // followed from its own declaration on.
        const bool same = tracked.followed.compare(declared, Qt::CaseInsensitive) == 0;
        tracked.searchLine = same ? std::max(found + 1, tracked.searchLine) : found + 1;
        tracked.followed = declared;
    }

    // Names are read in any case, as VB reads them.
    bool holdsA(const QString &code) const { return wordPosition(code, m_a, 1, Qt::CaseInsensitive) > 0; }

    void followUp(const vbide::CodeModule &module)
    {
        if (!m_variable.name.isEmpty())
            follow(module, m_variable, true);
        m_variable.name.clear();
        if (!m_global.name.isEmpty() && !m_global.finished) {
            follow(module, m_global, false);
            m_global.finished = true;
        }
    }

    // Lists the lines that use a tracked name (as a whole word, not as a
    // member of another object); a variable declared anew ends it.
    void follow(const vbide::CodeModule &module, Tracked &tracked, bool variable)
    {
        const QString name = module.Name();
        const int length = int(tracked.name.size());
        for (;;) {
            const int found = findLine(module, tracked.name, tracked.searchLine);
            if (found == 0)
                return;
            tracked.searchLine = found + 1;
            const QString code = codeText(module, found) + u' ';
            const int q = ownWordPosition(code, tracked.name, 1, Qt::CaseInsensitive);
            if (q == 0)
                continue;
            if (variable && Mid(code, q + length, 4).compare(QStringLiteral(" As "), Qt::CaseInsensitive) == 0
                && (code.indexOf(m_a, q + 3, Qt::CaseInsensitive) < 0 || q >= 5))
                return;
            // A line naming A is the name scan's to list.
            if (holdsA(code))
                continue;
            useLine(found, name, shownText(lineText(module, found) + u' '));
        }
    }

    void projectFiles()
    {
        add(QString(LocatorOpen), RootLevel);
        add(QString(LocatorOpen), RootLevel);
        add(LocatorOpen + QStringLiteral("=====  Project: ") + projectFileName(), RootLevel);
        add(QString(LocatorOpen), RootLevel);
        for (int k = 1; k <= m_vcs.Count(); ++k) {
            vbide::VBComponent *c = m_vcs.Item(k);
            add(LocatorOpen + QString(LocatorClose) + QStringLiteral("====  Module ") + c->Name()
                    + QStringLiteral("  ====="),
                RootLevel + 3);
            for (int i = 1; i <= c->FileCount(); ++i)
                add(LocatorOpen + u'(' + QString::number(k) + u')' + QStringLiteral("File:  ")
                        + c->FileNames(i),
                    RootLevel + 1);
        }
    }

    QString projectFileName() const
    {
        vbide::VBProject *project = m_vcs.Parent();
        vbide::VBProject *active = project && project->VBE() ? project->VBE()->ActiveVBProject() : nullptr;
        return active ? active->FileName() : (project ? project->FileName() : QString());
    }

    vbide::VBComponents &m_vcs;
    const ReportRequest &m_request;
    const QString m_a;
    TreeLines m_out;
    bool m_heading = false;
    Tracked m_variable;
    Tracked m_global;
    QSet<int> m_listed; // lines of the component under scan already listed
};

} // namespace

TreeLines membersReport(vbide::VBComponents &vcs, const ReportRequest &request)
{
    if (request.component.size() < 2)
        return {};
    return ReportWriter(vcs, request).run();
}

} // namespace map
