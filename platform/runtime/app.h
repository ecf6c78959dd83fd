#pragma once
// App, Screen.MousePointer, DoEvents and GetTickCount.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace vb {

namespace App {

// The add-in's folder (its data files), absolute and ending in "/". Until set
// it is the first of PathCandidates() that is a folder, else the executable's
// folder; a relative folder set is taken from the working folder of the time.
QString Path();
void setPath(const QString &folder);
// Where the add-in's folder is looked for when none was set, in order: the
// "data" folder beside the executable (the application in the build tree, a
// folder install), the application's "app/data" in the same build tree (for
// the build's other programs), then "../share/tolvan/addin" from the
// executable (an installed layout). Each folder once.
QStringList PathCandidates();
// Takes the add-in's folder the user named: `option` (a command-line option)
// before `environment` (a variable), else the first candidate that exists.
// What to tell the user: nothing when a folder was found; fatal when the
// folder named does not exist. The messages name the option as --addin, or
// as `optionName`.
struct PathChoice {
    bool fatal = false;
    QString message;
};
PathChoice choosePath(const QString &option, const QString &environment);
PathChoice choosePath(const QString &option, const QString &environment, const QString &optionName);
QString Title();    // "Tolvan"
// The IDE's main window. A window it owns stays above it (not above other applications)
// and never blocks it. Setting another window, or none, first makes the windows the
// previous one owned windows of their own; a main window clears itself before it goes.
void setMainWindow(QWidget *window);
QWidget *mainWindow();
// Makes a top-level window owned by the main window, or (owned false, or no main window) a
// window of its own; a visible window stays where it is and visible.
void setOwnedByMainWindow(QWidget *window, bool owned);
QString HelpFile();
void setHelpFile(const QString &path);

} // namespace App

// Pointer values of Screen.MousePointer.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizePointer = 5;
constexpr int vbSizeNESW = 6;
constexpr int vbSizeNS = 7;
constexpr int vbSizeNWSE = 8;
constexpr int vbSizeWE = 9;
constexpr int vbUpArrow = 10;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;
constexpr int vbArrowHourglass = 13;
constexpr int vbArrowQuestion = 14;
constexpr int vbSizeAll = 15;

namespace Screen {

// One state, not a stack: setting vbDefault removes the override cursor
// whatever was set before.
int MousePointer();
void setMousePointer(int pointer);

// The hourglass while it lives; the pointer it found comes back on every exit.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    int m_previous;
};

} // namespace Screen

// Processes pending events; handlers may run again (guard your state).
void DoEvents();
// Milliseconds from a monotonic clock.
std::uint32_t GetTickCount();

} // namespace vb
