#include "codesurface.h"

#include <forms/keys.h>
#include <forms/twips.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace controls {

namespace {

double twipsX(const QMouseEvent *event) { return event->position().x() * forms::TwipsPerPixel; }
double twipsY(const QMouseEvent *event) { return event->position().y() * forms::TwipsPerPixel; }
int shiftOf(const QInputEvent *event) { return forms::vbShift(event->modifiers()); }

// Control characters other than Enter and Escape (Ctrl with a letter) type
// nothing, so Ctrl with a key never opens the quick search.
bool typesCharacter(int code)
{
    return code >= 32 || code == forms::vbKeyReturn || code == forms::vbKeyEscape;
}

} // namespace

CodeSurface::CodeSurface(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CodeSurface::resizeCanvas(QSize size, const QColor &fill)
{
    if (m_canvas.size() == size)
        return;
    m_canvas = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_canvas.fill(fill);
}

void CodeSurface::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, Qt::white);
    p.drawImage(r.topLeft(), m_canvas, r);
}

// A pop-up menu over the view does not take its focus away.
void CodeSurface::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_input && event->reason() != Qt::PopupFocusReason)
        m_input->focusChanged(true, event->reason() == Qt::ActiveWindowFocusReason);
}

void CodeSurface::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_input && event->reason() != Qt::PopupFocusReason)
        m_input->focusChanged(false, event->reason() == Qt::ActiveWindowFocusReason);
}

void CodeSurface::keyPressEvent(QKeyEvent *event)
{
    if (!m_input)
        return QWidget::keyPressEvent(event);
    event->accept();
    if (m_input->keyDown(forms::vbKeyCode(event->key(), event->modifiers()), shiftOf(event)))
        return;
    const QString text = event->text();
    const bool controlOnly = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (!text.isEmpty() && !controlOnly && typesCharacter(text[0].unicode()))
        m_input->keyPress(text[0].unicode());
}

void CodeSurface::mousePressEvent(QMouseEvent *event)
{
    m_afterDoubleClick = false;
    if (m_input)
        m_input->mouseDown(forms::vbButton(event->button()), shiftOf(event), twipsX(event),
                           twipsY(event));
}

void CodeSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (m_input)
        m_input->mouseMove(forms::vbButton(event->buttons()), shiftOf(event), twipsX(event),
                           twipsY(event));
}

void CodeSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_input)
        return;
    const int button = forms::vbButton(event->button());
    m_input->mouseUp(button, shiftOf(event), twipsX(event), twipsY(event));
    if (button == forms::vbLeftButton && !std::exchange(m_afterDoubleClick, false))
        m_input->click();
}

void CodeSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_afterDoubleClick = true;
    if (m_input && event->button() == Qt::LeftButton)
        m_input->dblClick();
}

void CodeSurface::wheelEvent(QWheelEvent *event)
{
    event->accept();
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / 120;
    m_wheelAngle -= notches * 120;
    if (m_input && notches != 0)
        m_input->wheel(notches);
}

} // namespace controls
