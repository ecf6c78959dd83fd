// Designers and components: A.B reads (CONTROLS, SELECTEDVBCONTROLS, a
// property), A.B = value, CREATE and REMOVE.

#include "components.h"
#include "engine.h"
#include "ide.h"
#include "library.h"
#include "records.h"

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>
#include <runtime/paths.h>
#include <vbide/intrinsicproperties.h>
#include <vbide/projectnames.h>
#include <vbide/vbe.h>

#include <QFileInfo>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Kind {
    const char *word;
    vbide::ComponentType type;
};
constexpr Kind kCreateKinds[] = {
    {"VBFORM", vbide::ComponentType::VBForm},       {"CLASSMODULE", vbide::ComponentType::ClassModule},
    {"DOCOBJECT", vbide::ComponentType::DocObject}, {"PROPPAGE", vbide::ComponentType::PropPage},
    {"STDMODULE", vbide::ComponentType::StdModule}, {"USERCONTROL", vbide::ComponentType::UserControl},
    {"VBMDIFORM", vbide::ComponentType::VBMDIForm},
};

// A property's value as the variable it is written from would give it.
vb::Variant coerced(const vb::Variant &current, const vb::Variant &value)
{
    using T = vb::Variant::VarType;
    if (current.type() == T::Boolean)
        return vb::Variant(vb::CBool(value));
    if (current.type() == T::Long || current.type() == T::Integer)
        return vb::Variant(int(vb::CLng(value)));
    if (current.isNumeric())
        return vb::Variant(vb::CDbl(value));
    return value;
}

void setProperty(vbide::Properties &properties, const QString &name, const vb::Variant &value)
{
    vbide::Property *p = properties.Item(name);
    vb::Variant current;
    try {
        current = p->Value();
    } catch (const std::exception &) {
    }
    p->setValue(coerced(current, value));
}

QString controlList(const std::vector<vbide::VBControl *> &controls)
{
    QString out;
    for (vbide::VBControl *c : controls) {
        if (!c)
            continue;
        out += c->ClassName() + u'.' + c->Name();
        if (c->Index() >= 0)
            out += u'!' + QString::number(c->Index());
        out += u'|';
    }
    return out;
}

QString readControlList(Engine &e, const QString &a, bool selected)
{
    vbide::VBComponent *component = componentOrMe(e, a);
    vbide::Designer *designer = component ? component->Designer() : nullptr;
    if (!designer)
        return {};
    return controlList(selected ? designer->SelectedVBControls() : designer->allControls());
}

// B quietly valued as a script operand: the property name it holds (more than one character).
QString propertyNameIn(Engine &e, const QString &b)
{
    e.state().bQuietLookup = true;
    QString operand = b;
    const QString value = e.EvaluateOperand(operand);
    e.state().bQuietLookup = false;
    return value.size() > 1 ? value : QString();
}

vbide::VBComponent *targetComponent(Engine &e, const QString &a)
{
    return namedComponent(e, a.section(u'!', 0, 0));
}

} // namespace

vbide::VBControl *findControl(vbide::Designer *designer, const QString &reference)
{
    if (!designer)
        return nullptr;
    try {
        const qsizetype bang = reference.indexOf(u'!');
        if (bang >= 1)
            return designer->VBControls().Item(reference.left(bang), vb::CLng(vb::Variant(reference.mid(bang + 1))));
        return designer->VBControls().Item(reference);
    } catch (const std::exception &) {
        return nullptr;
    }
}

vbide::Designer *selectedDesigner(Engine &e)
{
    vbide::VBComponent *component = selectedComponent(e);
    return component ? component->Designer() : nullptr;
}

QString componentKind(vbide::VBComponent &component)
{
    static const char *const kTypeNames[] = {"",         "StdModule", "ClassModule", "MSForm",
                                             "",         "VBForm",    "VBMDIForm",   "PropPage",
                                             "UserControl", "DocObject", "RelatedDocument", "ActiveXDesigner"};
    const QString id = component.DesignerID();
    if (!id.isEmpty())
        return id.section(u'.', 1);
    const int type = int(component.Type());
    return type >= 0 && type < int(std::size(kTypeNames)) ? QLatin1String(kTypeNames[type]) : QString();
}

QString ListComponents(Engine &e, const QString &filter)
{
    QString out;
    try {
        vbide::VBProject *project = activeProject(e);
        const QString wanted = vb::UCase(filter);
        for (int i = 1; project && i <= project->VBComponents().Count(); ++i) {
            vbide::VBComponent *c = project->VBComponents().Item(i);
            // Related documents and resource files hold no code or designer.
            if (c->Type() == vbide::ComponentType::RelatedDocument || c->Type() == vbide::ComponentType::ResFile)
                continue;
            if (wanted == QLatin1String("ME")) {
                vbide::VBComponent *selected = selectedComponent(e);
                return selected ? out + componentKind(*selected) + u'.' + selected->Name() + u'|' : out;
            }
            const QString kind = componentKind(*c);
            if (!wanted.isEmpty() && !vb::UCase(kind).contains(wanted))
                continue;
            out += kind + u'.' + c->Name() + u'|';
        }
    } catch (const std::exception &) {
    }
    return out;
}

QString ReadDesignerObject(Engine &e, const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 1)
        return {};
    const QString a = text.left(dot);
    const QString b = text.mid(dot + 1);
    try {
        const QString upper = vb::UCase(b);
        if (upper == QLatin1String("SELECTEDVBCONTROLS") || upper == QLatin1String("CONTROLS"))
            return readControlList(e, a, upper.startsWith(u'S'));
        if (isMe(a)) {
            vbide::VBComponent *me = selectedComponent(e);
            if (!me)
                vb::raiseError(91);
            return vb::CStr(me->Properties().Item(b)->Value());
        }
        if (vbide::VBControl *control = findControl(selectedDesigner(e), a)) {
            try {
                return vb::CStr(control->Properties().Item(b)->Value());
            } catch (const std::exception &) {
                const QString named = propertyNameIn(e, b);
                return named.isEmpty() ? QString() : vb::CStr(control->Properties().Item(named)->Value());
            }
        }
        vbide::VBComponent *component = targetComponent(e, a);
        if (!component) {
            e.ShowScriptError(text + kCrLf + QStringLiteral("Component does not exists."));
            return {};
        }
        return vb::CStr(component->Properties().Item(b)->Value());
    } catch (const std::exception &error) {
        e.ShowScriptError(text + kCrLf + vb::errorDescription(error));
        return {};
    }
}

void SetDesignerProperty(Engine &e, const QString &target)
{
    const qsizetype dot = target.indexOf(u'.');
    if (dot < 1)
        return;
    const QString a = target.left(dot);
    const QString b = target.mid(dot + 1);
    const vb::Variant value = e.result();
    try {
        if (isMe(a)) {
            vbide::VBComponent *me = selectedComponent(e);
            if (!me)
                vb::raiseError(91);
            setProperty(me->Properties(), b, value);
        } else if (vbide::VBControl *control = findControl(selectedDesigner(e), a)) {
            try {
                setProperty(control->Properties(), b, value);
            } catch (const std::exception &) {
                const QString named = propertyNameIn(e, b);
                if (!named.isEmpty())
                    vb::ignoringErrors([&] { setProperty(control->Properties(), named, value); });
            }
        } else if (vbide::VBComponent *component = targetComponent(e, a)) {
            setProperty(component->Properties(), b, value);
        } else {
            e.ShowScriptError(target + kCrLf + QStringLiteral("Component does not exists."));
            return;
        }
        vb::DoEvents();
    } catch (const std::exception &error) {
        e.ShowScriptError(target + kCrLf + vb::errorDescription(error));
    }
}

namespace {

// A component just added takes its name; a name it cannot take removes it again.
void nameNewComponent(vbide::VBComponents &components, vbide::VBComponent *added, const QString &name)
{
    try {
        added->setName(name);
    } catch (...) {
        components.Remove(added);
        throw;
    }
}

// VBControls.Add, which knows every intrinsic class of the VB library by name.
vbide::VBControl *addControl(vbide::Designer &designer, const QString &what, vbide::VBControl *container)
{
    if (what.startsWith(QLatin1String("VB."), Qt::CaseInsensitive) && vbide::intrinsicProperties(what.mid(3)).empty())
        vb::raiseError(711, QStringLiteral("Invalid class string"));
    return designer.VBControls().Add(what, container);
}

void createControl(Engine &e, QString &what, QString name)
{
    vbide::Designer *designer = selectedDesigner(e);
    if (!designer) {
        e.ShowScriptError(what + kCrLf + QStringLiteral("Control does not created."));
        return;
    }
    name = name.section(kValueSep, 0, 0); // a toolbox file after Chr(2) needs no step here
    vbide::VBControl *container = nullptr;
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 1) {
        container = designer->VBControls().Item(name.left(dot));
        name = name.mid(dot + 1);
    }
    vbide::VBControl *added = nullptr;
    try {
        added = addControl(*designer, what, container);
    } catch (const std::exception &) {
        what = QStringLiteral("VB.") + what;
        added = addControl(*designer, what, container);
    }
    try {
        added->setName(name);
    } catch (...) {
        designer->VBControls().Remove(added);
        throw;
    }
    vb::DoEvents();
}

// The file a CREATE path names, found as the project reader finds a project's
// files: "\\" for "/", each part in any case. A drive letter names no folder here.
QString createdFilePath(const QString &what)
{
    const QString path = vb::resolvePath(what);
    if (vb::hasDriveLetter(what) && !QFileInfo::exists(path))
        vb::raiseError(53, QStringLiteral("File not found: the drive letter \"%1\" names no folder on this system; "
                                          "write the path from its first folder on (\"\\tmp\\P.vbp\")")
                               .arg(what.left(2)));
    return path;
}

// A project file opened into the IDE becomes the active project and takes the name.
// One already open is said, and neither opened again nor renamed.
void openProject(Engine &e, vbide::VBE &vbe, const QString &what, const QString &path, const QString &name)
{
    const std::vector<vbide::VBProject *> open = vbide::projectsNamed(vbe.VBProjects(), path);
    if (!open.empty()) {
        e.ShowScriptError(what + kCrLf
                          + QStringLiteral("The project \"%1\" of this file is already open: it is neither opened "
                                           "again nor renamed.")
                                .arg(vbide::distinctProjectName(vbe.VBProjects(), *open.front())));
        return;
    }
    vbide::VBProject *opened = vbe.VBProjects().AddFromFile(path, false);
    vbe.setActiveVBProject(opened);
    opened->setName(name);
    vb::DoEvents(); // the IDE's windows show it under its new name
}

// CREATE(what, name): a project or component file, a component kind, or a control.
void CreateComponentOrControl(Engine &e, QString what, const QString &name)
{
    try {
        vbide::VBE *vbe = ideOf(e);
        if (!vbe)
            vb::raiseError(91);
        vbide::VBProject *project = vbe->ActiveVBProject();
        if (what.contains(u'\\') || what.contains(u'/')) {
            what = scriptFilePath(e, what);
            const QString path = createdFilePath(what);
            if (vb::UCase(what).indexOf(QLatin1String(".VBP")) >= 1) {
                openProject(e, *vbe, what, path, name);
            } else {
                if (!project)
                    vb::raiseError(91);
                nameNewComponent(project->VBComponents(), project->VBComponents().AddFile(path), name);
            }
            return;
        }
        const QString kind = vb::UCase(what);
        for (const Kind &k : kCreateKinds) {
            if (kind == QLatin1String(k.word)) {
                if (!project)
                    vb::raiseError(91);
                nameNewComponent(project->VBComponents(), project->VBComponents().Add(k.type), name);
                vb::DoEvents();
                return;
            }
        }
        createControl(e, what, name);
    } catch (const std::exception &error) {
        e.ShowScriptError(what + kCrLf + vb::errorDescription(error));
    }
}

void RemoveControlOrProject(Engine &e, const QString &name)
{
    try {
        vbide::VBE *vbe = ideOf(e);
        if (vb::UCase(name) == QLatin1String("ACTIVEVBPROJECT")) {
            vbide::VBProject *project = vbe ? vbe->ActiveVBProject() : nullptr;
            if (!project)
                vb::raiseError(91);
            vbe->VBProjects().Remove(project);
            return;
        }
        vbide::Designer *designer = selectedDesigner(e);
        if (!designer)
            vb::raiseError(91);
        designer->VBControls().Remove(designer->VBControls().Item(name));
    } catch (const std::exception &error) {
        e.ShowScriptError(vb::errorDescription(error));
    }
}

} // namespace

void registerComponentStatements(Engine &e)
{
    e.registerStatement(QStringLiteral("CREATE"), [](Engine &en, const StatementCall &c) {
        const qsizetype sep = c.value.indexOf(kValueSep);
        CreateComponentOrControl(en, c.value.left(sep), c.value.mid(sep + 1));
    });
    e.registerStatement(QStringLiteral("REMOVE"), [](Engine &en, const StatementCall &c) {
        RemoveControlOrProject(en, c.value);
    });
}

} // namespace script
