// Frames, pictures, separator lines and shapes: placed, never registered.
#include "dialogpage.h"

#include "formattributes.h"

#include <forms/picture.h>
#include <runtime/colors.h>
#include <runtime/vberror.h>

#include <exception>

namespace workshop {

namespace {

// Colour of the upper line of the separator.
constexpr long Grey = 0x808080;

// HEIGHT= and LEN= (else WIDTH=) in twips, when numeric.
void sizeInTwips(forms::Control &control, const PageBuilder &b, const ControlLine &c)
{
    // Only numeric values resize; otherwise the control keeps the 600 x 300 given by Move. LEN=
    // takes precedence over WIDTH=.
    if (const QString h = b.param(c.text, QStringLiteral("HEIGHT=")); isNumber(h))
        control.setHeight(numberOf(h));
    QString w = c.len;
    if (w.isEmpty())
        w = b.param(c.text, QStringLiteral("WIDTH="));
    if (isNumber(w))
        control.setWidth(numberOf(w));
}

} // namespace

void PageBuilder::buildFrameOrImage(const ControlLine &c, bool image)
{
    forms::Control *control = nullptr;
    if (image) {
        // Images ignore NAME= and get a generated name, and the name counter is bumped twice for
        // them (again below).
        control = &addControl(QStringLiteral("VB.Image"), autoName(QStringLiteral("Lbl")));
        ++m_page.nameCounter;
    } else {
        control = &addControl(QStringLiteral("VB.Frame"), c.name);
    }
    // After a control with its caption above, 240 twips are added so this one clears it.
    if (m_page.captionAbove)
        m_page.y += 240;
    ++m_page.nameCounter;
    m_page.rowTop = m_page.y;
    m_page.captionAbove = false;
    control->Move(m_page.x, m_page.y, 600, 300);
    if (auto *picture = dynamic_cast<forms::Image *>(control)) {
        picture->setStretch(true);
        // The border is set only when BORDERSTYLE= is exactly "1".
        if (param(c.text, QStringLiteral("BORDERSTYLE=")) == QLatin1String("1"))
            picture->setBorderStyle(1);
        if (const QString path = picturePath ? picturePath(c.text) : QString(); !path.isEmpty()) {
            try {
                picture->setPicture(forms::LoadPicture(path));
            } catch (const std::exception &) {
                // the image stays empty
            }
        }
    } else {
        auto &frame = static_cast<forms::Frame &>(*control);
        frame.setCaption({});
        if (!c.caption.isEmpty())
            frame.setCaption(c.caption);
    }
    intoPage(*control);
    // Colours and bold apply only to frames; an image keeps none of them.
    if (!image) {
        if (c.foreColor)
            control->setForeColor(*c.foreColor);
        if (c.backColor)
            control->setBackColor(*c.backColor);
        if (c.bold)
            control->setFontBold(true);
    }
    sizeInTwips(*control, *this, c);
    countWidth(*control);
    control->setVisible(true);
    // E.g. HEIGHT=900 moves the point down 1000; x is left where it was.
    m_page.y += control->Height() + 100;
}

// An etched separator: a grey line with a white one 15 twips below it.
void PageBuilder::buildLine(const ControlLine &)
{
    // Both lines run from x 10 to 10 twips short of the dialog's right edge, whatever the current
    // x.
    const double right = m_dlg.Width() - 10;
    const struct {
        double offset;
        long color;
    } lines[] = {{0, Grey}, {15, vb::QBColor(15)}};
    m_page.rowTop = m_page.y;
    for (const auto &l : lines) {
        // Each of the two lines is a separate control with its own generated name.
        auto &line = static_cast<forms::Line &>(addControl(QStringLiteral("VB.Line"), autoName(QStringLiteral("Lbl"))));
        ++m_page.nameCounter;
        intoPage(line);
        line.setX1(10);
        line.setY1(m_page.y + l.offset);
        line.setX2(right);
        line.setY2(m_page.y + l.offset);
        line.setBorderStyle(6);
        line.setBorderColor(l.color);
        line.setVisible(true);
    }
    // The separator takes 200 twips of height; x is not reset.
    m_page.y += 200;
}

void PageBuilder::buildShape(const ControlLine &c)
{
    // A NAME= of fewer than two characters gets a generated name.
    const QString name = c.name.size() < 2 ? autoName(QStringLiteral("Shp")) : c.name;
    auto &shape = static_cast<forms::Shape &>(addControl(QStringLiteral("VB.Shape"), name));
    if (m_page.captionAbove)
        m_page.y += 240;
    ++m_page.nameCounter;
    m_page.rowTop = m_page.y;
    m_page.captionAbove = false;
    shape.Move(m_page.x, m_page.y, 600, 300);
    shape.setFillStyle(0);
    intoPage(shape);
    if (c.foreColor)
        shape.setFillColor(*c.foreColor);
    // BACKCOLOR= is applied after FORECOLOR=, so it wins as the fill colour.
    if (c.backColor)
        shape.setFillColor(*c.backColor);
    // A bold shape is drawn with a 2-pixel border.
    if (c.bold)
        shape.setBorderWidth(2);
    sizeInTwips(shape, *this, c);
    if (const QString number = param(c.text, QStringLiteral("SHAPE=")); isNumber(number)) {
        const long value = wholeNumberOf(number);
        // The error leaves the shape without its width counted and the point unmoved.
        if (value < 0 || value > 5)
            vb::raiseError(380); // "Invalid property value": the shape stays hidden
        shape.setShape(int(value));
    }
    countWidth(shape);
    shape.setVisible(true);
    m_page.y += shape.Height() + 100;
}

} // namespace workshop
