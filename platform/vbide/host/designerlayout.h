#pragma once
// Where a designer's controls lie on its surface, in pixels (15 twips each): positions in
// their container's scale (ScaleMode, or a user scale), the order controls stack in and
// the control a point hits. A layout is made for one look at the designer (a paint, a
// click): it keeps what it computed.
//
// Stacking follows the form file: the first control of a container's block is the top of
// its stack. Labels, images, shapes and lines are drawn on the container itself, so every
// windowed control of that container lies above them. A container's children lie above it
// and are clipped to it.
#include <QPoint>
#include <QRect>
#include <QHash>
#include <QSize>
#include <vector>

namespace vbide {

class Designer;
class VBControl;

class DesignerLayout {
public:
    // top: where the client area starts (below a menu bar).
    DesignerLayout(const Designer &designer, int top);

    // The form's client area.
    QRect formRect() const;
    // Where a control is drawn before its containers clip it.
    QRect rectOf(const VBControl *control) const;
    // The part of it that shows inside its containers and the form.
    QRect visibleRectOf(const VBControl *control) const;
    // The innermost, topmost control at a point; nullptr for the form itself.
    VBControl *controlAt(const QPoint &point) const;

    // A container's children from the bottom of its stack up (menus left out).
    static std::vector<VBControl *> stackOf(const VBControl *container);

private:
    struct Scale {
        double x = 1.0 / 15, y = 1.0 / 15; // pixels per unit
        double left = 0, top = 0;          // the unit origin (ScaleLeft, ScaleTop)
    };
    Scale scaleOf(const VBControl *container) const;
    QPoint clientOrigin(const VBControl *container) const;
    QSize clientSize(const VBControl *container) const;
    VBControl *hitIn(const VBControl *container, const QPoint &point, const QRect &clip) const;

    QRect computeRect(const VBControl *control) const;

    const Designer &m_designer;
    int m_top;
    mutable QHash<const VBControl *, QRect> m_rects; // each control's, once computed
};

} // namespace vbide
