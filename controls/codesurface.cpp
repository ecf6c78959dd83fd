#include "codesurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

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

void CodeSurface::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_input)
        m_input->focusChanged(true);
}

void CodeSurface::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_input)
        m_input->focusChanged(false);
}

void CodeSurface::keyPressEvent(QKeyEvent *event)
{
    if (!m_input || !m_input->keyPressed(event))
        QWidget::keyPressEvent(event);
}

void CodeSurface::mousePressEvent(QMouseEvent *event)
{
    if (m_input)
        m_input->mousePressed(event);
}

void CodeSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (m_input)
        m_input->mouseMoved(event);
}

void CodeSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_input)
        m_input->mouseReleased(event);
}

void CodeSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_input)
        m_input->mouseDoubleClicked(event);
}

} // namespace controls
