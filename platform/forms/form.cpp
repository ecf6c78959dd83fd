#include <forms/form.h>

#include <runtime/colors.h>
#include "eventrelay_p.h"
#include "formwidget_p.h"
#include "keys_p.h"

#include <forms/screenfit.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/usercontrol.h>
#include <runtime/app.h>
#include <runtime/vberror.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <runtime/strings.h>

#include <algorithm>
#include <set>

namespace forms {

namespace {

// The toolkit ignores an activation that arrives while a pop-up menu is open
// (a window shown and given its menu before the window manager answered): the
// window then shows itself active while the keys still go to the focus widget
// of the window active before. The focus comes back to the control that had it.
void takeActivationBack(QWidget *window)
{
    if (window && window->isVisible() && !QApplication::activePopupWidget()
        && QGuiApplication::focusWindow() == window->windowHandle()
        && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

} // namespace

Form::Form(const QString &name) : m_name(name) {}

Form::~Form()
{
    m_state = State::Unloading;
    endModalLoop();
    QObject::disconnect(m_focusConnection);
    if (m_window) {
        m_window->detachForm();
        m_window->blockSignals(true);
    }
    destroyHostedWidgets(false);
    m_dynamic.clear();
    delete m_window.data();
}

// ---- life cycle ----

void Form::Load()
{
    if (m_state != State::Unloaded)
        return;
    m_state = State::Loading;
    try {
        createWindow();
        createHostedWidgets();
        build();
        attachMenus();
        applyTabOrder();
        for (Control *c : std::vector<Control *>(hostedControls()))
            if (auto *uc = dynamic_cast<UserControl *>(c))
                uc->readInitialProperties();
    } catch (...) {
        m_state = State::Unloading;
        destroyWindow();
        m_state = State::Unloaded;
        throw;
    }
    m_state = State::Loaded;
    m_activatedOnce = false;
    HandlerScope scope(*this);
    Form_Load();
}

void Form::createWindow()
{
    m_window = new FormWidget(*this);
    m_client = m_window->client();
    m_menuBar = m_window->menuBar();
    m_window->setWindowTitle(m_name);
    m_window->setFont(toQFont(m_font = FontSpec()));
    m_keyPreview = false;
    m_mousePointer = 0;
    m_foreColor = 0x80000012;
    m_backColor = 0x8000000F;
    m_canvas = CanvasImage();
    resetDrawState();
    m_borderStyle = 2;
    m_startUpPosition = 0;
    m_controlBox = true;
    m_shownOnce = false;
    m_shownModeless = false;
    m_icon = forms::Picture();
    m_tag.clear();
    m_active = false;
    m_window->resize(toPixels(3600 - FormFrameWidth), toPixels(2700 - FormFrameHeight));
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, m_window,
            [this](QWidget *from, QWidget *to) { runGuarded([&] { focusMoved(from, to); }); });
}

void Form::destroyWindow()
{
    QObject::disconnect(m_focusConnection);
    destroyHostedWidgets(true);
    // Controls added by code go with the window; their widgets are already released.
    m_dynamic.clear();
    if (!m_window)
        return;
    FormWidget *w = m_window;
    m_window = nullptr;
    m_client = nullptr;
    m_menuBar = nullptr;
    w->detachForm();
    w->blockSignals(true);
    for (QObject *child : w->findChildren<QObject *>())
        child->blockSignals(true);
    w->hide();
    if (m_eventDepth > 0)
        w->deleteLater(); // a handler of this window is still running
    else
        delete w;
}

void Form::Show(int modal)
{
    ensureLoaded();
    if (!isLoaded())
        return; // Form_Load unloaded it
    if (modal == vbModal && m_window->isVisible() && !m_modalLoop)
        vb::raiseError(400); // "Form already displayed; can't show modally"
    if (modal == vbModal)
        m_window->setWindowModality(Qt::ApplicationModal);
    if (!std::exchange(m_shownOnce, true)) {
        applyBorderStyle();
        if (m_startUpPosition != 0)
            if (const QScreen *screen = m_window->screen()) {
                QRect r = m_window->frameGeometry();
                r.moveCenter(screen->availableGeometry().center());
                m_window->move(r.topLeft());
            }
        fitToScreen(*this);
    }
    if (modal != vbModal)
        m_shownModeless = true;
    applyOwner();
    m_window->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_window->raise(); // the offscreen platform only warns
    m_window->activateWindow();
    if (!m_active) {
        HandlerScope scope(*this);
        activated();
    }
    if (!isLoaded())
        return;
    focusFirstControl(); // after Form_Activate, which may give it elsewhere
    if (modal != vbModal || !isLoaded())
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
    if (m_window)
        m_window->setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    ensureLoaded();
    if (m_window)
        m_window->hide();
    m_active = false;
    endModalLoop();
}

void Form::endModalLoop()
{
    if (m_modalLoop)
        m_modalLoop->exit();
}

bool Form::Unload(int unloadMode)
{
    if (m_state != State::Loaded)
        return true;
    int cancel = 0;
    {
        HandlerScope scope(*this);
        Form_QueryUnload(cancel, unloadMode);
        if (cancel == 0 && m_state == State::Loaded)
            Form_Unload(cancel);
    }
    if (cancel != 0 || m_state != State::Loaded)
        return m_state == State::Unloaded;
    m_state = State::Unloading;
    endModalLoop();
    destroyWindow();
    m_active = false;
    m_state = State::Unloaded;
    return true;
}

bool Form::closeRequested()
{
    return Unload(vbFormControlMenu);
}

void Form::activated()
{
    if (m_active)
        return;
    m_active = true;
    m_firstActivation = !m_activatedOnce;
    m_activatedOnce = true;
    Form_Activate();
    m_firstActivation = false;
}

void Form::deactivated()
{
    if (!m_active)
        return;
    m_active = false;
    Form_Deactivate();
}

void Form::windowStateChanged()
{
    // Not from inside the window's own state change.
    QTimer::singleShot(0, m_window, [this] { applyOwner(); });
}

void Form::resized()
{
    Form_Resize();
}

// ---- geometry ----

double Form::Left() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(m_window->x()) : 0;
}

double Form::Top() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(m_window->y()) : 0;
}

double Form::Width() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(m_window->width()) + FormFrameWidth : 0;
}

double Form::Height() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(m_window->height()) + FormFrameHeight : 0;
}

void Form::setLeft(double value) { Move(value); }
void Form::setTop(double value) { Move(Left(), value); }
void Form::setWidth(double value) { Move(Left(), Top(), value); }
void Form::setHeight(double value) { Move(Left(), Top(), Width(), value); }

void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height)
{
    ensureLoaded();
    if (!m_window)
        return;
    const double w = width.value_or(Width()) - FormFrameWidth;
    const double h = height.value_or(Height()) - FormFrameHeight;
    m_window->move(toPixels(left), toPixels(top.value_or(Top())));
    const QSize size(std::max(1, toPixels(w)), std::max(1, toPixels(h)));
    if (m_window->minimumSize() == m_window->maximumSize())
        m_window->setFixedSize(size); // a fixed border: code may still size the form
    else
        m_window->resize(size);
    m_window->layoutClient();
}

void Form::applyBorderStyle()
{
    if (!m_window)
        return;
    const bool fixed = m_borderStyle == 0 || m_borderStyle == 1 || m_borderStyle == 3 || m_borderStyle == 4;
    if (fixed)
        m_window->setFixedSize(m_window->size());
    else {
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    Qt::WindowFlags flags = m_borderStyle == 0 ? Qt::Window | Qt::FramelessWindowHint
                          : m_borderStyle >= 4 ? Qt::Tool | Qt::WindowTitleHint
                          : m_borderStyle == 3 ? Qt::Dialog | Qt::WindowTitleHint
                                               : Qt::Window | Qt::WindowTitleHint;
    if (m_controlBox && m_borderStyle != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_controlBox && m_borderStyle == 2)
        flags |= Qt::WindowMinMaxButtonsHint;
    const bool visible = m_window->isVisible();
    m_window->setWindowFlags(flags);
    applyOwner();
    if (visible)
        m_window->show();
}

void Form::applyOwner()
{
    if (m_window)
        vb::App::setOwnedByMainWindow(m_window, m_shownModeless && !(m_window->windowState() & Qt::WindowMinimized));
}

void Form::setIcon(const forms::Picture &value)
{
    ensureLoaded();
    m_icon = value;
    m_window->setWindowIcon(QIcon(value.pixmap()));
}

double Form::ScaleWidth() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(m_window->width()) : 0;
}

double Form::ScaleHeight() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? toTwips(std::max(0, m_window->height() - m_window->menuHeight())) : 0;
}

int Form::WindowState() const
{
    const_cast<Form *>(this)->ensureLoaded();
    if (!m_window)
        return vbNormal;
    const Qt::WindowStates s = m_window->windowState();
    return s & Qt::WindowMinimized ? vbMinimized : s & Qt::WindowMaximized ? vbMaximized : vbNormal;
}

void Form::setWindowState(int value)
{
    ensureLoaded();
    const Qt::WindowState state = value == vbMinimized ? Qt::WindowMinimized
                                : value == vbMaximized ? Qt::WindowMaximized
                                                       : Qt::WindowNoState;
    // A window owned by another cannot be minimised on its own.
    if (state == Qt::WindowMinimized)
        vb::App::setOwnedByMainWindow(m_window, false);
    m_window->setWindowState(state);
    applyOwner();
}

// ---- properties ----

QString Form::Caption() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window ? m_window->windowTitle() : QString();
}

void Form::setCaption(const QString &value)
{
    ensureLoaded();
    m_window->setWindowTitle(value);
}

bool Form::Enabled() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window && m_window->isEnabled();
}

void Form::setEnabled(bool value)
{
    ensureLoaded();
    m_window->setEnabled(value);
}

bool Form::Visible() const
{
    return m_window && m_window->isVisible();
}

void Form::setVisible(bool value)
{
    if (value)
        Show();
    else
        Hide();
}

void Form::setMousePointer(int value)
{
    ensureLoaded();
    m_mousePointer = value;
    if (value == 0)
        m_window->unsetCursor();
    else
        m_window->setCursor(cursorShape(value));
}

long Form::BackColor() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_window && m_window->autoFillBackground() ? m_backColor : 0x8000000F;
}

void Form::setBackColor(long value)
{
    ensureLoaded();
    m_backColor = value;
    Cls(); // VB clears a form whose BackColor changes
    QPalette p = m_window->palette();
    p.setColor(QPalette::Window, vb::toQColor(value));
    m_window->setPalette(p);
    m_window->setAutoFillBackground(true);
}

FontSpec Form::Font() const
{
    const_cast<Form *>(this)->ensureLoaded();
    return m_font;
}

void Form::setFont(const FontSpec &font)
{
    ensureLoaded();
    m_font = font;
    m_window->setFont(toQFont(font));
}

void Form::setFontName(const QString &value)
{
    setFontMember(*this, &FontSpec::Name, value);
}

void Form::setFontSize(double value)
{
    setFontMember(*this, &FontSpec::Size, value);
}

void Form::setFontBold(bool value)
{
    setFontMember(*this, &FontSpec::Bold, value);
}

QPainter *Form::beginDrawing()
{
    ensureLoaded();
    if (!m_client)
        return nullptr;
    m_canvas.ensureSize(m_client->size(), m_backColor);
    m_painter = std::make_unique<QPainter>(&m_canvas.image());
    return m_painter.get();
}

void Form::endDrawing()
{
    m_painter.reset();
    if (m_client && !m_inPaint)
        m_client->update();
}

void Form::clearSurface(long backColor)
{
    ensureLoaded();
    m_canvas.clear(backColor);
    if (m_client && !m_inPaint)
        m_client->update();
}

double Form::ScaleX(double value, int fromUnit, int toUnit) const
{
    return scaleUnits(value, fromUnit, toUnit);
}

double Form::ScaleY(double value, int fromUnit, int toUnit) const
{
    return scaleUnits(value, fromUnit, toUnit);
}

QWidget *Form::clientWidget() const
{
    return m_client;
}

QWidget *Form::window() const
{
    return m_window;
}

// ---- focus, keys, menus ----

Control *Form::controlOf(const QWidget *w) const
{
    // The innermost control of this form that holds the widget: a user control for its
    // parts (they are not controls of the form), a control inside a frame or picture box
    // rather than its container.
    for (const QWidget *p = w; p && p != m_client; p = p->parentWidget())
        for (Control *c : hostedControls())
            if (c->widget() == p)
                return c;
    return nullptr;
}

Control *Form::ActiveControl() const
{
    return controlOf(QApplication::focusWidget());
}

void Form::focusMoved(QWidget *from, QWidget *to)
{
    if (m_state != State::Loaded)
        return;
    Control *left = controlOf(from);
    Control *entered = controlOf(to);
    if (!left || !entered || left == entered || !entered->CausesValidation() || !left->onValidate)
        return;
    int cancel = 0;
    left->raise(left->onValidate, cancel);
    if (cancel != 0 && left->widget()) {
        QPointer<QWidget> back = left->widget();
        QTimer::singleShot(0, back, [back] {
            if (back)
                back->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool Form::previewKey(int &keyCode, int shift, bool down)
{
    HandlerScope scope(*this);
    if (down)
        Form_KeyDown(keyCode, shift);
    else
        Form_KeyUp(keyCode, shift);
    return keyCode == 0 || m_state != State::Loaded;
}

bool Form::previewKeyPress(int &keyAscii)
{
    HandlerScope scope(*this);
    Form_KeyPress(keyAscii);
    return keyAscii == 0 || m_state != State::Loaded;
}

bool Form::defaultOrCancelKey(int keyCode, QWidget *focus)
{
    if (m_state != State::Loaded)
        return false;
    Control *focused = controlOf(focus);
    if (keyCode == vbKeyReturn) {
        if (auto *t = dynamic_cast<TextBox *>(focused); t && t->MultiLine())
            return false;
        if (auto *b = dynamic_cast<CommandButton *>(focused)) {
            b->setValue(true); // Enter clicks the focused button
            return true;
        }
    }
    for (Control *c : std::vector<Control *>(hostedControls())) {
        auto *b = dynamic_cast<CommandButton *>(c);
        if (!b || !b->widget() || !b->widget()->isEnabled() || !b->widget()->isVisible())
            continue;
        if ((keyCode == vbKeyReturn && b->Default()) || (keyCode == vbKeyEscape && b->Cancel())) {
            b->setValue(true);
            return true;
        }
    }
    // A modal window without a Cancel button closes on Escape as its close box
    // closes it (Form_QueryUnload may keep it open).
    if (keyCode == vbKeyEscape && m_modalLoop) {
        closeRequested();
        return true;
    }
    return false;
}

void Form::applyTabOrder()
{
    // Controls that take the focus only from a click (an option group's other
    // options) keep their place too, for when they become Tab stops.
    std::vector<Control *> order;
    for (Control *c : hostedControls())
        if (c->widget() && c->widget()->focusPolicy() != Qt::NoFocus)
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control *a, const Control *b) { return a->m_tabIndex < b->m_tabIndex; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
    // As in VB, the form itself takes the focus only when no control can: else
    // Tab would stop on it, and nothing shows the focus there.
    if (m_window)
        m_window->setFocusPolicy(order.empty() ? Qt::StrongFocus : Qt::NoFocus);
}

void Form::setTabOrder(const std::vector<Control *> &first)
{
    ensureLoaded();
    std::vector<Control *> rest(hostedControls());
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Control *a, const Control *b) { return a->m_tabIndex < b->m_tabIndex; });
    const std::set<const Control *> hosted(rest.begin(), rest.end());
    std::set<const Control *> placed;
    int next = 0;
    for (Control *c : first)
        if (hosted.count(c) && placed.insert(c).second)
            c->m_tabIndex = next++;
    for (Control *c : rest)
        if (!placed.count(c))
            c->m_tabIndex = next++;
    applyTabOrder();
}

// A window that opens takes the focus: the control that had it, or else the
// Tab stop with the lowest TabIndex, as VB gives it.
void Form::focusFirstControl()
{
    if (!m_window || !m_window->isVisible())
        return;
    const auto canTake = [this](const QWidget *w) {
        return w && w != m_window && w != m_client && w->isEnabled() && w->isVisibleTo(m_window);
    };
    if (canTake(m_window->focusWidget()))
        return;
    Control *lowest = nullptr;
    for (Control *c : hostedControls()) {
        QWidget *w = c->widget();
        if (w && (w->focusPolicy() & Qt::TabFocus) && canTake(w) && (!lowest || c->m_tabIndex < lowest->m_tabIndex))
            lowest = c;
    }
    if (lowest) {
        lowest->widget()->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QWidget *w = m_window->nextInFocusChain(); w && w != m_window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && canTake(w) && m_window->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void Form::attachMenus()
{
    for (Control *c : hostedControls())
        if (auto *m = dynamic_cast<Menu *>(c))
            m->attach(m_menuBar);
    updateMenuBar();
}

void Form::updateMenuBar()
{
    if (!m_window)
        return;
    bool anyVisible = false;
    for (Control *c : hostedControls())
        if (auto *m = dynamic_cast<Menu *>(c); m && !m->parentMenu() && m->Visible())
            anyVisible = true;
    if (m_menuBar->isHidden() == !anyVisible)
        return;
    m_menuBar->setVisible(anyVisible);
    m_window->layoutClient();
}

void Form::PopupMenu(Menu &menu, int flags, std::optional<double> x, std::optional<double> y)
{
    (void)flags;
    ensureLoaded();
    QMenu *popup = menu.subMenu();
    if (!popup || !m_client)
        return;
    QPoint at = QCursor::pos();
    if (x && y)
        at = m_client->mapToGlobal(QPoint(toPixels(*x), toPixels(*y)));
    HandlerScope scope(*this);
    // The chosen item's Click runs inside exec, before it returns.
    popup->exec(at);
    takeActivationBack(m_window);
}

void Form::registerControlClass(const QString &progId, ControlFactory factory)
{
    m_factories[vb::LCase(progId)] = std::move(factory);
}

} // namespace forms
