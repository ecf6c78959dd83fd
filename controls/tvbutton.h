#pragma once
// TvButton: a self-drawn push button. An icon in a square at the left, a
// one-line caption beside it and a one-pixel 3D frame, all drawn on the face
// in twips. BorderStyle 0 keeps the frame raised; 1 or more is flat and rises
// while the pointer is over it (leaving is polled every 100 ms). Click is
// raised only while Enabled.
//
// The face keeps what is drawn on it; Redraw clears it and paints it whole, so
// the face looks the same however often it was redrawn. Picture and ForeColor
// do not repaint at all. The caption is drawn black
// in every state (ForeColor is stored and reported only), as the drawing
// always resets the text colour before printing.
//
// The button is one Tab stop: while it has the focus a dotted frame lies inside
// its edge, and Space or Enter click it.
#include <forms/canvas.h>
#include <forms/controls.h>
#include <forms/usercontrol.h>

#include <functional>

namespace controls {

// What a host window's description gives a button: its property bag values.
struct TvButtonDesign {
    QString caption;
    forms::Picture picture;
    QString toolTip;
    int borderStyle = 0;
};

class TvButton : public forms::UserControl {
public:
    TvButton(forms::ControlHost *host, const QString &name);
    ~TvButton() override;
    QString typeName() const override { return QStringLiteral("TvButton"); }

    void DrawLines(long iCol, long iColor);

    forms::Picture Picture() const;
    void setPicture(const forms::Picture &picture);
    QString ToolTip() const;
    void setToolTip(const QString &text);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    long ForeColor() const override { return m_foreColor; }
    void setForeColor(long color) override;
    long BackColor() const override;
    void setBackColor(long color) override;
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    forms::FontSpec Font() const override;
    void setFont(const forms::FontSpec &font) override;
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // The property bag of a host's design values, for setPropertyBag in its build().
    static forms::PropertyBag designBag(const TvButtonDesign &design);

    // RaiseEvent Click.
    std::function<void()> onClick;
    // PropertyChanged: the host is told each change by its property bag key.
    std::function<void(const QString &key)> onPropertyChanged;

    // For tests: what is drawn on the face, the hover timer, the image control.
    QImage faceImage() const { return pic.image(); }
    bool hoverTimerActive() const { return tmr.Enabled(); }
    bool hasFocusMark() const { return m_focusMark && m_enabled; }
    const forms::Image &image() const { return img; }
    const forms::PictureBox &face() const { return pic; }

protected:
    void build() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(forms::PropertyBag &PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag &PropBag) override;
    void UserControl_Resize() override;
    void UserControl_KeyPress(int &KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;

private:
    void Redraw();
    void drawFocusMark();
    void PropertyChanged(const QString &key);
    void pic_MouseDown();
    void pic_MouseUp();
    void pic_MouseMove();
    void pic_Click();
    void tmr_Timer();
    void tryStep(const std::function<void()> &step);

    forms::PictureBox pic{this, QStringLiteral("pic")};
    forms::Image img{this, QStringLiteral("img")};
    forms::Timer tmr{this, QStringLiteral("tmr")};
    QString m_caption;
    long m_foreColor = 0;
    bool m_enabled = true;
    int m_borderStyle = 0;
    bool m_focusMark = false;
};

} // namespace controls
