#pragma once
// VBE: the root of the IDE's object model.
//
//   vbide::VBE vbe;
//   vbide::loadProjectOrGroup(vbe, path);          // projectfiles.h
//   vbide::VBProject *p = vbe.ActiveVBProject();
//   vbide::CodeModule *m = p->VBComponents().Item(1)->CodeModule();
#include <vbide/codepane.h>
#include <vbide/commandbars.h>
#include <vbide/events.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace vbide {

// A problem found while loading: file, 1-based line (0 = the whole file), text.
struct LoadMessage {
    QString file;
    int line = 0;
    QString text;
    QString toString() const; // "file(line): text" or "file: text"
    friend bool operator==(const LoadMessage &, const LoadMessage &) = default;
};

class VBE : public QObject {
    Q_OBJECT
public:
    VBE();
    ~VBE() override;

    QString Version() const { return QStringLiteral("6.00"); }
    vbide::VBProjects &VBProjects() { return *m_projects; }
    // The project whose component is selected; the first project when none is chosen;
    // nullptr with no project open.
    VBProject *ActiveVBProject() const;
    // The same project for a member call on it: raises 91 when no project is open, as a
    // call on Nothing does.
    VBProject &activeProject() const;
    void setActiveVBProject(VBProject *project);
    // Raises activeProjectChanged when ActiveVBProject() is not the one last reported.
    void reportActiveProject();
    // nullptr when no code window is active.
    CodePane *ActiveCodePane() const { return m_codePanes.Current(); }
    void setActiveCodePane(CodePane *pane);
    vbide::CodePanes &CodePanes() { return m_codePanes; }
    // Raises 91 "Object variable not set" when nothing is selected.
    VBComponent *SelectedVBComponent() const;
    VBComponent *selectedComponent() const { return m_selected; }
    void setSelectedVBComponent(VBComponent *component);
    // nullptr when no window is active.
    Window *ActiveWindow() const { return m_activeWindow; }
    void setActiveWindow(Window *window);
    vbide::Windows &Windows() { return m_windows; }
    vbide::CommandBars &CommandBars() { return *m_commandBars; }
    vbide::Events &Events() { return m_events; }
    Window *MainWindow() const { return m_mainWindow; }

    // Run mode: Start raises EnterRunMode, End raises EnterDesignMode.
    bool isRunning() const { return m_running; }
    void startRun();
    void endRun();

    // Messages of the last load (malformed files, missing components).
    QList<LoadMessage> loadMessages;
    // Closes every project and window.
    void closeAll();
    // Forgets windows, panes and selections that belong to a project about to go away.
    void forgetProject(VBProject *project);
    void forgetComponent(VBComponent *component);
    // The component's project is open (a component of none counts as open).
    bool isOpen(const VBComponent *component) const;

Q_SIGNALS:
    void activeCodePaneChanged(vbide::CodePane *pane);
    void activeWindowChanged(vbide::Window *window);
    void selectedComponentChanged(vbide::VBComponent *component);
    // ActiveVBProject() changed (nullptr: no project is open).
    void activeProjectChanged(vbide::VBProject *project);
    void runModeChanged(bool running);
    // The host closed its projects and opened others.
    void projectsChanged();

private:
    vbide::Events m_events;
    std::unique_ptr<vbide::VBProjects> m_projects;
    std::unique_ptr<vbide::CommandBars> m_commandBars;
    vbide::CodePanes m_codePanes;
    vbide::Windows m_windows{this};
    Window *m_activeWindow = nullptr;
    Window *m_mainWindow = nullptr;
    Window *m_immediate = nullptr;
    Window *m_explorer = nullptr;
    VBProject *m_activeProject = nullptr;
    VBProject *m_reportedActive = nullptr; // compared only, never used
    bool m_reportedGone = false;           // m_reportedActive was closed
    VBComponent *m_selected = nullptr;
    bool m_running = false;
};

} // namespace vbide
