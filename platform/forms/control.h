#pragma once
// The base of every control and of every place that holds controls.
//
// A control is a C++ object that lives as long as its form object. Its widget exists only
// while the form is loaded: loading creates the widgets, the form's build() step sets their
// design state, unloading destroys them. Reading or setting any property of a control on an
// unloaded form loads the form first, as VB does.
//
// Events are std::function members named after VB's events (onClick, onChange, ...). A form
// connects them in its build() step:  cmdOK.onClick = [this] { cmdOK_Click(); };
// Handlers run synchronously, also for events that code raises by setting properties.

#include <forms/font.h>
#include <forms/twips.h>
#include <runtime/dispatch.h>
#include <runtime/variant.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

class Control;
class ControlArrayBase;
class ControlsCollection;
class EventRelay;
class Form;
struct PropertyTable;

// A form or a user control: owns controls and gives them their parent widget.
class ControlHost {
public:
    virtual ~ControlHost();
    // Loads the form this host belongs to, when it is not loaded yet.
    virtual void ensureLoaded() = 0;
    virtual Form &form() = 0;
    // The widget that holds this host's controls; null while unloaded.
    virtual QWidget *clientWidget() const = 0;

    // The controls in the order they were declared (array elements in the order loaded).
    const std::vector<Control *> &hostedControls() const { return m_controls; }
    // By name, any case; index -1 for a control outside an array. Null when missing.
    Control *findControl(const QString &name, int index = -1) const;

protected:
    void createHostedWidgets();
    void destroyHostedWidgets(bool deferred);

private:
    friend class Control;
    friend class ControlArrayBase;
    friend class Form;
    void attach(Control *control);
    void detach(Control *control);
    std::vector<Control *> m_controls;
    std::vector<ControlArrayBase *> m_arrays;
};

class Control : public vb::Dispatch {
public:
    Control(ControlHost *host, const QString &name);
    ~Control() override;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QString Name() const { return m_name; }
    // Position in a control array; -1 outside one.
    int Index() const { return m_index; }
    // VB's class name without its library: "TextBox", "CommandButton", ...
    QString typeName() const override = 0;
    ControlHost &host() const { return *m_host; }
    Form &Parent() const;

    // Geometry in twips, relative to the container.
    virtual double Left() const;
    virtual double Top() const;
    virtual double Width() const;
    virtual double Height() const;
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);
    void setHeight(double value);
    virtual void Move(double left, std::optional<double> top = {},
                      std::optional<double> width = {}, std::optional<double> height = {});

    virtual bool Visible() const;
    virtual void setVisible(bool value);
    virtual bool Enabled() const;
    virtual void setEnabled(bool value);
    QString Tag() const;
    void setTag(const QString &value);
    virtual QString ToolTipText() const;
    virtual void setToolTipText(const QString &value);
    int TabIndex() const;
    void setTabIndex(int value);
    virtual bool TabStop() const;
    virtual void setTabStop(bool value);
    bool CausesValidation() const;
    void setCausesValidation(bool value);
    int MousePointer() const;
    void setMousePointer(int value);

    // Colours are VB Longs (red in the lowest byte; &H800000xx are system colours).
    virtual long ForeColor() const;
    virtual void setForeColor(long color);
    virtual long BackColor() const;
    virtual void setBackColor(long color);

    virtual FontSpec Font() const;
    virtual void setFont(const FontSpec &font);
    QString FontName() const { return Font().Name; }
    double FontSize() const { return Font().Size; }
    bool FontBold() const { return Font().Bold; }
    bool FontItalic() const { return Font().Italic; }
    bool FontUnderline() const { return Font().Underline; }
    void setFontName(const QString &value);
    void setFontSize(double value);
    void setFontBold(bool value);
    void setFontItalic(bool value);
    void setFontUnderline(bool value);

    // Frames, picture boxes and containers of user controls hold other controls.
    Control *Container() const { return m_container; }
    void setContainer(Control &container);

    virtual void SetFocus();
    void ZOrder(int position = 0);
    virtual void Refresh();

    // Late binding: every property by name (any case) with VB's conversions;
    // a name the control lacks raises 438.
    vb::Variant getProperty(const QString &name) override;
    void setProperty(const QString &name, const vb::Variant &value) override;
    vb::Variant call(const QString &member, const QList<vb::Variant> &args) override;

    // Events that most kinds raise; a kind raises those VB gives it.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int &KeyCode, int Shift)> onKeyDown;
    std::function<void(int &KeyCode, int Shift)> onKeyUp;
    // A handler that sets KeyAscii to 0 swallows the key; another value replaces it.
    std::function<void(int &KeyAscii)> onKeyPress;
    std::function<void(int Button, int Shift, double X, double Y)> onMouseDown;
    std::function<void(int Button, int Shift, double X, double Y)> onMouseMove;
    std::function<void(int Button, int Shift, double X, double Y)> onMouseUp;
    // Raised before focus moves to a control whose CausesValidation is True.
    std::function<void(int &Cancel)> onValidate;

    // Platform side: the widget while the form is loaded, else null.
    QWidget *widget() const;
    // The widget that holds child controls (containers only).
    virtual QWidget *containerWidget() const { return nullptr; }
    // True for the widget or one of its children.
    bool ownsWidget(const QWidget *w) const;

    // Runs a handler as an event of this control (counted for deferred destruction).
    template <class Handler, class... Args>
    void raise(const Handler &handler, Args &&...args) const
    {
        if (!handler)
            return;
        EventScope scope(*this);
        Handler copy = handler; // the handler may replace itself
        copy(std::forward<Args>(args)...);
    }

protected:
    // Builds the widget for a load; the base keeps ownership through the parent.
    virtual QWidget *createWidget(QWidget *parent) = 0;
    // False for a kind that handles its widget's events itself (user controls).
    virtual bool relaysEvents() const { return true; }
    // Labels, images and pictures raise Click on a mouse release inside.
    virtual bool clicksOnRelease() const { return false; }
    // Called after the widget exists and the base state is reset.
    virtual void widgetCreated() {}
    // Called before the widget goes away.
    virtual void widgetDestroying() {}
    // Late-binding table of the kind; chains to the base table.
    virtual const PropertyTable &properties() const;
    // Methods by name; the base knows Move, SetFocus, Refresh and ZOrder.
    virtual std::optional<vb::Variant> callMember(const QString &member,
                                                  const QList<vb::Variant> &args);
    // Loads the form on first use of a property.
    void ensureLoaded() const;
    // Sends the shared key, mouse and focus events of a widget to this control; with
    // clickOnRelease a mouse release inside also raises Click (labels, images, pictures).
    void relayEvents(QWidget *w, bool clickOnRelease = false);
    // Replaces the widget (a TextBox switching to multi-line).
    void replaceWidget(QWidget *w);

    // Keeps the form's widgets alive while a handler runs.
    class EventScope {
    public:
        explicit EventScope(const Control &c);
        ~EventScope();
        EventScope(const EventScope &) = delete;
        EventScope &operator=(const EventScope &) = delete;

    private:
        Form *m_form;
    };

private:
    friend class ControlHost;
    friend class ControlArrayBase;
    friend class ControlsCollection;
    friend class EventRelay;
    friend class Form;
    friend const PropertyTable &propertiesOf(const Control &control);
    void create(QWidget *parent);
    void createIfLoaded();
    // Releases the widget; deletes it too unless its parent window will.
    void destroy(bool parentDeletes);
    void applyContainer();

    ControlHost *m_host;
    QString m_name;
    int m_index = -1;
    QPointer<QWidget> m_widget;
    std::vector<QPointer<EventRelay>> m_relays;
    bool m_removing = false;
    Control *m_container = nullptr;
    QString m_tag;
    int m_tabIndex = 0;
    bool m_causesValidation = true;
    int m_mousePointer = 0;
    FontSpec m_font;
    std::optional<long> m_foreColor;
    std::optional<long> m_backColor;
};

} // namespace forms
