#pragma once
// The drawing surface `pic`: shows a backing image that keeps what has been
// drawn on it, and hands focus, key and mouse events to its owner.
#include <QImage>
#include <QWidget>

namespace controls {

// Receives the surface's input; input controllers implement the parts they need.
class SurfaceInput {
public:
    virtual ~SurfaceInput() = default;
    virtual void focusChanged(bool focused) = 0;
    virtual bool keyPressed(QKeyEvent *) { return false; }
    virtual void mousePressed(QMouseEvent *) {}
    virtual void mouseMoved(QMouseEvent *) {}
    virtual void mouseReleased(QMouseEvent *) {}
    virtual void mouseDoubleClicked(QMouseEvent *) {}
};

class CodeSurface : public QWidget {
    Q_OBJECT
public:
    explicit CodeSurface(QWidget *parent = nullptr);

    void setInput(SurfaceInput *input) { m_input = input; }
    // The persistent picture; callers paint into it and then call update().
    QImage &canvas() { return m_canvas; }
    void resizeCanvas(QSize size, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_canvas;
    SurfaceInput *m_input = nullptr;
};

} // namespace controls
