#include "designerview.h"

#include "controlpainter.h"
#include "designerlayout.h"

#include "../designer.h"

#include <runtime/colors.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace vbide {
namespace {

constexpr int kMenuBarHeight = 20;
constexpr int kHandle = 6; // selection handles

bool hasMenus(const Designer *d)
{
    for (const VBControl *c : d->allControls()) {
        if (isMenu(*c))
            return true;
    }
    return false;
}

} // namespace

QString controlTitle(const VBControl *control)
{
    return QStringLiteral("%1 (%2)").arg(controlName(*control), control->ClassName());
}

DesignerView::DesignerView(Designer *designer, QWidget *parent) : QWidget(parent), m_designer(designer)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    connect(designer, &Designer::controlsChanged, this, qOverload<>(&QWidget::update));
    connect(designer, &Designer::selectionChanged, this, qOverload<>(&QWidget::update));
}

DesignerView::~DesignerView() = default;

int DesignerView::menuBarHeight() const
{
    return hasMenus(m_designer) ? kMenuBarHeight : 0;
}

DesignerLayout DesignerView::layout() const
{
    return DesignerLayout(*m_designer, menuBarHeight());
}

QSize DesignerView::sizeHint() const
{
    const QRect form = layout().formRect();
    return {form.right() + 2, form.bottom() + 2};
}

QRect DesignerView::controlRect(const VBControl *control) const
{
    return layout().rectOf(control);
}

QRect DesignerView::visibleRect(const VBControl *control) const
{
    return layout().visibleRectOf(control);
}

VBControl *DesignerView::controlAt(const QPoint &point) const
{
    return layout().controlAt(point);
}

// The menu bar fills the room the layout leaves above the client area.
void DesignerView::paintMenuBar(QPainter &p, const DesignerLayout &layout) const
{
    const QRect form = layout.formRect();
    const int height = form.top();
    if (height == 0)
        return;
    const QRect bar(0, 0, form.width(), height);
    p.fillRect(bar, vb::toQColor(vb::vbMenuBar));
    p.setPen(vb::toQColor(vb::vbMenuText));
    int x = 6;
    for (const VBControl *c : m_designer->root()->ContainedVBControls()) {
        if (!isMenu(*c))
            continue;
        const QString caption = designText(*c);
        const int width = p.fontMetrics().horizontalAdvance(QString(caption).remove(u'&'));
        p.drawText(QRect(x, 0, width + 1, height), Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
        x += width + 12;
    }
}

// Each control above the ones under it, its own children above it and clipped to it.
void DesignerView::paintStack(QPainter &p, const DesignerLayout &layout, const VBControl *container,
                              const QRect &clip) const
{
    for (const VBControl *c : DesignerLayout::stackOf(container)) {
        const QRect r = layout.rectOf(c);
        const QRect visible = r & clip;
        if (visible.isEmpty())
            continue;
        p.save();
        p.setClipRect(visible);
        paintControl(p, *c, r, palette());
        p.restore();
        paintStack(p, layout, c, visible);
    }
}

// Hollow handles, as the IDE shows them on controls that cannot be moved.
void DesignerView::paintSelection(QPainter &p, const DesignerLayout &layout) const
{
    p.setPen(QPen(palette().color(QPalette::Highlight), 1));
    for (const VBControl *c : m_designer->SelectedVBControls()) {
        if (isMenu(*c))
            continue;
        const QRect r = layout.visibleRectOf(c);
        if (r.isEmpty())
            continue;
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setBrush(palette().color(QPalette::Base));
        const int xs[] = {r.left(), r.center().x(), r.right()};
        const int ys[] = {r.top(), r.center().y(), r.bottom()};
        for (int x : xs) {
            for (int y : ys) {
                if (x != r.center().x() || y != r.center().y())
                    p.drawRect(x - kHandle / 2, y - kHandle / 2, kHandle - 1, kHandle - 1);
            }
        }
    }
}

void DesignerView::paintEvent(QPaintEvent *)
{
    if (!m_designer->root())
        return;
    QPainter p(this);
    const DesignerLayout layout = this->layout();
    const QRect form = layout.formRect();
    paintMenuBar(p, layout);
    p.save();
    p.setClipRect(form);
    paintControl(p, *m_designer->root(), form, palette());
    p.restore();
    paintStack(p, layout, m_designer->root(), form);
    p.setClipRect(form.adjusted(-kHandle, -kHandle, kHandle, kHandle));
    paintSelection(p, layout);
}

bool DesignerView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const VBControl *c = controlAt(help->pos());
        const VBControl *shown = c ? c : m_designer->root();
        if (shown)
            QToolTip::showText(help->globalPos(), controlTitle(shown), this);
        return true;
    }
    return QWidget::event(event);
}

void DesignerView::mousePressEvent(QMouseEvent *event)
{
    VBControl *hit = controlAt(event->position().toPoint());
    m_designer->setSelected(hit ? std::vector<VBControl *>{hit} : std::vector<VBControl *>{});
}

void DesignerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    VBControl *hit = controlAt(event->position().toPoint());
    m_designer->setSelected(hit ? std::vector<VBControl *>{hit} : std::vector<VBControl *>{});
    Q_EMIT controlActivated(hit);
}

} // namespace vbide
