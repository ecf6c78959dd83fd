#pragma once
// What each program of the system sets up before its QApplication, so that a normal start
// prints nothing but its own messages on stderr:
// - Qt warns at start-up when XDG_RUNTIME_DIR is unset (a bare session, a container, CI);
//   one private folder of the user's beside the state folder ("runtime", mode 0700, checked
//   as that folder is) stands in for it, the same for every run, so that a killed run
//   leaves no folder behind. Where it cannot be had, none is set, and Qt's own (one for the
//   user) serves without its notice.
// - The offscreen platform (tests, screenshots, the headless tools) has no window system
//   and says so each time a window asks for one ("This plugin does not support
//   propagateSizeHints()" whenever a window's layout sets its minimum size; raise() and
//   grabbing the keyboard for pop-up menus). Those notices are dropped; every other
//   message reaches stderr as before.
#include <QString>
#include <QtGlobal>

namespace vb {

// The folder that stands in for XDG_RUNTIME_DIR, made when missing; "" when there is
// none of this user's alone to be had.
QString privateRuntimeFolder();

class GuiStartup {
public:
    GuiStartup();
    ~GuiStartup();
    GuiStartup(const GuiStartup &) = delete;
    GuiStartup &operator=(const GuiStartup &) = delete;

private:
    bool m_setRuntimeDir = false;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace vb
