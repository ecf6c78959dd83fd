#pragma once
// Office command bars as the IDE offers them: "Menu Bar", "Standard" and the "Add-Ins"
// menu's bar. The host window draws them and calls execute() on a click.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QImage;

namespace vbide {

class CommandBar;
class CommandBarControls;
class Events;

// msoControlType numbers.
enum class ControlType { Button = 1, Popup = 10 };
// msoButtonStyle numbers.
enum class ButtonStyle { Automatic = 0, Icon = 1, Caption = 2, IconAndCaption = 3 };
// msoButtonState numbers.
enum class ButtonState { Up = 0, Down = -1, Mixed = 2 };

class CommandBarControl : public QObject {
    Q_OBJECT
public:
    CommandBarControl(CommandBarControls *parent, ControlType type, QString caption = {});
    ~CommandBarControl() override;

    ControlType Type() const { return m_type; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    ButtonState State() const { return m_state; }
    void setState(ButtonState state);
    ButtonStyle Style() const { return m_style; }
    void setStyle(ButtonStyle style);
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &text);
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool BeginGroup() const { return m_beginGroup; }
    void setBeginGroup(bool begin);
    // The face is a picture, so these three live with the host window's code
    // (commandbarface.cpp); the object model itself needs only Qt Core.
    // Takes the face from the clipboard's picture; raises 5 when it holds none.
    void PasteFace();
    void setFace(const QImage &face);
    QImage face() const;
    // Removes the control from its bar (the object is deleted later).
    void Delete();
    CommandBar *Parent() const;
    // A popup's own controls (nullptr for buttons).
    CommandBarControls *Controls() { return m_controls.get(); }
    // The IDE's default action when nobody cancels it; set by the host.
    std::function<void()> defaultAction;

    // A click: raises CommandBarEvents.Click, then runs the default action unless cancelled.
    void execute();

Q_SIGNALS:
    void changed();

private:
    friend class CommandBarControls;
    CommandBarControls *m_parent;
    ControlType m_type;
    QString m_caption;
    QString m_toolTip;
    QString m_tag;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_beginGroup = false;
    ButtonState m_state = ButtonState::Up;
    ButtonStyle m_style = ButtonStyle::Automatic;
    std::shared_ptr<const QImage> m_face;
    std::unique_ptr<CommandBarControls> m_controls;
};

class CommandBarControls : public QObject {
    Q_OBJECT
public:
    CommandBarControls(CommandBar *bar, Events *events);
    ~CommandBarControls() override;

    int Count() const { return int(m_items.size()); }
    CommandBarControl *Item(int position) const;        // 1-based; raises 9
    CommandBarControl *Item(const QString &caption) const; // "&" ignored, any case; raises 5
    CommandBarControl *find(const QString &caption) const;
    // before: 1-based position (0 = at the end); raises 5 for an unknown type or position.
    CommandBarControl *Add(ControlType type = ControlType::Button, int before = 0);
    void remove(CommandBarControl *control);
    CommandBar *bar() const { return m_bar; }
    Events *events() const { return m_events; }

Q_SIGNALS:
    void controlsChanged();

private:
    CommandBar *m_bar;
    Events *m_events;
    std::vector<std::unique_ptr<CommandBarControl>> m_items;
};

class CommandBar : public QObject {
    Q_OBJECT
public:
    CommandBar(QString name, Events *events);
    ~CommandBar() override;
    QString Name() const { return m_name; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    CommandBarControls &Controls() { return m_controls; }

Q_SIGNALS:
    void visibleChanged(bool visible);

private:
    QString m_name;
    bool m_visible = true;
    CommandBarControls m_controls;
};

class CommandBars {
public:
    explicit CommandBars(Events *events);
    ~CommandBars();
    int Count() const { return int(m_items.size()); }
    CommandBar *Item(int position) const;        // 1-based; raises 9
    CommandBar *Item(const QString &name) const; // any case; raises 5
    CommandBar *operator()(const QString &name) const { return Item(name); }
    CommandBar *Add(const QString &name);

private:
    Events *m_events;
    std::vector<std::unique_ptr<CommandBar>> m_items;
};

} // namespace vbide
