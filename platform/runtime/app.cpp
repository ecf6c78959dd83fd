#include "app.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace vb {

namespace {

struct AppState {
    QString path;
    QString helpFile;
    int mousePointer = vbDefault;
    QPointer<QWidget> mainWindow;
    QList<QPointer<QWidget>> owned;
};

AppState &state()
{
    static AppState app;
    return app;
}

// Set on a window whose own type was Qt::Window while it is owned as a dialog.
constexpr char kWasPlainWindow[] = "tolvanOwnedWasWindow";

QString withSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString exeFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// The first of the candidates that is a folder; "" when none is.
QString foundCandidate()
{
    for (const QString &folder : App::PathCandidates())
        if (QFileInfo(folder).isDir())
            return folder;
    return {};
}

// "a, b and c".
QString lookedIn()
{
    QStringList folders = App::PathCandidates();
    const QString last = folders.takeLast();
    return folders.isEmpty() ? last : folders.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString defaultPath()
{
    const QString found = foundCandidate();
    return found.isEmpty() ? withSlash(exeFolder()) : found;
}

Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

bool hasGui() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()); }

} // namespace

QString App::Path()
{
    if (state().path.isEmpty())
        state().path = defaultPath();
    return state().path;
}

// Made absolute here, once: a relative folder would move with the working
// folder and lose its meaning in paths handed on.
void App::setPath(const QString &folder)
{
    state().path = folder.isEmpty() ? QString() : withSlash(QDir(withSlash(folder)).absolutePath());
}

QStringList App::PathCandidates()
{
    const QString exe = exeFolder();
    QStringList folders;
    for (const char *relative : {"data", "../app/data", "../share/tolvan/addin"}) {
        const QString folder = withSlash(QDir::cleanPath(exe + u'/' + QLatin1String(relative)));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

App::PathChoice App::choosePath(const QString &option, const QString &environment)
{
    return choosePath(option, environment, QStringLiteral("--addin"));
}

App::PathChoice App::choosePath(const QString &option, const QString &environment, const QString &optionName)
{
    const auto named = [](const QString &folder, const QString &how) -> PathChoice {
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            return {true, QStringLiteral("the add-in folder \"%1\" %2 is a file, not a folder").arg(folder, how)};
        if (!info.isDir())
            return {true, QStringLiteral("the add-in folder \"%1\" %2 does not exist").arg(folder, how)};
        setPath(QDir(folder).absolutePath());
        return {};
    };
    if (!option.isEmpty())
        return named(option, QStringLiteral("given with ") + optionName);
    if (!environment.isEmpty())
        return named(environment, QStringLiteral("named by TOLVAN_ADDIN"));
    setPath({});
    if (!foundCandidate().isEmpty())
        return {};
    return {false, QStringLiteral("no add-in folder found (looked in %1); name one with %2 DIR or TOLVAN_ADDIN")
                       .arg(lookedIn(), optionName)};
}

QString App::Title() { return QStringLiteral("Tolvan"); }

void App::setMainWindow(QWidget *window)
{
    AppState &app = state();
    if (app.mainWindow == window)
        return;
    const QList<QPointer<QWidget>> owned = std::exchange(app.owned, {});
    for (const QPointer<QWidget> &w : owned) {
        if (w && w->parentWidget() == app.mainWindow)
            setOwnedByMainWindow(w, false);
    }
    app.mainWindow = window;
}

QWidget *App::mainWindow() { return state().mainWindow; }

void App::setOwnedByMainWindow(QWidget *window, bool owned)
{
    AppState &app = state();
    if (!window || window == app.mainWindow)
        return;
    QWidget *owner = owned ? app.mainWindow.data() : nullptr;
    Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    // Window managers keep a dialog above the window it belongs to (and only that one); a
    // plain window would be free to go behind it.
    if (owner && type == Qt::Window) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        window->setProperty(kWasPlainWindow, true);
    } else if (!owner && type == Qt::Dialog && window->property(kWasPlainWindow).toBool()) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
        window->setProperty(kWasPlainWindow, QVariant());
    }
    if (owner) {
        app.owned.removeAll(nullptr);
        if (!app.owned.contains(window))
            app.owned.append(window);
    }
    if (window->parentWidget() == owner && window->windowFlags() == flags)
        return;
    const bool visible = window->isVisible();
    const QRect at = window->geometry();
    window->setParent(owner, flags);
    if (visible) {
        window->setGeometry(at);
        window->show();
    }
}

QString App::HelpFile() { return state().helpFile; }

void App::setHelpFile(const QString &path) { state().helpFile = path; }

int Screen::MousePointer() { return state().mousePointer; }

void Screen::setMousePointer(int pointer)
{
    const int old = state().mousePointer;
    state().mousePointer = pointer;
    if (!hasGui() || old == pointer)
        return;
    if (pointer == vbDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (old == vbDefault)
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(pointer)));
    else
        QGuiApplication::changeOverrideCursor(QCursor(cursorShape(pointer)));
}

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::uint32_t GetTickCount()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Screen::Hourglass::Hourglass() : m_previous(MousePointer())
{
    setMousePointer(vbHourglass);
}

Screen::Hourglass::~Hourglass()
{
    setMousePointer(m_previous);
}

} // namespace vb
