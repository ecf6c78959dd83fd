#pragma once
// A designer window's surface: the form's client area with its controls drawn as the IDE
// draws them at design time, each in its place in its container's stack. It is for
// looking and choosing: a click selects the control under it (the innermost, topmost),
// a double click asks for its code; nothing is moved or resized here.
#include <QWidget>

namespace vbide {

class Designer;
class DesignerLayout;
class VBControl;

class DesignerView : public QWidget {
    Q_OBJECT
public:
    explicit DesignerView(Designer *designer, QWidget *parent = nullptr);
    ~DesignerView() override;
    QSize sizeHint() const override;
    Designer *designer() const { return m_designer; }
    // The control drawn at a point of the surface (nullptr for the form itself).
    VBControl *controlAt(const QPoint &point) const;
    // Where a control is drawn, in pixels of the surface, before its containers clip it.
    QRect controlRect(const VBControl *control) const;
    // The part of it that shows.
    QRect visibleRect(const VBControl *control) const;

Q_SIGNALS:
    // A double click on a control; nullptr for the form.
    void controlActivated(vbide::VBControl *control);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DesignerLayout layout() const;
    int menuBarHeight() const;
    void paintMenuBar(QPainter &painter, const DesignerLayout &layout) const;
    void paintStack(QPainter &painter, const DesignerLayout &layout, const VBControl *container,
                    const QRect &clip) const;
    void paintSelection(QPainter &painter, const DesignerLayout &layout) const;

    Designer *m_designer;
};

// "cmdAction(2) (CommandButton)": how the IDE names a control to the user.
QString controlTitle(const VBControl *control);

} // namespace vbide
