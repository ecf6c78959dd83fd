#pragma once
// Turns a widget's key, mouse and focus events into a control's VB events.

#include <QObject>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace forms {

class Control;

// Runs code that Qt called; an error that escapes is reported, never thrown into Qt.
void runGuarded(const std::function<void()> &code);

class EventRelay : public QObject {
public:
    EventRelay(Control &control, QWidget *watched, bool clickOnRelease);
    void detach() { m_control = nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QObject *watched, QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);
    bool mouse(QObject *watched, QMouseEvent *event);
    Control *m_control;
    bool m_clickOnRelease;
    bool m_resending = false;
    bool m_pressed = false;
};

} // namespace forms
