#pragma once
// What each program of the system sets up before its QApplication, so that a normal start
// prints nothing but its own messages on stderr:
// - Qt warns at start-up when XDG_RUNTIME_DIR is unset (a bare session, a container, CI);
//   a private folder (mode 0700) stands in for it while the program runs.
// - The offscreen platform (tests, screenshots, the headless tools) has no window system
//   and says so each time a window asks for one ("This plugin does not support
//   propagateSizeHints()" whenever a window's layout sets its minimum size; raise() and
//   grabbing the keyboard for pop-up menus). Those notices are dropped; every other
//   message reaches stderr as before.
#include <QtGlobal>

#include <memory>

class QTemporaryDir;

namespace vb {

class GuiStartup {
public:
    GuiStartup();
    ~GuiStartup();
    GuiStartup(const GuiStartup &) = delete;
    GuiStartup &operator=(const GuiStartup &) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace vb
