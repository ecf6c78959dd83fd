#include <forms/toolbar.h>

#include "eventrelay_p.h"
#include "properties_p.h"

#include <forms/form.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QKeyEvent>

#include <algorithm>

namespace forms {

namespace {

[[noreturn]] void elementNotFound()
{
    vb::raiseError(35601, QStringLiteral("Element not found"));
}

// A 1-based index or a key into items that have Key().
template <class Items, class KeyOf>
int findItem(const Items &items, const vb::Variant &indexOrKey, KeyOf keyOf)
{
    if (indexOrKey.isString()) {
        for (size_t i = 0; i < items.size(); ++i)
            if (keyOf(items[i]).compare(indexOrKey.toString(), Qt::CaseInsensitive) == 0)
                return int(i) + 1;
        return 0;
    }
    const int index = vb::CLng(indexOrKey);
    return index >= 1 && index <= int(items.size()) ? index : 0;
}

} // namespace

// ---- ImageList ----

void ImageList::ListImagesCollection::Add(int index, const QString &key,
                                          const forms::Picture &picture)
{
    if (!key.isEmpty() && indexOf(key) != 0)
        vb::raiseError(35602, QStringLiteral("Key is not unique in collection"));
    if (index == -1)
        index = Count() + 1;
    if (index < 1 || index > Count() + 1)
        vb::raiseError(35600, QStringLiteral("Index out of bounds"));
    m_images.insert(m_images.begin() + (index - 1), {key, picture});
}

void ImageList::ListImagesCollection::Remove(const vb::Variant &indexOrKey)
{
    const int index = indexOf(indexOrKey);
    if (index == 0)
        elementNotFound();
    m_images.erase(m_images.begin() + (index - 1));
}

void ImageList::ListImagesCollection::Clear()
{
    m_images.clear();
}

forms::Picture ImageList::ListImagesCollection::Item(const vb::Variant &indexOrKey) const
{
    const int index = indexOf(indexOrKey);
    if (index == 0)
        elementNotFound();
    return m_images[size_t(index - 1)].second;
}

int ImageList::ListImagesCollection::indexOf(const vb::Variant &indexOrKey) const
{
    return findItem(m_images, indexOrKey, [](const auto &entry) { return entry.first; });
}

QWidget *ImageList::createWidget(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->resize(0, 0);
    holder->hide(); // no face at run time
    return holder;
}

void ImageList::widgetCreated()
{
    m_images.Clear();
    m_imageWidth = 16;
    m_imageHeight = 16;
}

const PropertyTable &ImageList::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<ImageList>("ImageWidth", [](ImageList &c) { return c.ImageWidth(); },
                        [](ImageList &c, const Variant &v) { c.setImageWidth(vb::CLng(v)); }),
        prop<ImageList>("ImageHeight", [](ImageList &c) { return c.ImageHeight(); },
                        [](ImageList &c, const Variant &v) { c.setImageHeight(vb::CLng(v)); }),
    }};
    return table;
}

// ---- button menus ----

int ButtonMenu::Index() const
{
    return m_parent.ButtonMenus().indexOf(this) + 1;
}

ButtonMenu &ButtonMenusCollection::Add(int index, const QString &key, const QString &text)
{
    if (index == -1)
        index = Count() + 1;
    if (index < 1 || index > Count() + 1)
        vb::raiseError(35600, QStringLiteral("Index out of bounds"));
    auto item = std::make_unique<ButtonMenu>(m_button, key, text);
    ButtonMenu &added = *item;
    m_items.insert(m_items.begin() + (index - 1), std::move(item));
    return added;
}

void ButtonMenusCollection::Remove(const vb::Variant &indexOrKey)
{
    const int index = findItem(m_items, indexOrKey, [](const auto &m) { return m->Key(); });
    if (index == 0)
        elementNotFound();
    m_items.erase(m_items.begin() + (index - 1));
}

void ButtonMenusCollection::Clear()
{
    m_items.clear();
}

ButtonMenu &ButtonMenusCollection::Item(const vb::Variant &indexOrKey) const
{
    const int index = findItem(m_items, indexOrKey, [](const auto &m) { return m->Key(); });
    if (index == 0)
        elementNotFound();
    return *m_items[size_t(index - 1)];
}

int ButtonMenusCollection::indexOf(const ButtonMenu *item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i);
    return -1;
}

// ---- buttons ----

namespace {

// A toolbar button the keys reach while it is the toolbar's Tab stop.
class KeyToolButton : public QToolButton {
public:
    KeyToolButton(QWidget *parent, std::function<void(int)> move)
        : QToolButton(parent), m_move(std::move(move))
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        const bool alt = event->modifiers() & Qt::AltModifier;
        if (menu() && (key == Qt::Key_F4 || (key == Qt::Key_Down && (alt || event->modifiers() == Qt::NoModifier)))) {
            showMenu();
            return;
        }
        if (event->modifiers() == Qt::NoModifier
            && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)) {
            m_move(key);
            return;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QToolButton::focusInEvent(event);
        // An image without a caption says nothing to a keyboard user: show what it does.
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
            showTip();
    }
    // A tooltip hides on any key's release, so the key that brought the focus
    // here (an arrow, Tab) would take the tip away again at once.
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QToolButton::keyReleaseEvent(event);
        const int key = event->key();
        if (hasFocus() && !event->isAutoRepeat() && (key < Qt::Key_Shift || key > Qt::Key_ScrollLock))
            showTip();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QToolButton::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason)
            QToolTip::hideText();
    }

private:
    void showTip()
    {
        if (!toolTip().isEmpty())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
    }

    std::function<void(int)> m_move;
};

} // namespace

ToolbarButton::ToolbarButton(Toolbar &toolbar, const QString &key, int style)
    : m_toolbar(toolbar), m_key(key), m_style(style), m_menus(*this)
{
}

ToolbarButton::~ToolbarButton()
{
    // A handler of this button may be running: let the event loop delete it.
    if (m_widget) {
        m_widget->hide();
        m_widget->blockSignals(true);
        m_widget->deleteLater();
    }
}

int ToolbarButton::Index() const
{
    return m_toolbar.indexOf(this) + 1;
}

void ToolbarButton::createWidget(QWidget *bar)
{
    if (m_style == tbrSeparator || m_style == tbrPlaceholder) {
        auto *line = new QFrame(bar);
        line->setFrameShape(m_style == tbrSeparator ? QFrame::VLine : QFrame::NoFrame);
        line->setFrameShadow(QFrame::Sunken);
        m_widget = line;
        return;
    }
    auto *button = new KeyToolButton(bar, [this](int key) { m_toolbar.moveKeyFocus(*this, key); });
    button->setAutoRaise(true);
    button->setCheckable(m_style == tbrCheck || m_style == tbrButtonGroup);
    m_button = button;
    m_widget = button;
    QObject::connect(button, &QToolButton::clicked, button, [this] {
        if (m_button->isCheckable())
            m_value = m_button->isChecked() ? tbrPressed : tbrUnpressed;
        runGuarded([this] { m_toolbar.raise(m_toolbar.onButtonClick, *this); });
    });
    if (m_style == tbrDropdown) {
        m_menu = new QMenu(button);
        button->setMenu(m_menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // ButtonDropDown runs first and may change the items; the menu shows them after.
        QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] {
            runGuarded([this] { m_toolbar.raise(m_toolbar.onButtonDropDown, *this); });
            fillMenu();
        });
    }
    refresh();
}

// A drop-down taller than the screen would spread over columns wider than
// the screen: the items that do not fit go into a "More" submenu, filled
// when it opens, so every item stays reachable and opening costs one page.
void ToolbarButton::fillMenu()
{
    if (!m_menu)
        return;
    qDeleteAll(m_menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    m_menu->clear();
    fillMenuPage(m_menu, 1);
}

void ToolbarButton::fillMenuPage(QMenu *menu, int first)
{
    const QScreen *screen = m_button ? m_button->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() : 600;
    int rows = 0; // items that fit with a row left for "More"; known after the first
    for (int i = first; i <= m_menus.Count(); ++i) {
        ButtonMenu &item = m_menus.Item(i);
        if (!item.Visible())
            continue;
        if (rows > 0 && menu->actions().size() >= rows) {
            auto *more = new QMenu(QStringLiteral("More"), menu);
            menu->addMenu(more);
            QObject::connect(more, &QMenu::aboutToShow, more, [this, more, i] {
                if (more->isEmpty())
                    fillMenuPage(more, i);
            });
            return;
        }
        QAction *action = menu->addAction(m_menuUsesMnemonic ? item.Text()
                                                             : QString(item.Text()).replace(u'&', QLatin1String("&&")));
        action->setEnabled(item.Enabled());
        if (item.Text() == QLatin1String("-"))
            action->setSeparator(true);
        ButtonMenu *target = &item;
        QObject::connect(action, &QAction::triggered, action, [this, target] {
            runGuarded([&] { m_toolbar.raise(m_toolbar.onButtonMenuClick, *target); });
        });
        if (rows == 0) {
            const int row = std::max(menu->actionGeometry(action).height(), 1);
            rows = std::max((room - (menu->sizeHint().height() - row)) / row - 1, 2);
        }
    }
}

void ToolbarButton::refresh()
{
    if (!m_button)
        return;
    m_button->setText(m_caption);
    m_button->setToolTip(m_toolbar.ShowTips() ? m_toolTip : QString());
    m_button->setAccessibleName(m_caption.isEmpty() ? m_toolTip : m_caption);
    m_button->setEnabled(m_enabled);
    m_button->setChecked(m_value == tbrPressed);
    m_widget->setVisible(m_visible);
    m_toolbar.updateTabStop();
    QIcon icon;
    if (ImageList *images = m_toolbar.imageList(); images && !m_image.isEmpty()) {
        if (images->ListImages().indexOf(m_image) != 0)
            icon = QIcon(images->ListImages().Item(m_image).pixmap());
    }
    m_button->setIcon(icon);
    m_button->setToolButtonStyle(m_caption.isEmpty() ? Qt::ToolButtonIconOnly
                                 : icon.isNull()     ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonTextUnderIcon);
}

void ToolbarButton::setCaption(const QString &value) { m_caption = value; refresh(); }
void ToolbarButton::setToolTipText(const QString &value) { m_toolTip = value; refresh(); }
void ToolbarButton::setEnabled(bool value) { m_enabled = value; refresh(); }
void ToolbarButton::setVisible(bool value)
{
    m_visible = value;
    if (m_widget)
        m_widget->setVisible(value);
    m_toolbar.updateTabStop();
}
void ToolbarButton::setValue(int value) { m_value = value; refresh(); }

void ToolbarButton::setImage(const vb::Variant &value)
{
    if (ImageList *images = m_toolbar.imageList(); images && !value.isEmpty()
        && images->ListImages().indexOf(value) == 0)
        vb::raiseError(35601, QStringLiteral("Element not found"));
    m_image = value;
    refresh();
}

// ---- Toolbar ----

Toolbar::Toolbar(ControlHost *host, const QString &name) : Control(host, name) {}

Toolbar::~Toolbar() = default;

QWidget *Toolbar::createWidget(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addStretch(1);
    return bar;
}

void Toolbar::widgetCreated()
{
    m_tabButton = nullptr;
    m_buttons.clear();
    m_imageList = nullptr;
    m_showTips = true;
}

void Toolbar::widgetDestroying()
{
    m_tabButton = nullptr;
    m_buttons.clear();
}

void Toolbar::setImageList(ImageList &list)
{
    ensureLoaded();
    m_imageList = &list;
    for (auto &b : m_buttons)
        b->refresh();
}

int Toolbar::indexOf(const ToolbarButton *button) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].get() == button)
            return int(i);
    return -1;
}

std::vector<ToolbarButton *> Toolbar::keyButtons() const
{
    std::vector<ToolbarButton *> buttons;
    for (const auto &b : m_buttons)
        if (b->m_button && b->m_enabled && b->m_visible)
            buttons.push_back(b.get());
    return buttons;
}

void Toolbar::moveKeyFocus(ToolbarButton &from, int key)
{
    const std::vector<ToolbarButton *> buttons = keyButtons();
    if (buttons.empty())
        return;
    const auto at = std::find(buttons.begin(), buttons.end(), &from);
    const int n = int(buttons.size());
    const int i = at == buttons.end() ? 0 : int(at - buttons.begin());
    const int next = key == Qt::Key_Home ? 0
                   : key == Qt::Key_End  ? n - 1
                   : key == Qt::Key_Left ? (i + n - 1) % n
                                         : (i + 1) % n;
    m_tabButton = buttons[size_t(next)];
    updateTabStop();
    m_tabButton->m_button->setFocus(Qt::TabFocusReason);
}

void Toolbar::updateTabStop()
{
    const std::vector<ToolbarButton *> buttons = keyButtons();
    if (std::find(buttons.begin(), buttons.end(), m_tabButton) == buttons.end())
        m_tabButton = buttons.empty() ? nullptr : buttons.front();
    for (const auto &b : m_buttons)
        if (b->m_button)
            b->m_button->setFocusPolicy(b.get() == m_tabButton ? Qt::TabFocus : Qt::NoFocus);
}

void Toolbar::relayout()
{
    auto *layout = static_cast<QHBoxLayout *>(widget()->layout());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QWidget *w = m_buttons[i]->m_widget;
        layout->removeWidget(w);
        layout->insertWidget(int(i), w);
    }
}

ToolbarButton &Toolbar::ButtonsCollection::Add(int index, const QString &key,
                                               const QString &caption, int style,
                                               const vb::Variant &image)
{
    auto &buttons = m_toolbar.m_buttons;
    if (index == -1)
        index = int(buttons.size()) + 1;
    if (index < 1 || index > int(buttons.size()) + 1)
        vb::raiseError(35600, QStringLiteral("Index out of bounds"));
    if (!key.isEmpty() && findItem(buttons, key, [](const auto &b) { return b->Key(); }) != 0)
        vb::raiseError(35602, QStringLiteral("Key is not unique in collection"));
    auto button = std::make_unique<ToolbarButton>(m_toolbar, key, style);
    ToolbarButton &added = *button;
    buttons.insert(buttons.begin() + (index - 1), std::move(button));
    added.m_caption = caption;
    added.createWidget(m_toolbar.widget());
    if (!image.isEmpty())
        added.setImage(image);
    m_toolbar.relayout();
    return added;
}

void Toolbar::ButtonsCollection::Remove(const vb::Variant &indexOrKey)
{
    auto &buttons = m_toolbar.m_buttons;
    const int index = findItem(buttons, indexOrKey, [](const auto &b) { return b->Key(); });
    if (index == 0)
        elementNotFound();
    if (m_toolbar.m_tabButton == buttons[size_t(index - 1)].get())
        m_toolbar.m_tabButton = nullptr;
    buttons.erase(buttons.begin() + (index - 1));
    m_toolbar.updateTabStop();
}

void Toolbar::ButtonsCollection::Clear()
{
    m_toolbar.m_tabButton = nullptr;
    m_toolbar.m_buttons.clear();
}

int Toolbar::ButtonsCollection::Count() const
{
    return int(m_toolbar.m_buttons.size());
}

ToolbarButton &Toolbar::ButtonsCollection::Item(const vb::Variant &indexOrKey) const
{
    const auto &buttons = m_toolbar.m_buttons;
    const int index = findItem(buttons, indexOrKey, [](const auto &b) { return b->Key(); });
    if (index == 0)
        elementNotFound();
    return *buttons[size_t(index - 1)];
}

const PropertyTable &Toolbar::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Toolbar>("ShowTips", [](Toolbar &c) { return c.ShowTips(); },
                      [](Toolbar &c, const Variant &v) { c.setShowTips(vb::CBool(v)); }),
    }};
    return table;
}

} // namespace forms
