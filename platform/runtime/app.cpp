#include "app.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>

namespace vb {

namespace {

struct AppState {
    QString path;
    QString helpFile;
    int mousePointer = vbDefault;
};

AppState &state()
{
    static AppState app;
    return app;
}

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
    return {withSlash(exe + QStringLiteral("/data")),
            withSlash(QDir::cleanPath(exe + QStringLiteral("/../share/tolvan/addin")))};
}

App::PathChoice App::choosePath(const QString &option, const QString &environment)
{
    const auto named = [](const QString &folder, const QString &how) -> PathChoice {
        if (!QFileInfo(folder).isDir())
            return {true, QStringLiteral("the add-in folder \"%1\" %2 does not exist").arg(folder, how)};
        setPath(QDir(folder).absolutePath());
        return {};
    };
    if (!option.isEmpty())
        return named(option, QStringLiteral("given with --addin"));
    if (!environment.isEmpty())
        return named(environment, QStringLiteral("named by TOLVAN_ADDIN"));
    setPath({});
    if (!foundCandidate().isEmpty())
        return {};
    return {false, QStringLiteral("no add-in folder found (looked in %1); name one with --addin DIR or TOLVAN_ADDIN")
                       .arg(PathCandidates().join(QStringLiteral(" and ")))};
}

QString App::Title() { return QStringLiteral("Tolvan"); }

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
