#include "formwidget_p.h"

#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "keys_p.h"

#include <forms/form.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace forms {

FormWidget::FormWidget(Form &form)
    : QWidget(nullptr, Qt::Window)
    , m_form(&form)
    , m_client(new ClientWidget(form, this))
    , m_menuBar(new QMenuBar(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_client->setMouseTracking(true);
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->hide();
}

void ClientWidget::paintEvent(QPaintEvent *event)
{
    if (!m_form || !m_form->isLoaded())
        return;
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        FlagGuard guard(m_form->m_inPaint);
        m_form->Form_Paint();
    });
    const QImage &image = m_form->m_canvas.image();
    if (image.isNull())
        return;
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), image, event->rect());
}

int FormWidget::menuHeight() const
{
    return m_menuBar->isHidden() ? 0 : m_menuBar->sizeHint().height();
}

void FormWidget::layoutClient()
{
    const int menu = menuHeight();
    if (menu > 0)
        m_menuBar->setGeometry(0, 0, width(), menu);
    m_client->setGeometry(0, menu, width(), std::max(0, height() - menu));
}

bool FormWidget::live() const
{
    return m_form && m_form->isLoaded();
}

bool FormWidget::event(QEvent *event)
{
    if (live()) {
        if (event->type() == QEvent::WindowActivate)
            runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->activated(); });
        else if (event->type() == QEvent::WindowDeactivate)
            runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->deactivated(); });
    }
    return QWidget::event(event);
}

void FormWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutClient();
    if (live())
        runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->resized(); });
    // Resize may have sized the window again (a minimum set there), which raises no
    // further event: the client follows the size the window has now.
    if (m_client->size() != QSize(width(), std::max(0, height() - menuHeight())))
        layoutClient();
}

void FormWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimising and restoring keep the size but raise Resize, as VB does.
    if (event->type() == QEvent::WindowStateChange && live()) {
        m_form->windowStateChanged();
        runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->resized(); });
    }
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (live())
        runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->closeRequested(); });
}

void FormWidget::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the form itself only when no control has the focus.
    QWidget *focus = QApplication::focusWidget();
    if (!live())
        return QWidget::keyPressEvent(event);
    if (focus && focus != this && focus != m_client) {
        // An Escape the focused control left alone closes a dialog.
        bool closed = false;
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            runGuarded([&] {
                Form::HandlerScope scope(*m_form);
                closed = m_form->defaultOrCancelKey(vbKeyEscape, focus);
            });
        if (closed)
            return event->accept();
        return QWidget::keyPressEvent(event);
    }
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        int keyCode = vbKeyCode(event->key());
        if (keyCode)
            m_form->Form_KeyDown(keyCode, vbShift(event->modifiers()));
        const QString text = event->text();
        if (text.size() == 1 && m_form->isLoaded()) {
            int keyAscii = text.at(0).unicode();
            m_form->Form_KeyPress(keyAscii);
        }
        if (keyCode == vbKeyReturn || keyCode == vbKeyEscape)
            m_form->defaultOrCancelKey(keyCode, nullptr);
    });
}

void FormWidget::keyReleaseEvent(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    if (!live() || (focus && focus != this && focus != m_client) || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        int keyCode = vbKeyCode(event->key());
        if (keyCode)
            m_form->Form_KeyUp(keyCode, vbShift(event->modifiers()));
    });
}

namespace {

// Client coordinates of a mouse event on the window, in twips.
std::pair<double, double> clientTwips(const FormWidget &w, const QMouseEvent *event)
{
    const QPoint p = event->position().toPoint() - w.client()->pos();
    return {toTwips(p.x()), toTwips(p.y())};
}

} // namespace

void FormWidget::mousePressEvent(QMouseEvent *event)
{
    if (!live())
        return;
    const auto [twipsX, twipsY] = clientTwips(*this, event);
    const double x = twipsX, y = twipsY; // plain variables: clang before 16 cannot capture bindings
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        m_form->Form_MouseDown(vbButton(event->button()), vbShift(event->modifiers()), x, y);
    });
}

void FormWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!live())
        return;
    const auto [twipsX, twipsY] = clientTwips(*this, event);
    const double x = twipsX, y = twipsY; // plain variables: clang before 16 cannot capture bindings
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        m_form->Form_MouseUp(vbButton(event->button()), vbShift(event->modifiers()), x, y);
        if (m_form->isLoaded() && rect().contains(event->position().toPoint()))
            m_form->Form_Click();
    });
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    if (live())
        runGuarded([this] {
            Form::HandlerScope scope(*m_form); m_form->Form_DblClick(); });
}

void FormWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!live())
        return;
    const auto [twipsX, twipsY] = clientTwips(*this, event);
    const double x = twipsX, y = twipsY; // plain variables: clang before 16 cannot capture bindings
    runGuarded([&] {
        Form::HandlerScope scope(*m_form);
        m_form->Form_MouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), x, y);
    });
}

} // namespace forms
