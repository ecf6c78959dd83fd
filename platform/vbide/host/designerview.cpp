#include "designerview.h"

#include "../designer.h"

#include <QMouseEvent>
#include <QPainter>

namespace vbide {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kMenuBarHeight = 20;

bool isMenu(const VBControl *c)
{
    return c->ClassName() == QLatin1String("Menu");
}

bool hasMenus(const Designer *d)
{
    for (const VBControl *c : d->allControls()) {
        if (isMenu(c))
            return true;
    }
    return false;
}

// The inside of control i's outline less every control drawn after it (on top of it):
// its name shows only there.
QRegion uncovered(const std::vector<QRect> &rects, size_t i)
{
    QRegion region(rects[i].adjusted(1, 1, -1, -1));
    for (size_t j = i + 1; j < rects.size(); ++j) {
        if (rects[j].intersects(rects[i]))
            region -= rects[j];
    }
    return region;
}

} // namespace

DesignerView::DesignerView(Designer *designer, QWidget *parent) : QWidget(parent), m_designer(designer)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    connect(designer, &Designer::controlsChanged, this, qOverload<>(&QWidget::update));
    connect(designer, &Designer::selectionChanged, this, qOverload<>(&QWidget::update));
}

QSize DesignerView::sizeHint() const
{
    const VBControl *root = m_designer->root();
    const int w = root ? root->twips(QStringLiteral("ClientWidth"), 4800) / kTwipsPerPixel : 320;
    const int h = root ? root->twips(QStringLiteral("ClientHeight"), 3600) / kTwipsPerPixel : 240;
    return {w + 1, h + 1 + (hasMenus(m_designer) ? kMenuBarHeight : 0)};
}

QRect DesignerView::controlRect(const VBControl *control) const
{
    int x = 0;
    int y = hasMenus(m_designer) ? kMenuBarHeight : 0;
    for (const VBControl *c = control; c && c != m_designer->root(); c = c->Container()) {
        x += c->twips(QStringLiteral("Left")) / kTwipsPerPixel;
        y += c->twips(QStringLiteral("Top")) / kTwipsPerPixel;
    }
    const int w = control->twips(QStringLiteral("Width"), 480) / kTwipsPerPixel;
    const int h = control->twips(QStringLiteral("Height"), 480) / kTwipsPerPixel;
    return {x, y, std::max(w, 8), std::max(h, 8)};
}

VBControl *DesignerView::controlAt(const QPoint &point) const
{
    // The last drawn (innermost, latest) control under the point wins.
    VBControl *hit = nullptr;
    for (VBControl *c : m_designer->allControls()) {
        if (!isMenu(c) && controlRect(c).contains(point))
            hit = c;
    }
    return hit;
}

void DesignerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QSize size = sizeHint();
    p.fillRect(QRect(QPoint(0, 0), size), palette().base());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    int menuX = 6;
    const auto selected = m_designer->SelectedVBControls();
    std::vector<const VBControl *> controls;
    std::vector<QRect> rects;
    for (const VBControl *c : m_designer->allControls()) {
        if (isMenu(c)) {
            if (c->Container() == m_designer->root()) {
                const QString caption = c->propertyText(QStringLiteral("Caption")).remove(u'&');
                p.setPen(palette().color(QPalette::Text));
                p.drawText(menuX, 14, caption);
                menuX += p.fontMetrics().horizontalAdvance(caption) + 12;
            }
            continue;
        }
        controls.push_back(c);
        rects.push_back(controlRect(c));
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const VBControl *c = controls[i];
        const QRect r = rects[i];
        p.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DashLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        const QString name = c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        // An empty clip region would clip nothing at all.
        if (const QRegion visible = uncovered(rects, i); !visible.isEmpty()) {
            p.setClipRegion(visible);
            p.drawText(r.adjusted(3, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, name);
            p.setClipping(false);
        }
        if (std::find(selected.begin(), selected.end(), c) != selected.end()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
}

void DesignerView::mousePressEvent(QMouseEvent *event)
{
    VBControl *hit = controlAt(event->position().toPoint());
    m_designer->setSelected(hit ? std::vector<VBControl *>{hit} : std::vector<VBControl *>{});
}

} // namespace vbide
