#pragma once
// The drawing surface `pic`: shows a backing image that keeps what has been
// drawn on it, and hands focus, key and mouse events to its owner as VB
// events: key codes and Shift masks, buttons, and positions in twips. A key
// that KeyDown consumes raises no KeyPress; a double click gives Down, Up,
// Click, DblClick, Up.
#include <QImage>
#include <QWidget>

namespace controls {

class SurfaceInput {
public:
    virtual ~SurfaceInput() = default;
    // windowSwitch: the window was activated or deactivated, the focus stayed.
    virtual void focusChanged(bool focused, bool windowSwitch) = 0;
    // Returns true when the key is consumed.
    virtual bool keyDown(int keyCode, int shift) = 0;
    virtual void keyPress(int keyAscii) = 0;
    virtual void mouseDown(int button, int shift, double x, double y) = 0;
    virtual void mouseMove(int button, int shift, double x, double y) = 0;
    virtual void mouseUp(int button, int shift, double x, double y) = 0;
    virtual void click() = 0;
    virtual void dblClick() = 0;
    // Wheel notches: positive away from the user.
    virtual void wheel(int notches) = 0;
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
    void wheelEvent(QWheelEvent *event) override;

private:
    QImage m_canvas;
    SurfaceInput *m_input = nullptr;
    bool m_afterDoubleClick = false;   // the next release raises no Click
    int m_wheelAngle = 0;              // eighths of a degree not yet a notch
};

} // namespace controls
