#include <forms/screen.h>

#include <forms/twips.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace forms::Screen {

namespace {

int &pointerState()
{
    // Screen.MousePointer is one application-wide state, as VB's.
    static int state = 0;
    return state;
}

} // namespace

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

int MousePointer()
{
    return pointerState();
}

void setMousePointer(int value)
{
    int &state = pointerState();
    if (state == value)
        return;
    if (state != 0)
        QGuiApplication::restoreOverrideCursor();
    state = value;
    if (value == 11)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (value != 0)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

} // namespace forms::Screen
