#pragma once
// The VB form: a window with VB's life cycle.
//
//   class frmAbout : public forms::Form {
//   public:
//       frmAbout() : Form(QStringLiteral("frmAbout")) {}
//       QString sResult;                          // public fields survive Unload
//   protected:
//       void build() override {                   // design state, run on every load
//           Move(0, 0, 4800, 3600);
//           setCaption(QStringLiteral("About"));
//           cmdOK.Move(3480, 2640, 1095, 375);
//           cmdOK.setCaption(QStringLiteral("OK"));
//           cmdOK.setDefault(true);
//           cmdOK.onClick = [this] { cmdOK_Click(); };
//       }
//       void Form_Load() override { ... }
//       void Form_QueryUnload(int &Cancel, int UnloadMode) override { ... }
//   private:
//       forms::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
//       void cmdOK_Click() { Unload(); }
//   };
//
// A form object exists unloaded. Show, Load, or any use of a control or of a property
// loads it: the window and the controls' widgets are created, build() sets their design
// state, user controls read their properties, then Form_Load runs. Unload runs
// Form_QueryUnload and Form_Unload (either may cancel) and destroys the widgets; the object
// and its fields stay, and the next load starts again from build(). Widgets whose code is on
// the call stack are deleted once control returns to the event loop.

#include <forms/canvas.h>
#include <forms/control.h>
#include <forms/picture.h>

#include <QStringList>
#include <map>

class QEventLoop;
class QMenuBar;
class QWidget;

namespace forms {

class Form;
class FormWidget;
class Menu;

// Creates a control for Controls.Add (user-control classes register one per ProgID).
using ControlFactory =
    std::function<std::unique_ptr<Control>(ControlHost *host, const QString &name)>;

// The form's Controls collection: every control in declaration order.
class ControlsCollection {
public:
    explicit ControlsCollection(Form &form) : m_form(form) {}
    int Count() const;
    // 0-based position, or a name (any case) with an optional array index.
    Control &Item(int position) const;
    Control &Item(const QString &name, int index = -1) const;
    Control &operator()(const QString &name) const { return Item(name); }
    // Adds a control by ProgID ("VB.TextBox", "TextBox", or a registered user-control
    // ProgID); it starts hidden. A name already in use raises 727.
    Control &Add(const QString &progId, const QString &name, Control *container = nullptr);
    // Removes a control that Add created (365 for one declared at design time).
    void Remove(const QString &name);
    std::vector<Control *>::const_iterator begin() const;
    std::vector<Control *>::const_iterator end() const;

private:
    Form &m_form;
};

// Forms draw too (Cls, Print, Line, Circle, PaintPicture): the drawing stays on the client
// area until Cls. TextWidth/TextHeight measure in the form's font.
class Form : public ControlHost, public vb::Dispatch, public Drawable {
public:
    explicit Form(const QString &name);
    ~Form() override;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    QString Name() const { return m_name; }
    QString typeName() const override { return QStringLiteral("Form"); }

    // Life cycle.
    void Load();
    // vbModal runs a nested event loop until the form is hidden or unloaded.
    void Show(int modal = vbModeless);
    void Hide();
    // Returns false when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int unloadMode = vbFormCode);
    bool isLoaded() const { return m_state == State::Loaded; }
    bool isModal() const { return m_modalLoop != nullptr; }

    // Geometry in twips: Width/Height are the outer size (client plus a fixed frame),
    // ScaleWidth/ScaleHeight the client size below the menu bar.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);
    void setHeight(double value);
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
              std::optional<double> height = {});
    double ScaleWidth() const;
    double ScaleHeight() const;
    int WindowState() const; // vbNormal, vbMinimized, vbMaximized
    void setWindowState(int value);
    // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window,
    // 5 sizable tool window. Fixed styles keep the size the form has when shown.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value) { ensureLoaded(); m_borderStyle = value; applyBorderStyle(); }
    // 0 manual, 1 centre on the owner, 2 centre on the screen (both centre on the screen here).
    int StartUpPosition() const { return m_startUpPosition; }
    void setStartUpPosition(int value) { ensureLoaded(); m_startUpPosition = value; }
    bool ControlBox() const { return m_controlBox; }
    void setControlBox(bool value) { ensureLoaded(); m_controlBox = value; applyBorderStyle(); }
    forms::Picture Icon() const { return m_icon; }
    void setIcon(const forms::Picture &value);

    QString Caption() const;
    void setCaption(const QString &value);
    bool Enabled() const;
    void setEnabled(bool value);
    bool Visible() const;
    void setVisible(bool value);
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool value) { ensureLoaded(); m_keyPreview = value; }
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int value);
    QString Tag() const { return m_tag; }
    void setTag(const QString &value) { ensureLoaded(); m_tag = value; }
    long BackColor() const;
    void setBackColor(long value);
    FontSpec Font() const;
    void setFont(const FontSpec &font);
    void setFontName(const QString &value);
    void setFontSize(double value);
    void setFontBold(bool value);
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long value) { ensureLoaded(); m_foreColor = value; }
    double ScaleX(double value, int fromUnit, int toUnit) const;
    double ScaleY(double value, int fromUnit, int toUnit) const;

    // The control that has the focus, or null.
    Control *ActiveControl() const;
    // Puts `first` at the start of the tab order, in that order; the other
    // controls follow in their present order (as giving each of `first` its
    // TabIndex in turn from 0 would).
    void setTabOrder(const std::vector<Control *> &first);
    ControlsCollection Controls() { ensureLoaded(); return ControlsCollection(*this); }
    // Pops up a menu at a point of the form in twips (the cursor when omitted); the chosen
    // item's Click handler runs before PopupMenu returns.
    void PopupMenu(Menu &menu, int flags = 0, std::optional<double> x = {},
                   std::optional<double> y = {});
    // User-control classes that Controls.Add can create by ProgID.
    void registerControlClass(const QString &progId, ControlFactory factory);

    // Late binding of the form's properties and methods; controls by name.
    vb::Variant getProperty(const QString &name) override;
    void setProperty(const QString &name, const vb::Variant &value) override;
    vb::Variant call(const QString &member, const QList<vb::Variant> &args) override;

    // Counts a running handler: no widget is deleted under it.
    class HandlerScope {
    public:
        explicit HandlerScope(Form &form) : m_form(form) { ++m_form.m_eventDepth; }
        ~HandlerScope() { --m_form.m_eventDepth; }
        HandlerScope(const HandlerScope &) = delete;
        HandlerScope &operator=(const HandlerScope &) = delete;

    private:
        Form &m_form;
    };

    // ControlHost
    void ensureLoaded() override { if (m_state == State::Unloaded) Load(); }
    Form &form() override { return *this; }
    QWidget *clientWidget() const override;
    // Platform side: the top-level window while loaded.
    QWidget *window() const;

protected:
    // Design step: set the form's and its controls' design properties and connect events.
    virtual void build() {}
    virtual void Form_Load() {}
    // Each time the form becomes the active window; isFirstActivation() tells the first.
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    // After every size change, also on minimise and restore.
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_QueryUnload(int &Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int &Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_KeyDown(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyPress(int &KeyAscii) { (void)KeyAscii; }
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    bool isFirstActivation() const { return m_firstActivation; }
    long drawForeColor() const override { return m_foreColor; }
    long drawBackColor() const override { return m_backColor; }
    FontSpec drawFont() const override { return m_font; }
    QPainter *beginDrawing() override;
    void endDrawing() override;
    void clearSurface(long backColor) override;

private:
    friend class Control;
    friend class ControlsCollection;
    friend class FormWidget;
    friend class ClientWidget;
    friend class EventRelay;
    friend class Menu;
    friend class UserControl;
    enum class State { Unloaded, Loading, Loaded, Unloading };

    void createWindow();
    void destroyWindow();
    void attachMenus();
    void applyTabOrder();
    void focusFirstControl();
    void applyBorderStyle();
    // A form shown modeless belongs to the IDE's main window, except while minimised.
    void applyOwner();
    void updateMenuBar();
    void activated();
    void deactivated();
    void resized();
    void windowStateChanged();
    bool closeRequested();
    void focusMoved(QWidget *from, QWidget *to);
    bool previewKey(int &keyCode, int shift, bool down);
    bool previewKeyPress(int &keyAscii);
    bool defaultOrCancelKey(int keyCode, QWidget *focus);
    void endModalLoop();
    Control *controlOf(const QWidget *w) const;

    QString m_name;
    State m_state = State::Unloaded;
    int m_eventDepth = 0;
    bool m_deferredDelete = false;
    QPointer<FormWidget> m_window;
    QPointer<QWidget> m_client;
    QPointer<QMenuBar> m_menuBar;
    QEventLoop *m_modalLoop = nullptr;
    QMetaObject::Connection m_focusConnection;
    bool m_active = false;
    bool m_firstActivation = false;
    bool m_activatedOnce = false;
    bool m_keyPreview = false;
    int m_mousePointer = 0;
    QString m_tag;
    long m_backColor = 0x8000000F;
    long m_foreColor = 0x80000012;
    CanvasImage m_canvas;
    std::unique_ptr<QPainter> m_painter;
    bool m_inPaint = false;
    int m_borderStyle = 2;
    int m_startUpPosition = 0;
    bool m_controlBox = true;
    bool m_shownOnce = false;
    bool m_shownModeless = false;
    forms::Picture m_icon;
    FontSpec m_font;
    std::vector<std::unique_ptr<Control>> m_dynamic;
    std::map<QString, ControlFactory> m_factories;
};

} // namespace forms
