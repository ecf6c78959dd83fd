#pragma once
// The IDE's event sources: CommandBarEvents per command-bar control and the build events.
#include <QObject>
#include <map>
#include <memory>

namespace vbide {

class CommandBarControl;
class VBProject;

class CommandBarEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    // Handlers run in connection order; they may set handled and cancelDefault.
    void Click(vbide::CommandBarControl *control, bool &handled, bool &cancelDefault);
};

class VBBuildEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void BeginCompile(vbide::VBProject *project);
    void EnterRunMode();
    void EnterBreakMode();
    void EnterDesignMode();
};

class Events : public QObject {
    Q_OBJECT
public:
    Events();
    ~Events() override;
    // The event source of one control (the same object for every call).
    vbide::CommandBarEvents *CommandBarEvents(CommandBarControl *control);
    // Raises Click for a control; returns true when a handler cancelled the default action.
    bool raiseClick(CommandBarControl *control);
    void forget(CommandBarControl *control);
    vbide::VBBuildEvents *VBBuildEvents() { return &m_build; }

private:
    std::map<CommandBarControl *, std::unique_ptr<vbide::CommandBarEvents>> m_sources;
    vbide::VBBuildEvents m_build;
};

} // namespace vbide
