#pragma once
// Whether a window system can be reached, asked before a QApplication is built: Qt
// ends the program when the one it looks for does not answer.
#include <QString>
#include <QStringList>

namespace vb {

// The platform the user chose for Qt (QT_QPA_PLATFORM, or -platform among the
// arguments; "xcb -display" for a -display argument); "" when Qt is left to find one.
QString chosenPlatform(const QStringList &arguments);

// True when DISPLAY names an X server that answers (a local one is asked on its
// socket; one on another host is taken to answer) or WAYLAND_DISPLAY a socket that does.
bool displayReachable();

// The line a program says when it needs a display and none can be reached.
QString noDisplayMessage();

} // namespace vb
