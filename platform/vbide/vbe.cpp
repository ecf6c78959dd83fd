#include "vbe.h"

#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>

namespace vbide {
namespace {

VBComponent *componentOf(const Window *window)
{
    if (auto *module = qobject_cast<CodeModule *>(window->subject()))
        return module->Parent();
    return qobject_cast<VBComponent *>(window->subject());
}

} // namespace

QString LoadMessage::toString() const
{
    if (line > 0)
        return QStringLiteral("%1(%2): %3").arg(file).arg(line).arg(text);
    return QStringLiteral("%1: %2").arg(file, text);
}

VBE::VBE()
    : m_projects(std::make_unique<vbide::VBProjects>(this)),
      m_commandBars(std::make_unique<vbide::CommandBars>(&m_events))
{
    m_mainWindow = new Window(this, WindowType::MainWindow, QStringLiteral("Tolvan"));
    m_explorer = new Window(this, WindowType::ProjectWindow, QStringLiteral("Project"));
    m_immediate = new Window(this, WindowType::Immediate, QStringLiteral("Immediate"));
    for (Window *w : {m_mainWindow, m_explorer, m_immediate}) {
        w->setParent(this);
        m_windows.add(w);
    }
    m_commandBars->Add(QStringLiteral("Menu Bar"));
    m_commandBars->Add(QStringLiteral("Standard"));
    m_commandBars->Add(QStringLiteral("Add-Ins"));
}

VBE::~VBE()
{
    closeAll();
    delete m_immediate;
    delete m_explorer;
    delete m_mainWindow;
}

VBProject *VBE::ActiveVBProject() const
{
    if (m_activeProject)
        return m_activeProject;
    return m_projects->Count() > 0 ? m_projects->Item(1) : nullptr;
}

VBProject &VBE::activeProject() const
{
    VBProject *project = ActiveVBProject();
    if (!project)
        vb::raiseError(91, QStringLiteral("No project is open"));
    return *project;
}

void VBE::setActiveVBProject(VBProject *project)
{
    m_activeProject = project;
    reportActiveProject();
}

void VBE::reportActiveProject()
{
    VBProject *active = ActiveVBProject();
    if (active == m_reportedActive && !m_reportedGone)
        return;
    m_reportedActive = active;
    m_reportedGone = false;
    Q_EMIT activeProjectChanged(active);
}

// A project on its way out (its windows closing and activating one another) is no
// longer open: nothing of it becomes active or selected again.
bool VBE::isOpen(const VBComponent *component) const
{
    const VBProject *project = component ? component->project() : nullptr;
    return !project || m_projects->indexOf(project) > 0;
}

void VBE::setActiveCodePane(CodePane *pane)
{
    if (pane == m_codePanes.Current())
        return;
    if (pane && !isOpen(pane->CodeModule()->Parent()))
        return;
    m_codePanes.setCurrent(pane);
    if (pane) {
        VBComponent *c = pane->CodeModule()->Parent();
        if (c)
            setSelectedVBComponent(c);
    }
    Q_EMIT activeCodePaneChanged(pane);
}

VBComponent *VBE::SelectedVBComponent() const
{
    if (!m_selected)
        vb::raiseError(91);
    return m_selected;
}

void VBE::setSelectedVBComponent(VBComponent *component)
{
    if (component == m_selected || !isOpen(component))
        return;
    m_selected = component;
    if (component && component->project())
        m_activeProject = component->project();
    Q_EMIT selectedComponentChanged(component);
    reportActiveProject();
}

void VBE::setActiveWindow(Window *window)
{
    if (window == m_activeWindow || (window && !isOpen(componentOf(window))))
        return;
    m_activeWindow = window;
    if (window && window->Type() == WindowType::CodeWindow) {
        for (int i = 1; i <= m_codePanes.Count(); ++i) {
            if (m_codePanes.Item(i)->Window() == window)
                setActiveCodePane(m_codePanes.Item(i));
        }
    }
    Q_EMIT activeWindowChanged(window);
}

void VBE::startRun()
{
    if (m_running)
        return;
    m_running = true;
    Q_EMIT m_events.VBBuildEvents()->EnterRunMode();
    Q_EMIT runModeChanged(true);
}

void VBE::endRun()
{
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT m_events.VBBuildEvents()->EnterDesignMode();
    Q_EMIT runModeChanged(false);
}

void VBE::closeAll()
{
    while (m_projects->Count() > 0)
        m_projects->closeProject(m_projects->Item(m_projects->Count()));
    m_projects->groupFileName.clear();
    m_projects->group = {};
    loadMessages.clear();
}

void VBE::forgetComponent(VBComponent *component)
{
    if (m_selected == component)
        setSelectedVBComponent(nullptr);
    if (CodePane *pane = m_codePanes.Current(); pane && pane->CodeModule()->Parent() == component)
        setActiveCodePane(nullptr);
    if (m_activeWindow && m_activeWindow->subject()
        && (m_activeWindow->subject() == component || m_activeWindow->subject() == component->CodeModule()))
        setActiveWindow(nullptr);
}

void VBE::forgetProject(VBProject *project)
{
    for (int i = 1; i <= project->VBComponents().Count(); ++i)
        forgetComponent(project->VBComponents().Item(i));
    if (m_activeProject == project)
        m_activeProject = nullptr;
    // Its address may come back with a project opened later: whatever is active next
    // is reported.
    if (m_reportedActive == project)
        m_reportedGone = true;
}

} // namespace vbide
