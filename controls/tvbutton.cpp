#include "tvbutton.h"

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/dispatch.h>
#include <runtime/variant.h>
#include <runtime/vberror.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace controls {

namespace {

constexpr long White = 0xFFFFFF;
constexpr long Black = 0;
constexpr long ButtonFace = 0x8000000F;
constexpr long ButtonShadow = 0x80000010;
constexpr int HoverPollMs = 100;

// Pictures and fonts travel in the property bag as objects.
class PictureValue : public vb::Dispatch {
public:
    explicit PictureValue(const forms::Picture &p) : picture(p) {}
    QString typeName() const override { return QStringLiteral("Picture"); }
    forms::Picture picture;
};

class FontValue : public vb::Dispatch {
public:
    explicit FontValue(const forms::FontSpec &f) : font(f) {}
    QString typeName() const override { return QStringLiteral("Font"); }
    forms::FontSpec font;
};

vb::Variant pictureToVariant(const forms::Picture &picture)
{
    if (picture.isEmpty())
        return {};
    return vb::Variant(std::shared_ptr<vb::Dispatch>(std::make_shared<PictureValue>(picture)));
}

forms::Picture pictureFromVariant(const vb::Variant &value)
{
    if (value.type() != vb::Variant::VarType::Object)
        return {};
    const auto held = std::dynamic_pointer_cast<PictureValue>(value.toObject());
    return held ? held->picture : forms::Picture();
}

vb::Variant fontToVariant(const forms::FontSpec &font)
{
    return vb::Variant(std::shared_ptr<vb::Dispatch>(std::make_shared<FontValue>(font)));
}

forms::FontSpec fontFromVariant(const vb::Variant &value, const forms::FontSpec &ambient)
{
    if (value.type() != vb::Variant::VarType::Object)
        return ambient;
    const auto held = std::dynamic_pointer_cast<FontValue>(value.toObject());
    return held ? held->font : ambient;
}

} // namespace

TvButton::TvButton(forms::ControlHost *host, const QString &name) : UserControl(host, name) {}

TvButton::~TvButton() = default;

void TvButton::build()
{
    img.setContainer(pic);
    focusOnSurface(pic);
    img.setStretch(true);
    pic.setBorderStyle(0);
    pic.setBackColor(ButtonFace);
    tmr.setInterval(HoverPollMs);
    tmr.setEnabled(false);
    pic.onPaint = [this] { Redraw(); };
    pic.onResize = [this] { Redraw(); };
    pic.onMouseDown = [this](int, int, double, double) { pic_MouseDown(); };
    pic.onMouseUp = [this](int, int, double, double) { pic_MouseUp(); };
    pic.onMouseMove = [this](int, int, double, double) { pic_MouseMove(); };
    pic.onClick = [this] { pic_Click(); };
    img.onClick = [this] { pic_Click(); };
    tmr.onTimer = [this] { tmr_Timer(); };
}

void TvButton::PropertyChanged(const QString &key)
{
    if (onPropertyChanged)
        onPropertyChanged(key);
}

void TvButton::tryStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const vb::VbError &) {
    }
}

// Lays out and paints the whole face. It clears the face first: text printed again
// over itself would grow bolder with every hover and click.
void TvButton::Redraw()
{
    pic.Cls();
    const double W = pic.ScaleWidth(), H = pic.ScaleHeight();
    const double y = std::max(0.0, (H - pic.TextHeight(QStringLiteral("A"))) / 2);
    long second = Black;
    double x = 0;
    tryStep([&] {
        if (H - 60 < 0)
            vb::raiseError(380);
        img.Move(30, 30, H - 60, H - 60);
    });
    tryStep([&] { x = img.Width() + 70; });
    if (!m_enabled) {
        tryStep([&] { img.setEnabled(false); });
        tryStep([&] { pic.Line(30, 30, W - 60, H - 60, ButtonShadow, forms::LineStyle::BoxFill); });
        second = ButtonShadow;
    }
    tryStep([&] {
        pic.setCurrentX(x);
        pic.setCurrentY(y);
        pic.setForeColor(Black);
        if (!m_caption.isEmpty())
            pic.Print(m_caption);
    });
    long first = White;
    if (m_borderStyle > 0)
        second = White;
    if (m_borderStyle > 0 && Ambient().UserMode)
        first = second = pic.BackColor();
    tryStep([&] { DrawLines(first, second); });
    if (m_focusMark && m_enabled)
        tryStep([&] { drawFocusMark(); });
}

// A dotted frame inside the edges, as a focused push button has.
void TvButton::drawFocusMark()
{
    const double W = pic.ScaleWidth(), H = pic.ScaleHeight();
    if (W < 90 || H < 90)
        return;
    const double x = pic.CurrentX(), y = pic.CurrentY();
    pic.setDrawStyle(2);
    pic.Line(30, 30, W - 45, H - 45, Black, forms::LineStyle::Box);
    pic.setDrawStyle(0);
    pic.setCurrentX(x);
    pic.setCurrentY(y);
}

void TvButton::UserControl_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ' ' && KeyAscii != '\r')
        return;
    KeyAscii = 0;
    if (m_enabled)
        raise(onClick);
}

void TvButton::UserControl_GotFocus()
{
    m_focusMark = true;
    Redraw();
}

void TvButton::UserControl_LostFocus()
{
    m_focusMark = false;
    Redraw();
}

// Left edge upwards, top edge, then right and bottom edges from the pen position.
void TvButton::DrawLines(long iCol, long iColor)
{
    pic.Line(0, pic.ScaleHeight() - 10, 0, 0, iCol);
    pic.Line(0, 0, pic.ScaleWidth() - 10, 0, iCol);
    pic.Line(pic.CurrentX(), pic.CurrentY(), pic.ScaleWidth() - 10, pic.ScaleHeight() - 10, iColor);
    pic.Line(pic.CurrentX(), pic.CurrentY(), 0, pic.ScaleHeight() - 10, iColor);
}

void TvButton::pic_MouseDown()
{
    if (!m_enabled)
        return;
    DrawLines(Black, White);
    vb::DoEvents();
}

void TvButton::pic_MouseUp()
{
    if (m_enabled)
        Redraw();
}

void TvButton::pic_Click()
{
    if (m_enabled)
        raise(onClick);
}

void TvButton::pic_MouseMove()
{
    if (!m_enabled || m_borderStyle < 1)
        return;
    tmr.setEnabled(true);
    setBorderStyle(0);
}

void TvButton::tmr_Timer()
{
    // The image belongs to the face: the pointer over it is over the face.
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    if (under && pic.ownsWidget(under))
        return;
    setBorderStyle(1);
    tmr.setEnabled(false);
    vb::DoEvents();
}

forms::Picture TvButton::Picture() const { return img.Picture(); }

void TvButton::setPicture(const forms::Picture &picture)
{
    img.setPicture(picture);
    PropertyChanged(QStringLiteral("Picture"));
}

QString TvButton::ToolTip() const { return pic.ToolTipText(); }

void TvButton::setToolTip(const QString &text)
{
    pic.setToolTipText(text);
    img.setToolTipText(text);
    PropertyChanged(QStringLiteral("ToolTip"));
}

void TvButton::setCaption(const QString &caption)
{
    m_caption = caption;
    PropertyChanged(QStringLiteral("Caption"));
    Redraw();
}

void TvButton::setForeColor(long color)
{
    m_foreColor = color;
    pic.setForeColor(color);
    PropertyChanged(QStringLiteral("ForeColor"));
}

long TvButton::BackColor() const { return pic.BackColor(); }

void TvButton::setBackColor(long color)
{
    pic.setBackColor(color);
    PropertyChanged(QStringLiteral("BackColor"));
    Redraw();
}

void TvButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setSurfaceTakesFocus(enabled); // a disabled button takes no focus
    PropertyChanged(QStringLiteral("Enabled"));
    img.setVisible(enabled);
    img.setEnabled(enabled);
    Redraw();
}

forms::FontSpec TvButton::Font() const { return pic.Font(); }

void TvButton::setFont(const forms::FontSpec &font)
{
    pic.setFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

void TvButton::setBorderStyle(int style)
{
    m_borderStyle = style;
    PropertyChanged(QStringLiteral("BorderStyle"));
    Redraw();
}

void TvButton::UserControl_InitProperties()
{
    m_foreColor = 0;
    m_enabled = true;
    m_borderStyle = 0;
    m_caption = Ambient().DisplayName;
}

void TvButton::UserControl_ReadProperties(forms::PropertyBag &PropBag)
{
    setPicture(pictureFromVariant(PropBag.ReadProperty(QStringLiteral("Picture"))));
    m_caption = vb::CStr(PropBag.ReadProperty(QStringLiteral("Caption"), QString()));
    m_foreColor = vb::CLng(PropBag.ReadProperty(QStringLiteral("ForeColor"), 0));
    pic.setBackColor(vb::CLng(PropBag.ReadProperty(QStringLiteral("BackColor"), int(ButtonFace))));
    m_enabled = vb::CBool(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    setSurfaceTakesFocus(m_enabled);
    pic.setFont(fontFromVariant(PropBag.ReadProperty(QStringLiteral("Font")), Ambient().Font));
    m_borderStyle = vb::CInt(PropBag.ReadProperty(QStringLiteral("BorderStyle"), 0));
    const QString tip = vb::CStr(PropBag.ReadProperty(QStringLiteral("ToolTip"), QString()));
    pic.setToolTipText(tip);
    img.setToolTipText(tip);
    Redraw();
}

void TvButton::UserControl_WriteProperties(forms::PropertyBag &PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Picture"), pictureToVariant(Picture()));
    PropBag.WriteProperty(QStringLiteral("Caption"), m_caption, QString());
    PropBag.WriteProperty(QStringLiteral("ForeColor"), int(m_foreColor), 0);
    PropBag.WriteProperty(QStringLiteral("BackColor"), int(BackColor()), int(ButtonFace));
    PropBag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    PropBag.WriteProperty(QStringLiteral("Font"), fontToVariant(Font()));
    PropBag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    PropBag.WriteProperty(QStringLiteral("ToolTip"), ToolTip(), QString());
}

forms::PropertyBag TvButton::designBag(const TvButtonDesign &design)
{
    forms::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Picture"), pictureToVariant(design.picture));
    bag.WriteProperty(QStringLiteral("Caption"), design.caption, QString());
    bag.WriteProperty(QStringLiteral("BorderStyle"), design.borderStyle, 0);
    bag.WriteProperty(QStringLiteral("ToolTip"), design.toolTip, QString());
    return bag;
}

void TvButton::UserControl_Resize()
{
    pic.Cls();
    pic.Move(0, 0, ScaleWidth(), ScaleHeight());
}

} // namespace controls
