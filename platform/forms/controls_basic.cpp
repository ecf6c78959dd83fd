// Label, CommandButton, CheckBox, OptionButton and Frame.

#include <forms/controls.h>

#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

namespace {

// VB captions mark the access key with "&" and write "&&" for "&".
QString withoutMnemonic(const QString &caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption.at(i) == QLatin1Char('&'))
            continue;
        out += caption.at(i);
    }
    return out;
}

Qt::Alignment horizontalAlignment(int vbAlignment)
{
    return vbAlignment == vbRightJustify ? Qt::AlignRight
         : vbAlignment == vbCenter       ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
}

// A check box that cycles unchecked/checked on clicks; grayed is set only by code.
class VbCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// A label that can show its text cut to its width with an ellipsis.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setCaptionText(const QString &text, bool endEllipsis)
    {
        m_full = text;
        m_endEllipsis = endEllipsis;
        refresh();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refresh();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            refresh();
    }

private:
    void refresh()
    {
        const bool cut = m_endEllipsis && !wordWrap();
        setText(cut ? fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width()) : m_full);
    }
    QString m_full;
    bool m_endEllipsis = false;
};

} // namespace

// ---- Label ----

QWidget *Label::createWidget(QWidget *parent)
{
    auto *label = new CaptionLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    return label;
}

void Label::widgetCreated()
{
    m_caption = Name();
    m_autoSize = false;
    m_alignment = 0;
    m_backStyle = 1;
    m_borderStyle = 0;
    m_useMnemonic = true;
    m_endEllipsis = false;
    showCaption();
}

QString Label::Caption() const
{
    ensureLoaded();
    return m_caption;
}

void Label::setCaption(const QString &value)
{
    ensureLoaded();
    m_caption = value;
    showCaption();
}

void Label::showCaption()
{
    if (auto *label = dynamic_cast<CaptionLabel *>(widget())) {
        label->setCaptionText(m_useMnemonic ? withoutMnemonic(m_caption) : m_caption,
                              m_endEllipsis && !m_autoSize);
        if (m_autoSize)
            fitToText();
    }
}

void Label::fitToText()
{
    auto *label = qobject_cast<QLabel *>(widget());
    if (!label)
        return;
    if (label->wordWrap()) {
        label->resize(label->width(), label->heightForWidth(label->width()));
        return;
    }
    const QSize hint = label->sizeHint();
    label->resize(hint);
}

void Label::setAutoSize(bool value)
{
    ensureLoaded();
    m_autoSize = value;
    showCaption();
}

void Label::setAlignment(int value)
{
    ensureLoaded();
    m_alignment = value;
    if (auto *label = qobject_cast<QLabel *>(widget()))
        label->setAlignment(horizontalAlignment(value) | Qt::AlignTop);
}

bool Label::WordWrap() const
{
    ensureLoaded();
    auto *label = qobject_cast<QLabel *>(widget());
    return label && label->wordWrap();
}

void Label::setWordWrap(bool value)
{
    ensureLoaded();
    if (auto *label = qobject_cast<QLabel *>(widget()))
        label->setWordWrap(value);
}

void Label::setBackStyle(int value)
{
    ensureLoaded();
    m_backStyle = value;
    if (widget())
        widget()->setAutoFillBackground(value != 0);
}

void Label::setBackColor(long color)
{
    Control::setBackColor(color);
    if (widget())
        widget()->setAutoFillBackground(m_backStyle != 0);
}

void Label::setBorderStyle(int value)
{
    ensureLoaded();
    m_borderStyle = value;
    if (auto *label = qobject_cast<QLabel *>(widget()))
        label->setFrameStyle(value ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

void Label::setEndEllipsis(bool value)
{
    ensureLoaded();
    m_endEllipsis = value;
    showCaption();
}

void Label::setUseMnemonic(bool value)
{
    ensureLoaded();
    m_useMnemonic = value;
    showCaption();
}

const PropertyTable &Label::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Label>("Caption", [](Label &c) { return c.Caption(); },
                    [](Label &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<Label>("AutoSize", [](Label &c) { return c.AutoSize(); },
                    [](Label &c, const Variant &v) { c.setAutoSize(vb::CBool(v)); }),
        prop<Label>("Alignment", [](Label &c) { return c.Alignment(); },
                    [](Label &c, const Variant &v) { c.setAlignment(vb::CLng(v)); }),
        prop<Label>("WordWrap", [](Label &c) { return c.WordWrap(); },
                    [](Label &c, const Variant &v) { c.setWordWrap(vb::CBool(v)); }),
        prop<Label>("BackStyle", [](Label &c) { return c.BackStyle(); },
                    [](Label &c, const Variant &v) { c.setBackStyle(vb::CLng(v)); }),
        prop<Label>("BorderStyle", [](Label &c) { return c.BorderStyle(); },
                    [](Label &c, const Variant &v) { c.setBorderStyle(vb::CLng(v)); }),
        prop<Label>("UseMnemonic", [](Label &c) { return c.UseMnemonic(); },
                    [](Label &c, const Variant &v) { c.setUseMnemonic(vb::CBool(v)); }),
    }};
    return table;
}

// ---- CommandButton ----

QWidget *CommandButton::createWidget(QWidget *parent)
{
    auto *button = new QPushButton(Name(), parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button,
                     [this] { runGuarded([this] { raise(onClick); }); });
    return button;
}

void CommandButton::widgetCreated()
{
    m_default = false;
    m_cancel = false;
    m_picture = forms::Picture();
}

QString CommandButton::Caption() const
{
    ensureLoaded();
    auto *b = qobject_cast<QPushButton *>(widget());
    return b ? b->text() : QString();
}

void CommandButton::setCaption(const QString &value)
{
    ensureLoaded();
    if (auto *b = qobject_cast<QPushButton *>(widget()))
        b->setText(value);
}

void CommandButton::setDefault(bool value)
{
    ensureLoaded();
    m_default = value;
    if (auto *b = qobject_cast<QPushButton *>(widget()))
        b->setDefault(value);
}

void CommandButton::setValue(bool value)
{
    ensureLoaded();
    if (value)
        raise(onClick);
}

void CommandButton::setPicture(const forms::Picture &value)
{
    ensureLoaded();
    m_picture = value;
    if (auto *b = qobject_cast<QPushButton *>(widget()))
        b->setIcon(QIcon(value.pixmap()));
}

const PropertyTable &CommandButton::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<CommandButton>("Caption", [](CommandButton &c) { return c.Caption(); },
                            [](CommandButton &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<CommandButton>("Default", [](CommandButton &c) { return c.Default(); },
                            [](CommandButton &c, const Variant &v) { c.setDefault(vb::CBool(v)); }),
        prop<CommandButton>("Cancel", [](CommandButton &c) { return c.Cancel(); },
                            [](CommandButton &c, const Variant &v) { c.setCancel(vb::CBool(v)); }),
        prop<CommandButton>("Value", [](CommandButton &c) { return c.Value(); },
                            [](CommandButton &c, const Variant &v) { c.setValue(vb::CBool(v)); }),
    }};
    return table;
}

// ---- CheckBox ----

QWidget *CheckBox::createWidget(QWidget *parent)
{
    auto *box = new VbCheckBox(Name(), parent);
    QObject::connect(box, &QCheckBox::clicked, box,
                     [this] { runGuarded([this] { raise(onClick); }); });
    return box;
}

QString CheckBox::Caption() const
{
    ensureLoaded();
    auto *b = qobject_cast<QCheckBox *>(widget());
    return b ? b->text() : QString();
}

void CheckBox::setCaption(const QString &value)
{
    ensureLoaded();
    if (auto *b = qobject_cast<QCheckBox *>(widget()))
        b->setText(value);
}

int CheckBox::Value() const
{
    ensureLoaded();
    auto *b = qobject_cast<QCheckBox *>(widget());
    if (!b)
        return vbUnchecked;
    switch (b->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    ensureLoaded();
    auto *b = qobject_cast<QCheckBox *>(widget());
    if (!b || value == Value())
        return;
    if (value < 0 || value > 2)
        vb::raiseError(380);
    b->setCheckState(value == vbChecked ? Qt::Checked
                     : value == vbGrayed ? Qt::PartiallyChecked
                                         : Qt::Unchecked);
    raise(onClick);
}

const PropertyTable &CheckBox::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<CheckBox>("Caption", [](CheckBox &c) { return c.Caption(); },
                       [](CheckBox &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<CheckBox>("Value", [](CheckBox &c) { return c.Value(); },
                       [](CheckBox &c, const Variant &v) { c.setValue(vb::CLng(v)); }),
    }};
    return table;
}

// ---- OptionButton ----

namespace {

constexpr const char *WantsTabStop = "vbTabStop";

class VbOptionButton;

// The options of one container, from the given one on in the window's tab order.
QList<QRadioButton *> optionGroupFrom(QRadioButton *start);

// A group is one Tab stop: its selected option, or every option while none is
// selected. The others still take the focus from a click or an arrow key.
void updateGroupTabStops(QWidget *container)
{
    if (!container)
        return;
    QList<QRadioButton *> options;
    for (QRadioButton *r : container->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (r->property(WantsTabStop).isValid())
            options.append(r);
    bool anySelected = false;
    for (const QRadioButton *r : options)
        anySelected = anySelected || r->isChecked();
    for (QRadioButton *r : options) {
        const bool stop = r->property(WantsTabStop).toBool() && (!anySelected || r->isChecked());
        r->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// An option is turned off only by another option of its container: a click on
// the selected one leaves it on.
class VbOptionButton : public QRadioButton {
public:
    VbOptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
    {
        setProperty(WantsTabStop, true);
    }

protected:
    void nextCheckState() override
    {
        if (!isChecked())
            setChecked(true);
    }

    // The arrows go round the group, as in VB: the option reached takes the
    // focus and is selected (its Click runs).
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        if ((!forward && !back) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QRadioButton::keyPressEvent(event);
        event->accept();
        QList<QRadioButton *> group;
        for (QRadioButton *r : optionGroupFrom(this))
            if (r == this || (r->isEnabled() && r->isVisibleTo(window())))
                group.append(r);
        if (group.size() < 2)
            return;
        QPointer<QRadioButton> target = forward ? group.at(1) : group.last();
        target->setFocus(Qt::TabFocusReason);
        if (target && !target->isChecked())
            target->setChecked(true);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ParentAboutToChange)
            m_oldContainer = parentWidget();
        const bool done = QRadioButton::event(event);
        if (event->type() == QEvent::ParentChange) {
            updateGroupTabStops(m_oldContainer);
            updateGroupTabStops(parentWidget());
        }
        return done;
    }

private:
    QPointer<QWidget> m_oldContainer;
};

QList<QRadioButton *> optionGroupFrom(QRadioButton *start)
{
    QList<QRadioButton *> group;
    QWidget *container = start->parentWidget();
    QWidget *w = start;
    do {
        auto *r = qobject_cast<QRadioButton *>(w);
        if (r && r->parentWidget() == container && r->property(WantsTabStop).isValid())
            group.append(r);
        w = w->nextInFocusChain();
    } while (w && w != start);
    return group;
}

// Qt's own exclusivity also looks into nested frames, so the options of one
// container are switched off here: only direct siblings form a group.
void switchOffSiblings(QRadioButton *selected)
{
    QWidget *container = selected->parentWidget();
    if (!container)
        return;
    for (QRadioButton *other : container->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (other != selected && other->isChecked())
            other->setChecked(false);
}

} // namespace

QWidget *OptionButton::createWidget(QWidget *parent)
{
    auto *button = new VbOptionButton(Name(), parent);
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::toggled, button, [this, button](bool on) {
        updateGroupTabStops(button->parentWidget());
        if (!on)
            return;
        switchOffSiblings(button);
        if (!m_settingValue)
            runGuarded([this] { raise(onClick); });
    });
    return button;
}

void OptionButton::widgetCreated()
{
    m_tabStop = true;
}

bool OptionButton::TabStop() const
{
    ensureLoaded();
    return m_tabStop;
}

void OptionButton::setTabStop(bool value)
{
    ensureLoaded();
    m_tabStop = value;
    if (QWidget *w = widget()) {
        w->setProperty(WantsTabStop, value);
        updateGroupTabStops(w->parentWidget());
    }
}

QString OptionButton::Caption() const
{
    ensureLoaded();
    auto *b = qobject_cast<QRadioButton *>(widget());
    return b ? b->text() : QString();
}

void OptionButton::setCaption(const QString &value)
{
    ensureLoaded();
    if (auto *b = qobject_cast<QRadioButton *>(widget()))
        b->setText(value);
}

bool OptionButton::Value() const
{
    ensureLoaded();
    auto *b = qobject_cast<QRadioButton *>(widget());
    return b && b->isChecked();
}

void OptionButton::setValue(bool value)
{
    ensureLoaded();
    auto *b = qobject_cast<QRadioButton *>(widget());
    if (!b || value == b->isChecked())
        return;
    {
        FlagGuard guard(m_settingValue);
        b->setChecked(value); // selecting one switches the container's others off
    }
    if (value)
        raise(onClick);
}

const PropertyTable &OptionButton::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<OptionButton>("Caption", [](OptionButton &c) { return c.Caption(); },
                           [](OptionButton &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<OptionButton>("Value", [](OptionButton &c) { return c.Value(); },
                           [](OptionButton &c, const Variant &v) { c.setValue(vb::CBool(v)); }),
    }};
    return table;
}

// ---- Frame ----

QWidget *Frame::createWidget(QWidget *parent)
{
    auto *box = new QGroupBox(Name(), parent);
    m_borderStyle = 1;
    return box;
}

QString Frame::Caption() const
{
    ensureLoaded();
    auto *b = qobject_cast<QGroupBox *>(widget());
    return b ? b->title() : QString();
}

void Frame::setCaption(const QString &value)
{
    ensureLoaded();
    if (auto *b = qobject_cast<QGroupBox *>(widget()))
        b->setTitle(value);
}

void Frame::setBorderStyle(int value)
{
    ensureLoaded();
    m_borderStyle = value;
    if (auto *b = qobject_cast<QGroupBox *>(widget()))
        b->setFlat(value == 0);
}

const PropertyTable &Frame::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Frame>("Caption", [](Frame &c) { return c.Caption(); },
                    [](Frame &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<Frame>("BorderStyle", [](Frame &c) { return c.BorderStyle(); },
                    [](Frame &c, const Variant &v) { c.setBorderStyle(vb::CLng(v)); }),
    }};
    return table;
}

} // namespace forms
