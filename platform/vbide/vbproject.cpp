#include "vbproject.h"

#include "projectfiles.h"
#include "projectfolders.h"
#include "vbe.h"

#include <runtime/vberror.h>

#include <QFileInfo>
#include <runtime/strings.h>
#include <utility>

namespace vbide {

// --- VBComponents ---

VBComponents::VBComponents(VBProject *project) : m_project(project) {}

VBComponents::~VBComponents() = default;

VBComponent *VBComponents::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1].get();
}

VBComponent *VBComponents::find(const QString &name) const
{
    for (const auto &c : m_items) {
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

VBComponent *VBComponents::Item(const QString &name) const
{
    if (VBComponent *c = find(name))
        return c;
    vb::raiseError(9);
}

int VBComponents::indexOf(const VBComponent *component) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[i].get() == component)
            return i + 1;
    }
    return 0;
}

void VBComponents::append(std::unique_ptr<VBComponent> component)
{
    VBComponent *c = component.get();
    m_items.push_back(std::move(component));
    Q_EMIT itemAdded(c);
}

namespace {

// Default base name and the new file's text for each kind that Add creates.
struct NewComponent {
    ComponentType type;
    const char *baseName;
    const char *text; // %1 is the name
};

constexpr NewComponent kNewComponents[] = {
    {ComponentType::StdModule, "Module", "Attribute VB_Name = \"%1\"\r\n"},
    {ComponentType::ClassModule, "Class",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n  Persistable = 0  'NotPersistable\r\n"
     "  DataBindingBehavior = 0  'vbNone\r\n  DataSourceBehavior  = 0  'vbNone\r\n"
     "  MTSTransactionMode  = 0  'NotAnMTSObject\r\nEND\r\nAttribute VB_Name = \"%1\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n"},
    {ComponentType::VBForm, "Form",
     "VERSION 5.00\r\nBegin VB.Form %1 \r\n   Caption         =   \"%1\"\r\n"
     "   ClientHeight    =   3195\r\n   ClientLeft      =   60\r\n   ClientTop       =   345\r\n"
     "   ClientWidth     =   4680\r\n   LinkTopic       =   \"%1\"\r\n   ScaleHeight     =   3195\r\n"
     "   ScaleWidth      =   4680\r\n   StartUpPosition =   3  'Windows Default\r\nEnd\r\n"
     "Attribute VB_Name = \"%1\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
     "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
     "Attribute VB_Exposed = False\r\n"},
    {ComponentType::VBMDIForm, "MDIForm",
     "VERSION 5.00\r\nBegin VB.MDIForm %1 \r\n   BackColor       =   &H8000000C&\r\n"
     "   Caption         =   \"%1\"\r\n   ClientHeight    =   3195\r\n   ClientLeft      =   60\r\n"
     "   ClientTop       =   345\r\n   ClientWidth     =   4680\r\n   LinkTopic       =   \"%1\"\r\n"
     "   StartUpPosition =   3  'Windows Default\r\nEnd\r\nAttribute VB_Name = \"%1\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
     "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"},
    {ComponentType::UserControl, "UserControl",
     "VERSION 5.00\r\nBegin VB.UserControl %1 \r\n   ClientHeight    =   3600\r\n"
     "   ClientLeft      =   0\r\n   ClientTop       =   0\r\n   ClientWidth     =   4800\r\n"
     "   ScaleHeight     =   3600\r\n   ScaleWidth      =   4800\r\nEnd\r\nAttribute VB_Name = \"%1\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n"},
    {ComponentType::PropPage, "PropertyPage",
     "VERSION 5.00\r\nBegin VB.PropertyPage %1 \r\n   Caption         =   \"%1\"\r\n"
     "   ClientHeight    =   3600\r\n   ClientLeft      =   0\r\n   ClientTop       =   0\r\n"
     "   ClientWidth     =   4800\r\n   PaletteMode     =   0  'Halftone\r\n   ScaleHeight     =   3600\r\n"
     "   ScaleWidth      =   4800\r\nEnd\r\nAttribute VB_Name = \"%1\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n"},
    {ComponentType::DocObject, "UserDocument",
     "VERSION 5.00\r\nBegin VB.UserDocument %1 \r\n   ClientHeight    =   3600\r\n"
     "   ClientLeft      =   0\r\n   ClientTop       =   0\r\n   ClientWidth     =   4800\r\n"
     "   HScrollSmallChange=   225\r\n   ScaleHeight     =   3600\r\n   ScaleWidth      =   4800\r\n"
     "   VScrollSmallChange=   225\r\nEnd\r\nAttribute VB_Name = \"%1\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = True\r\n"},
};

const NewComponent *newComponent(ComponentType type)
{
    for (const NewComponent &n : kNewComponents) {
        if (n.type == type)
            return &n;
    }
    return nullptr;
}

} // namespace

QString projectFileKey(ComponentType type)
{
    switch (type) {
    case ComponentType::StdModule: return QStringLiteral("Module");
    case ComponentType::ClassModule: return QStringLiteral("Class");
    case ComponentType::VBForm:
    case ComponentType::VBMDIForm: return QStringLiteral("Form");
    case ComponentType::UserControl: return QStringLiteral("UserControl");
    case ComponentType::PropPage: return QStringLiteral("PropertyPage");
    case ComponentType::DocObject: return QStringLiteral("UserDocument");
    case ComponentType::ActiveXDesigner:
    case ComponentType::MSForm: return QStringLiteral("Designer");
    case ComponentType::ResFile: return QStringLiteral("ResFile32");
    case ComponentType::RelatedDocument: return QStringLiteral("RelatedDoc");
    }
    return {};
}

void addProjectLine(VBProject &project, VBComponent *component)
{
    ProjectLine line;
    line.key = projectFileKey(component->Type());
    line.component = component;
    line.changed = true;
    line.raw.eol = project.eol;
    // New component lines go after the last component line (or the Type line).
    auto at = project.lines.end();
    for (auto it = project.lines.begin(); it != project.lines.end(); ++it) {
        if (it->component || it->key.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            at = it + 1;
        else if (it->raw.text.startsWith(u'['))
            break;
    }
    if (at == project.lines.end() && !project.lines.empty() && !project.endsWithEol) {
        project.lines.back().raw.eol = project.eol;
        line.raw.eol = LineEnd::None;
    }
    project.lines.insert(at, std::move(line));
}

VBComponent *VBComponents::Add(ComponentType type)
{
    const NewComponent *kind = newComponent(type);
    if (!kind)
        vb::raiseError(5);
    QString name;
    for (int n = 1; name.isEmpty() || find(name); ++n)
        name = QLatin1String(kind->baseName) + QString::number(n);
    QList<LoadMessage> messages;
    auto component = componentFromText(*this, QString::fromLatin1(kind->text).arg(name), type, messages);
    VBComponent *c = component.get();
    c->setDirty(true);
    append(std::move(component));
    addProjectLine(*m_project, c);
    return c;
}

VBComponent *VBComponents::AddFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        vb::raiseError(53);
    const QString suffix = vb::LCase(info.suffix());
    ComponentType type = ComponentType::RelatedDocument;
    for (const NewComponent &n : kNewComponents) {
        if (fileExtension(n.type) == u'.' + suffix) {
            type = n.type;
            break;
        }
    }
    QList<LoadMessage> messages;
    auto component = loadComponent(*this, info.absoluteFilePath(), type, messages);
    if (!component) {
        if (VBE *vbe = m_project->VBE())
            vbe->loadMessages += messages;
        vb::raiseError(75, messages.isEmpty() ? QString() : messages.first().toString());
    }
    if (find(component->Name()))
        vb::raiseError(380, QStringLiteral("The name '%1' is already in use").arg(component->Name()));
    VBComponent *c = component.get();
    append(std::move(component));
    addProjectLine(*m_project, c);
    ProjectFolders folders(m_project);
    NamedFiles named(m_project->VBE(), m_project);
    QList<LoadMessage> refused;
    refuseCompanionLeadingOut(*c, folders, named, refused);
    if (VBE *vbe = m_project->VBE())
        vbe->loadMessages += refused;
    return c;
}

void VBComponents::Remove(VBComponent *component)
{
    const int index = indexOf(component);
    if (index == 0)
        vb::raiseError(5);
    if (VBE *vbe = m_project->VBE())
        vbe->forgetComponent(component);
    std::erase_if(m_project->lines, [&](const ProjectLine &l) { return l.component == component; });
    m_project->setDirty(true);
    Q_EMIT itemRemoved(component);
    m_items.erase(m_items.begin() + (index - 1));
}

// --- VBProject ---

VBProject::VBProject(vbide::VBE *vbe)
    : m_vbe(vbe), m_components(std::make_unique<vbide::VBComponents>(this))
{
}

VBProject::~VBProject() = default;

void VBProject::setName(const QString &name)
{
    if (name == m_name)
        return;
    if (!m_name.isEmpty() && !isIdentifier(name))
        vb::raiseError(380);
    const QString old = std::exchange(m_name, name);
    for (ProjectLine &line : lines) {
        if (line.key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            line.changed = true;
    }
    if (!old.isEmpty())
        Q_EMIT renamed(old);
}

void VBProject::markComponentLineChanged(const VBComponent *component)
{
    for (ProjectLine &line : lines) {
        if (line.component == component)
            line.changed = true;
    }
}

void VBProject::AddToolboxProgID(const QString &progId)
{
    for (const QString &lib : toolboxLibraries()) {
        if (lib.compare(progId, Qt::CaseInsensitive) == 0)
            return;
    }
    ProjectLine line;
    line.key = QStringLiteral("Object");
    line.raw = {QLatin1String("Object=") + progId, eol};
    auto at = std::find_if(lines.begin(), lines.end(), [](const ProjectLine &l) {
        return l.component != nullptr || l.raw.text.startsWith(u'[');
    });
    lines.insert(at, std::move(line));
    m_dirty = true;
}

QStringList VBProject::toolboxLibraries() const
{
    QStringList out;
    for (const ProjectLine &line : lines) {
        if (line.key.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0)
            out += line.raw.text.mid(line.raw.text.indexOf(u'=') + 1);
    }
    return out;
}

void VBProject::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty) {
        for (ProjectLine &line : lines)
            line.changed = false;
    }
}

bool VBProject::isDirty() const
{
    if (m_dirty)
        return true;
    return std::any_of(lines.begin(), lines.end(), [](const ProjectLine &l) { return l.changed; });
}

// --- VBProjects ---

VBProjects::VBProjects(vbide::VBE *vbe) : m_vbe(vbe) {}

VBProjects::~VBProjects() = default;

VBProject *VBProjects::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1].get();
}

VBProject *VBProjects::Item(const QString &name) const
{
    for (const auto &p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    vb::raiseError(9);
}

int VBProjects::indexOf(const VBProject *project) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[i].get() == project)
            return i + 1;
    }
    return 0;
}

VBProject *VBProjects::StartProject() const
{
    if (m_start)
        return m_start;
    return m_items.empty() ? nullptr : m_items.front().get();
}

void VBProjects::setStartProject(VBProject *project)
{
    if (indexOf(project) == 0)
        vb::raiseError(5);
    if (std::exchange(m_start, project) != project)
        Q_EMIT startProjectChanged(project);
}

VBProject *VBProjects::AddFromFile(const QString &fileName, bool exclusive)
{
    if (!QFileInfo::exists(fileName))
        vb::raiseError(53);
    if (exclusive)
        m_vbe->closeAll();
    VBProject *p = loadProject(*m_vbe, fileName);
    if (!p)
        vb::raiseError(75, m_vbe->loadMessages.isEmpty() ? QString() : m_vbe->loadMessages.last().toString());
    // Opened into an open group, the project joins it.
    if (!groupFileName.isEmpty())
        group.projectAdded(*p, groupFileName);
    return p;
}

void VBProjects::append(std::unique_ptr<VBProject> project)
{
    VBProject *p = project.get();
    m_items.push_back(std::move(project));
    Q_EMIT itemAdded(p);
    m_vbe->reportActiveProject();
}

void VBProjects::Remove(VBProject *project)
{
    if (indexOf(project) == 0)
        vb::raiseError(5);
    if (removalCheck && !removalCheck(*project))
        vb::raiseError(5, QStringLiteral("%1 was not removed: its unsaved changes are kept.").arg(project->Name()));
    const bool ofGroup = !groupFileName.isEmpty();
    if (ofGroup)
        group.projectRemoved(*project);
    // The group stays when its last project goes: its file still names the projects, and
    // a save says why it is not written (a project opened now joins it).
    closeProject(project);
}

// The project leaves the list before itemRemoved and its destruction: windows that close
// with it and activate one another cannot make it active again (VBE takes only open
// projects).
void VBProjects::closeProject(VBProject *project)
{
    const int index = indexOf(project);
    if (index == 0)
        vb::raiseError(5);
    m_vbe->forgetProject(project);
    if (m_start == project)
        m_start = nullptr;
    std::unique_ptr<VBProject> leaving = std::move(m_items[size_t(index - 1)]);
    m_items.erase(m_items.begin() + (index - 1));
    Q_EMIT itemRemoved(project);
    leaving.reset();
    m_vbe->reportActiveProject();
}

} // namespace vbide
