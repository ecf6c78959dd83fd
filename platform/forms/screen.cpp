#include <forms/screen.h>

#include <forms/twips.h>
#include <runtime/app.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace forms::Screen {

double Width()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->geometry().width()) : 0;
}

double Height()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->geometry().height()) : 0;
}

double AvailableWidth()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->availableGeometry().width()) : 0;
}

double AvailableHeight()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->availableGeometry().height()) : 0;
}

double AvailableTop()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->availableGeometry().top()) : 0;
}

double MainWindowWorkTop()
{
    const auto *main = qobject_cast<QMainWindow *>(vb::App::mainWindow());
    const QWidget *work = main && main->isVisible() ? main->centralWidget() : nullptr;
    return work ? toTwips(work->mapToGlobal(QPoint(0, 0)).y()) : AvailableTop();
}

int MousePointer()
{
    return vb::Screen::MousePointer();
}

void setMousePointer(int value)
{
    vb::Screen::setMousePointer(value);
}

} // namespace forms::Screen
