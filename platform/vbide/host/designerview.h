#pragma once
// A designer window's surface: the form's client area with each control's outline and
// name at its position (twips, 15 per pixel); a click selects the control under it.
#include <QWidget>

namespace vbide {

class Designer;
class VBControl;

class DesignerView : public QWidget {
    Q_OBJECT
public:
    explicit DesignerView(Designer *designer, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The control drawn at a point of the surface (nullptr for the form itself).
    VBControl *controlAt(const QPoint &point) const;
    // Where a control is drawn, in pixels of the surface.
    QRect controlRect(const VBControl *control) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Designer *m_designer;
};

} // namespace vbide
