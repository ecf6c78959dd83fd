#include <forms/screenfit.h>

#include "formwidget_p.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>

#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace forms {

QRect fitOuterInto(const QRect &outer, const QRect &available)
{
    if (available.isEmpty())
        return outer;
    QRect r = outer;
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
    return r;
}

namespace {

QMargins frameOf(const Form &form, const QWidget &window)
{
    if (form.BorderStyle() == 0)
        return {};
    if (const QWindow *handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    return AssumedWindowFrame;
}

QSize roomFor(const Form &form)
{
    const QWidget *window = form.window();
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return {};
    const QMargins frame = frameOf(form, *window);
    return screen->availableGeometry().size().shrunkBy(frame);
}

} // namespace

double roomWidth(const Form &form)
{
    const QSize room = roomFor(form);
    return room.isEmpty() ? form.Width() : toTwips(room.width()) + FormFrameWidth;
}

double roomHeight(const Form &form)
{
    const QSize room = roomFor(form);
    return room.isEmpty() ? form.Height() : toTwips(room.height()) + FormFrameHeight;
}

void squeezeControls(Form &form, double across, double down)
{
    across = std::min(across, 1.0);
    down = std::min(down, 1.0);
    if (across >= 1.0 && down >= 1.0)
        return;
    constexpr double TallControl = 600; // lists and multi-line boxes; single lines keep theirs
    std::vector<Control *> all;
    for (Control *c : form.hostedControls())
        if (c->widget() && !dynamic_cast<Menu *>(c))
            all.push_back(c);
    for (Control *c : all) {
        if (auto *line = dynamic_cast<Line *>(c)) {
            line->setX1(line->X1() * across);
            line->setX2(line->X2() * across);
            line->setY1(line->Y1() * down);
            line->setY2(line->Y2() * down);
            continue;
        }
        const double height = c->Height() > TallControl ? c->Height() * down : c->Height();
        c->Move(c->Left() * across, c->Top() * down, c->Width() * across, height);
    }
    // A single line kept its height: one that now passes its container's bottom moves up.
    for (Control *c : all) {
        if (dynamic_cast<Line *>(c))
            continue;
        const double bottom = c->Container() ? c->Container()->Height() : form.ScaleHeight();
        if (c->Top() + c->Height() > bottom)
            c->setTop(std::max(0.0, bottom - c->Height()));
    }
}

void fitToScreen(Form &form)
{
    auto *window = static_cast<FormWidget *>(form.window());
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QMargins frame = frameOf(form, *window);
    const QRect outer(window->pos(), window->size().grownBy(frame));
    const QRect fitted = fitOuterInto(outer, screen->availableGeometry());
    if (fitted == outer)
        return;
    const QSize size = fitted.size().shrunkBy(frame);
    if (size != window->size()) {
        const QSize client = window->client()->size();
        const bool fixed = window->minimumSize() == window->maximumSize();
        if (fixed) {
            window->setFixedSize(size);
        } else {
            window->setMinimumSize(window->minimumSize().boundedTo(size));
            window->resize(size);
        }
        window->layoutClient();
        if (fixed && !client.isEmpty())
            squeezeControls(form, double(window->client()->width()) / client.width(),
                            double(window->client()->height()) / client.height());
    }
    window->move(fitted.topLeft());
}

} // namespace forms
