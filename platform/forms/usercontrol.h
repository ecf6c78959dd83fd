#pragma once
// The container for our own user controls.
//
//   class TvButton : public forms::UserControl {
//   public:
//       using UserControl::UserControl;              // TvButton cmdGo{this, "cmdGo"};
//       QString typeName() const override { return QStringLiteral("TvButton"); }
//       std::function<void()> onClick;               // an event for the host
//   protected:
//       void build() override { ... constituent controls, UserControl design state ... }
//       void UserControl_InitProperties() override { m_caption = Extender().Name(); }
//       void UserControl_ReadProperties(forms::PropertyBag &PropBag) override {
//           m_caption = vb::CStr(PropBag.ReadProperty("Caption", ""));
//       }
//       void UserControl_WriteProperties(forms::PropertyBag &PropBag) override {
//           PropBag.WriteProperty("Caption", m_caption, "");
//       }
//       void picFace_Click() { raise(onClick); }         // RaiseEvent Click
//   };
//
// When the host form loads: the surface is created, build() runs for the constituent
// controls, UserControl_Initialize runs, then UserControl_ReadProperties with the bag the
// host gave (setPropertyBag) or else UserControl_InitProperties, then UserControl_Resize.
// The control itself is its host's extender: Tag, geometry, Visible, SetFocus, Validate.

#include <forms/canvas.h>
#include <forms/control.h>

namespace forms {

class PropertyBag {
public:
    // The stored value, or defaultValue when the name was not written.
    vb::Variant ReadProperty(const QString &name, const vb::Variant &defaultValue = {}) const;
    // A value equal to defaultValue is not stored, as VB does.
    void WriteProperty(const QString &name, const vb::Variant &value,
                       const vb::Variant &defaultValue = {});
    bool contains(const QString &name) const;
    QStringList names() const;

private:
    QList<std::pair<QString, vb::Variant>> m_values;
};

struct AmbientProperties {
    bool UserMode = true;
    FontSpec Font;
    long BackColor = 0x8000000F;
    long ForeColor = 0x80000012;
    QString DisplayName;
};

class UserControl : public Control, public ControlHost, public Drawable {
public:
    UserControl(ControlHost *host, const QString &name);
    ~UserControl() override;

    // Host side: the stored properties ReadProperties reads at the next load.
    void setPropertyBag(const PropertyBag &bag) { m_bag = bag; m_hasBag = true; }
    // Runs WriteProperties and returns what it wrote.
    PropertyBag saveProperties();

    // The host's view of this control.
    Control &Extender() { return *this; }
    AmbientProperties Ambient() const;

    // The control's own surface (VB's UserControl object).
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setForeColor(long color) override;
    long ForeColor() const override;
    void setBackColor(long color) override;
    long BackColor() const override;
    QWidget *containerWidget() const override { return widget(); }
    QImage image() const;

    // ControlHost
    void ensureLoaded() override;
    Form &form() override;
    QWidget *clientWidget() const override { return widget(); }

protected:
    virtual void build() {}
    virtual void UserControl_Initialize() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag &PropBag) { (void)PropBag; }
    virtual void UserControl_WriteProperties(PropertyBag &PropBag) { (void)PropBag; }
    virtual void UserControl_Resize() {}
    virtual void UserControl_Show() {}
    virtual void UserControl_Hide() {}
    // Key and mouse events on the surface itself (not on constituent controls).
    virtual void UserControl_KeyDown(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void UserControl_KeyPress(int &KeyAscii) { (void)KeyAscii; }
    virtual void UserControl_KeyUp(int &KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void UserControl_MouseDown(int Button, int Shift, double X, double Y);
    virtual void UserControl_MouseMove(int Button, int Shift, double X, double Y);
    virtual void UserControl_MouseUp(int Button, int Shift, double X, double Y);
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    // The surface itself took or lost the keyboard focus.
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    // A constituent that never takes the focus: clicks and Tab give it to the
    // surface, whose key events the control handles.
    void focusOnSurface(Control &constituent);
    // Whether the surface takes the focus at all (from Tab or a click).
    void setSurfaceTakesFocus(bool value);

    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    bool relaysEvents() const override { return false; }
    long drawForeColor() const override { return ForeColor(); }
    long drawBackColor() const override { return BackColor(); }
    FontSpec drawFont() const override { return Font(); }
    QPainter *beginDrawing() override;
    void endDrawing() override;
    void clearSurface(long backColor) override;

private:
    friend class Form;
    friend class SurfaceWidget;
    void readInitialProperties();
    void surfaceResized();
    PropertyBag m_bag;
    bool m_hasBag = false;
    CanvasImage m_canvas;
    std::unique_ptr<QPainter> m_painter;
    long m_drawFore = 0x80000012;
    long m_drawBack = 0x8000000F;
};

} // namespace forms
