#include "designerlayout.h"

#include "controlpainter.h"

#include "../designer.h"

#include <cmath>
#include <optional>

namespace vbide {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kIconSize = 28; // controls stored without a size (a Timer) show as an icon

// A geometry value as the file stores it (nothing when it is not stored).
std::optional<double> stored(const VBControl &c, const char *name)
{
    bool ok = false;
    const double value = c.propertyText(QString::fromLatin1(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Forms, user controls, ... and picture boxes have a scale of their own; the controls in
// any other container take the scale of the nearest one that has.
bool hasOwnScale(const VBControl *c)
{
    return !c->Container()
           || (c->ClassName() == QLatin1String("PictureBox") && c->ProgId().startsWith(QLatin1String("VB.")));
}

// Far beyond any screen; keeps wild values in a file from overflowing.
constexpr double kFarAway = 1e6;

int pixels(double units, double pixelsPerUnit)
{
    const double p = units * pixelsPerUnit;
    return std::isfinite(p) ? int(std::lround(std::clamp(p, -kFarAway, kFarAway))) : 0;
}

} // namespace

DesignerLayout::DesignerLayout(const Designer &designer, int top) : m_designer(designer), m_top(top) {}

QRect DesignerLayout::formRect() const
{
    return {clientOrigin(m_designer.root()), clientSize(m_designer.root())};
}

QPoint DesignerLayout::clientOrigin(const VBControl *container) const
{
    return !container || !container->Container() ? QPoint(0, m_top) : rectOf(container).topLeft();
}

QSize DesignerLayout::clientSize(const VBControl *container) const
{
    if (container && container->Container())
        return rectOf(container).size();
    const VBControl *root = m_designer.root();
    const int w = root ? root->twips(QStringLiteral("ClientWidth"), 4800) : 4800;
    const int h = root ? root->twips(QStringLiteral("ClientHeight"), 3600) : 3600;
    return {std::max(1, w / kTwipsPerPixel), std::max(1, h / kTwipsPerPixel)};
}

DesignerLayout::Scale DesignerLayout::scaleOf(const VBControl *container) const
{
    const VBControl *owner = container;
    while (owner && !hasOwnScale(owner))
        owner = owner->Container();
    Scale s;
    if (!owner)
        return s;
    switch (int(stored(*owner, "ScaleMode").value_or(1))) {
    case 0: {
        const QSize size = clientSize(owner);
        const double width = stored(*owner, "ScaleWidth").value_or(0);
        const double height = stored(*owner, "ScaleHeight").value_or(0);
        if (width != 0 && height != 0)
            s = {size.width() / width, size.height() / height, stored(*owner, "ScaleLeft").value_or(0),
                 stored(*owner, "ScaleTop").value_or(0)};
        break;
    }
    case 2: s.x = s.y = 20.0 / kTwipsPerPixel; break;   // points
    case 3: s.x = s.y = 1; break;                        // pixels
    case 4: s.x = 120.0 / kTwipsPerPixel; s.y = 240.0 / kTwipsPerPixel; break; // characters
    case 5: s.x = s.y = 1440.0 / kTwipsPerPixel; break; // inches
    case 6: s.x = s.y = 1440.0 / 25.4 / kTwipsPerPixel; break;
    case 7: s.x = s.y = 1440.0 / 2.54 / kTwipsPerPixel; break;
    default: break;                                      // twips
    }
    return s;
}

QRect DesignerLayout::rectOf(const VBControl *control) const
{
    const auto known = m_rects.constFind(control);
    if (known != m_rects.cend())
        return *known;
    const QRect r = computeRect(control);
    m_rects.insert(control, r);
    return r;
}

QRect DesignerLayout::computeRect(const VBControl *control) const
{
    const VBControl *container = control->Container() ? control->Container() : m_designer.root();
    const Scale s = scaleOf(container);
    const QPoint origin = clientOrigin(container);
    if (control->ClassName() == QLatin1String("Line")) {
        const int x1 = pixels(stored(*control, "X1").value_or(0) - s.left, s.x);
        const int x2 = pixels(stored(*control, "X2").value_or(0) - s.left, s.x);
        const int y1 = pixels(stored(*control, "Y1").value_or(0) - s.top, s.y);
        const int y2 = pixels(stored(*control, "Y2").value_or(0) - s.top, s.y);
        return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
            .translated(origin);
    }
    const std::optional<double> width = stored(*control, "Width");
    const std::optional<double> height = stored(*control, "Height");
    const int x = pixels(stored(*control, "Left").value_or(0) - s.left, s.x);
    const int y = pixels(stored(*control, "Top").value_or(0) - s.top, s.y);
    const int w = width ? std::abs(pixels(*width, s.x)) : kIconSize;
    const int h = height ? std::abs(pixels(*height, s.y)) : kIconSize;
    return QRect(origin.x() + x, origin.y() + y, std::max(1, w), std::max(1, h));
}

QRect DesignerLayout::visibleRectOf(const VBControl *control) const
{
    QRect r = rectOf(control);
    for (const VBControl *c = control->Container(); c && c->Container(); c = c->Container())
        r &= rectOf(c);
    return r & formRect();
}

std::vector<VBControl *> DesignerLayout::stackOf(const VBControl *container)
{
    std::vector<VBControl *> graphical;
    std::vector<VBControl *> windowed;
    for (VBControl *c : container->ContainedVBControls()) {
        if (!isMenu(*c))
            (isGraphicalControl(*c) ? graphical : windowed).push_back(c);
    }
    std::vector<VBControl *> stack(graphical.rbegin(), graphical.rend());
    stack.insert(stack.end(), windowed.rbegin(), windowed.rend());
    return stack;
}

VBControl *DesignerLayout::controlAt(const QPoint &point) const
{
    const VBControl *root = m_designer.root();
    return root ? hitIn(root, point, formRect()) : nullptr;
}

VBControl *DesignerLayout::hitIn(const VBControl *container, const QPoint &point, const QRect &clip) const
{
    const std::vector<VBControl *> stack = stackOf(container);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const QRect r = rectOf(*it);
        // A line is thin: a few pixels either side of it count.
        const QRect target = (*it)->ClassName() == QLatin1String("Line") ? r.adjusted(-2, -2, 2, 2) : r;
        if (!(target & clip).contains(point))
            continue;
        if (VBControl *inner = hitIn(*it, point, r & clip))
            return inner;
        return *it;
    }
    return nullptr;
}

} // namespace vbide
