#include "eventrelay_p.h"

#include "keys_p.h"

#include <forms/form.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <exception>

namespace forms {

void runGuarded(const std::function<void()> &code)
{
    try {
        code();
    } catch (const std::exception &e) {
        // VB ends the program on an unhandled error; we report it and keep the window.
        qCritical("Unhandled error in an event handler: %s", e.what());
    }
}

EventRelay::EventRelay(Control &control, QWidget *watched, bool clickOnRelease)
    : QObject(watched), m_control(&control), m_clickOnRelease(clickOnRelease)
{
    watched->installEventFilter(this);
}

bool EventRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_control || m_control->Parent().m_state != Form::State::Loaded)
        return false;
    bool handled = false;
    runGuarded([&] {
        switch (event->type()) {
        case QEvent::KeyPress:
            handled = keyPress(watched, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::KeyRelease:
            handled = keyRelease(static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            handled = mouse(watched, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::FocusIn:
            m_control->raise(m_control->onGotFocus);
            break;
        case QEvent::FocusOut:
            m_control->raise(m_control->onLostFocus);
            break;
        default:
            break;
        }
    });
    return handled;
}

bool EventRelay::keyPress(QObject *watched, QKeyEvent *event)
{
    if (m_resending)
        return false;
    Control *control = m_control;
    Form &form = control->Parent();
    int keyCode = vbKeyCode(event->key());
    const int shift = vbShift(event->modifiers());
    if (keyCode != 0) {
        if (form.KeyPreview() && form.previewKey(keyCode, shift, true))
            return true;
        control->raise(control->onKeyDown, keyCode, shift);
        if (!m_control)
            return true; // the handler unloaded the control
        if (keyCode == 0)
            return true;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0) != QLatin1Char('\t')) {
        const int original = text.at(0).unicode();
        int keyAscii = original;
        if (form.KeyPreview() && form.previewKeyPress(keyAscii))
            return true;
        control->raise(control->onKeyPress, keyAscii);
        if (!m_control || keyAscii == 0)
            return true;
        if (keyAscii != original) {
            QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(),
                               QString(QChar(keyAscii)));
            m_resending = true;
            QApplication::sendEvent(watched, &replaced);
            m_resending = false;
            return true;
        }
    }
    if (keyCode == vbKeyReturn || keyCode == vbKeyEscape)
        return form.defaultOrCancelKey(keyCode, control->widget());
    return false;
}

bool EventRelay::keyRelease(QKeyEvent *event)
{
    int keyCode = vbKeyCode(event->key());
    if (keyCode == 0 || event->isAutoRepeat())
        return false;
    Form &form = m_control->Parent();
    const int shift = vbShift(event->modifiers());
    if (form.KeyPreview() && form.previewKey(keyCode, shift, false))
        return true;
    m_control->raise(m_control->onKeyUp, keyCode, shift);
    return m_control && keyCode == 0;
}

bool EventRelay::mouse(QObject *watched, QMouseEvent *event)
{
    Control *control = m_control;
    QWidget *from = static_cast<QWidget *>(watched);
    QPoint p = event->position().toPoint();
    if (control->widget() && from != control->widget())
        p = from->mapTo(control->widget(), p);
    const double x = toTwips(p.x());
    const double y = toTwips(p.y());
    const int shift = vbShift(event->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = true;
        control->raise(control->onMouseDown, vbButton(event->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        control->raise(control->onMouseMove, vbButton(event->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        const bool wasPressed = std::exchange(m_pressed, false);
        control->raise(control->onMouseUp, vbButton(event->button()), shift, x, y);
        if (m_control && m_clickOnRelease && wasPressed && from->rect().contains(event->position().toPoint()))
            control->raise(control->onClick);
        break;
    }
    case QEvent::MouseButtonDblClick:
        control->raise(control->onDblClick);
        break;
    default:
        break;
    }
    // Kinds that click by themselves keep the event from reaching the form.
    return m_clickOnRelease;
}

} // namespace forms
