#include "eventhandlers.h"

#include "../designer.h"
#include "../vbcomponent.h"

namespace vbide {
namespace {

struct DefaultEvent {
    const char *className;
    const char *event; // "" for classes without events
};

// The events the IDE opens on a double click, by class (root classes included).
const DefaultEvent kDefaultEvents[] = {
    {"Form", "Load"},           {"MDIForm", "Load"},          {"UserControl", "Initialize"},
    {"PropertyPage", "SelectionChanged"}, {"UserDocument", "Initialize"},
    {"TextBox", "Change"},      {"ComboBox", "Change"},       {"Frame", "DragDrop"},
    {"HScrollBar", "Change"},   {"VScrollBar", "Change"},     {"Timer", "Timer"},
    {"DriveListBox", "Change"}, {"DirListBox", "Change"},     {"Data", "Validate"},
    {"OLE", "Updated"},         {"Shape", ""},                {"Line", ""},
    {"Toolbar", "ButtonClick"}, {"StatusBar", "PanelClick"},  {"ListView", "BeforeLabelEdit"},
    {"TreeView", "BeforeLabelEdit"}, {"ImageList", ""},       {"CommonDialog", ""},
};

// The prefix of the handlers of a designer's own events.
QString rootPrefix(const VBComponent &component)
{
    switch (component.Type()) {
    case ComponentType::VBForm: return QStringLiteral("Form");
    case ComponentType::VBMDIForm: return QStringLiteral("MDIForm");
    case ComponentType::UserControl: return QStringLiteral("UserControl");
    case ComponentType::PropPage: return QStringLiteral("PropertyPage");
    case ComponentType::DocObject: return QStringLiteral("UserDocument");
    default: return component.Name();
    }
}

bool isRoot(const VBControl *control)
{
    return !control || !control->Container();
}

// The procedure of that name (a Sub or Function), or nullptr.
const ProcEntry *procedureNamed(CodeModule &code, const QString &name)
{
    const ProcTable &table = code.procedures();
    const auto it = table.byName.find(ProcTable::nameKey(name, ProcKind::Proc));
    return it == table.byName.end() ? nullptr : &table.procs[size_t(*it)];
}

// The control's first handler by name ("cmdGo_GotFocus" before "cmdGo_KeyDown").
const ProcEntry *firstHandler(CodeModule &code, const QString &prefix)
{
    const ProcEntry *first = nullptr;
    for (const ProcEntry &p : code.procedures().procs) {
        if (p.kind != ProcKind::Proc || !p.name.startsWith(prefix, Qt::CaseInsensitive)
            || p.name.mid(prefix.size()).contains(u'_'))
            continue;
        if (!first || p.name.compare(first->name, Qt::CaseInsensitive) < 0)
            first = &p;
    }
    return first;
}

} // namespace

QString defaultEventOf(const VBControl &control)
{
    const QString cls = control.ClassName();
    for (const DefaultEvent &e : kDefaultEvents) {
        if (cls.compare(QLatin1String(e.className), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.event);
    }
    return QStringLiteral("Click");
}

QString handlerName(const VBComponent &component, const VBControl *control, const QString &event)
{
    return (isRoot(control) ? rootPrefix(component) : control->Name()) + u'_' + event;
}

HandlerPlace handlerPlace(VBComponent &component, const VBControl *control)
{
    CodeModule *code = component.CodeModule();
    if (!code)
        return {};
    const VBControl *subject = isRoot(control) && component.Designer() ? component.Designer()->root() : control;
    const QString event = subject ? defaultEventOf(*subject) : QString();
    const int last = std::max(1, code->CountOfLines());
    if (event.isEmpty())
        return {last, last, {}};
    const QString wanted = handlerName(component, control, event);
    const ProcEntry *proc = procedureNamed(*code, wanted);
    if (!proc)
        proc = firstHandler(*code, handlerName(component, control, QString()));
    if (proc)
        return {std::min(proc->bodyLine + 1, code->CountOfLines()), proc->bodyLine, {}};
    return {last, last, wanted};
}

} // namespace vbide
