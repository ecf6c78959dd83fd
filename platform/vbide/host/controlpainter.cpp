#include "controlpainter.h"

#include "../commoncontrols.h"
#include "../designer.h"
#include "../designerpicture.h"
#include "../picturerecord.h"

#include <forms/font.h>
#include <runtime/colors.h>
#include <runtime/vberror.h>

#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QPalette>

namespace vbide {
namespace {

constexpr int kBoxSize = 13; // a check box's square, an option button's circle

// What one control's drawing needs.
struct Face {
    const VBControl &control;
    QRect rect;
    const QPalette &palette;
    QColor back;
    QColor fore;
    QImage picture; // the picture the control shows, null when none
};

bool isIntrinsic(const VBControl &c)
{
    return c.ProgId().startsWith(QLatin1String("VB."), Qt::CaseInsensitive);
}

bool isClass(const VBControl &c, const char *name)
{
    return c.ClassName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The value the designer shows; Empty when it cannot be read (a text whose record is lost).
vb::Variant shownValue(const VBControl &c, const QString &name)
{
    try {
        return c.propertyValue(name);
    } catch (const std::exception &) {
        return {};
    }
}

int intProperty(const VBControl &c, const QString &name, int fallback)
{
    bool ok = false;
    const int n = shownValue(c, name).toString().toInt(&ok);
    return ok ? n : fallback;
}

// A pen as wide as the BorderWidth property asks, within reason.
QPen borderPen(const VBControl &c, const QColor &color)
{
    return QPen(color, std::clamp(intProperty(c, QStringLiteral("BorderWidth"), 1), 1, 100));
}

bool boolProperty(const VBControl &c, const QString &name)
{
    const QString text = shownValue(c, name).toString();
    return text == QLatin1String("True") || text == QLatin1String("-1") || text == QLatin1String("1");
}

forms::FontSpec fontOf(const VBControl &control)
{
    // A control without a Font block of its own shows its container's.
    for (const VBControl *c = &control; c; c = c->Container()) {
        const std::optional<PropertyBlock> block = propertyBlock(*c, QStringLiteral("Font"));
        if (!block)
            continue;
        forms::FontSpec spec;
        spec.Name = block->value(QStringLiteral("Name"));
        const double size = block->value(QStringLiteral("Size")).toDouble();
        spec.Size = std::isfinite(size) ? std::clamp(size, 1.0, 200.0) : 8.25;
        spec.Bold = block->value(QStringLiteral("Weight")).toInt() >= 600;
        spec.Italic = block->value(QStringLiteral("Italic")) == QLatin1String("True");
        spec.Underline = block->value(QStringLiteral("Underline")) == QLatin1String("True");
        spec.Strikethrough = block->value(QStringLiteral("Strikethrough")) == QLatin1String("True");
        return spec;
    }
    return {};
}

QColor colorOf(const VBControl &c, const char *name, long fallback)
{
    return vb::toQColor(colorProperty(c, QString::fromLatin1(name), fallback));
}

void drawBevel(QPainter &p, const QRect &r, const QPalette &pal, bool raised)
{
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    p.setPen(raised ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The control's name in the corner of a face that shows no text of its own.
void drawName(QPainter &p, const Face &f)
{
    p.setPen(f.palette.color(QPalette::Disabled, QPalette::Text));
    p.drawText(f.rect.adjusted(3, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, controlName(f.control));
}

void drawCaption(QPainter &p, const Face &f, const QRect &r, int align)
{
    p.setPen(f.fore);
    p.drawText(r, align | Qt::TextShowMnemonic, designText(f.control));
}

int alignmentOf(const VBControl &c)
{
    switch (intProperty(c, QStringLiteral("Alignment"), 0)) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void paintButton(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    drawBevel(p, f.rect.adjusted(0, 0, -1, -1), f.palette, true);
    const QRect inside = f.rect.adjusted(3, 2, -3, -2);
    if (f.picture.isNull()) {
        drawCaption(p, f, inside, Qt::AlignCenter | Qt::TextWordWrap);
        return;
    }
    // A graphical button: the picture in the middle, the caption along the bottom.
    const bool captioned = !designText(f.control).isEmpty();
    const int captionHeight = captioned ? p.fontMetrics().height() : 0;
    const QRect above = inside.adjusted(0, 0, 0, -captionHeight);
    QRect picture(QPoint(), f.picture.size());
    picture.moveCenter(above.center());
    p.save();
    p.setClipRect(above, Qt::IntersectClip);
    p.drawImage(picture.topLeft(), f.picture);
    p.restore();
    if (captioned)
        drawCaption(p, f, inside.adjusted(0, inside.height() - captionHeight, 0, 0), Qt::AlignCenter);
}

void paintLabel(QPainter &p, const Face &f)
{
    if (intProperty(f.control, QStringLiteral("BackStyle"), 1) != 0)
        p.fillRect(f.rect, f.back);
    if (intProperty(f.control, QStringLiteral("BorderStyle"), 0) == 1)
        drawBevel(p, f.rect.adjusted(0, 0, -1, -1), f.palette, false);
    if (designText(f.control).isEmpty())
        drawName(p, f);
    else
        drawCaption(p, f, f.rect.adjusted(1, 1, -1, -1), alignmentOf(f.control) | Qt::AlignTop | Qt::TextWordWrap);
}

void paintFrame(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    // A frame without a border shows no caption either.
    if (intProperty(f.control, QStringLiteral("BorderStyle"), 1) == 0)
        return drawName(p, f);
    const QString caption = designText(f.control);
    const QRect border = f.rect.adjusted(0, p.fontMetrics().height() / 2, -1, -1);
    p.setPen(f.palette.color(QPalette::Dark));
    p.drawRect(border);
    p.setPen(f.palette.color(QPalette::Light));
    p.drawRect(border.adjusted(1, 1, 1, 1));
    if (caption.isEmpty())
        return drawName(p, f);
    QRect text = p.fontMetrics().boundingRect(f.rect.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
    text = text.adjusted(-2, 0, 2, 0) & f.rect;
    p.fillRect(text, f.back);
    drawCaption(p, f, text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop);
}

// A check box's or option button's face: the box beside the caption, on the side its
// Alignment gives.
QRect boxBesideCaption(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    const bool right = intProperty(f.control, QStringLiteral("Alignment"), 0) == 1;
    const int top = f.rect.top() + (f.rect.height() - kBoxSize) / 2;
    const QRect box(right ? f.rect.right() - kBoxSize : f.rect.left() + 1, top, kBoxSize, kBoxSize);
    const QRect text = right ? f.rect.adjusted(1, 0, -kBoxSize - 5, 0) : f.rect.adjusted(kBoxSize + 5, 0, -1, 0);
    drawCaption(p, f, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    return box;
}

void paintCheck(QPainter &p, const Face &f)
{
    const QRect box = boxBesideCaption(p, f);
    const int value = intProperty(f.control, QStringLiteral("Value"), 0);
    p.fillRect(box, value == 2 ? f.palette.color(QPalette::Button) : f.palette.color(QPalette::Base));
    drawBevel(p, box, f.palette, false);
    if (value == 0)
        return;
    p.setPen(QPen(f.palette.color(QPalette::Text), 2));
    p.drawPolyline(QPolygon({box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
}

void paintOption(QPainter &p, const Face &f)
{
    const QRect box = boxBesideCaption(p, f);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(f.palette.color(QPalette::Dark));
    p.setBrush(f.palette.color(QPalette::Base));
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
    if (boolProperty(f.control, QStringLiteral("Value"))) {
        p.setBrush(f.palette.color(QPalette::Text));
        p.drawEllipse(box.adjusted(4, 4, -5, -5));
    }
    p.restore();
}

// A sunken white box (text, list and combo boxes).
QRect fieldBox(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    if (intProperty(f.control, QStringLiteral("BorderStyle"), 1) != 0 || isClass(f.control, "ComboBox"))
        drawBevel(p, f.rect.adjusted(0, 0, -1, -1), f.palette, false);
    return f.rect.adjusted(3, 2, -2, -2);
}

void paintTextBox(QPainter &p, const Face &f)
{
    const QRect inner = fieldBox(p, f);
    if (designText(f.control).isEmpty())
        return drawName(p, f);
    const bool multiLine = boolProperty(f.control, QStringLiteral("MultiLine"));
    p.setPen(f.fore);
    p.drawText(inner, alignmentOf(f.control) | Qt::AlignTop | (multiLine ? Qt::TextWordWrap : 0), designText(f.control));
}

void paintCombo(QPainter &p, const Face &f)
{
    const QRect inner = fieldBox(p, f);
    const int side = std::min(f.rect.height() - 4, 17);
    const QRect button(f.rect.right() - side - 1, f.rect.top() + 2, side, side);
    p.fillRect(button, f.palette.color(QPalette::Button));
    drawBevel(p, button, f.palette, true);
    p.setPen(f.palette.color(QPalette::ButtonText));
    p.setBrush(f.palette.color(QPalette::ButtonText));
    const QPoint c = button.center();
    p.drawPolygon(QPolygon({c + QPoint(-3, -1), c + QPoint(3, -1), c + QPoint(0, 2)}));
    p.setBrush(Qt::NoBrush);
    if (designText(f.control).isEmpty())
        return drawName(p, f);
    p.setPen(f.fore);
    p.drawText(inner.adjusted(0, 0, -side, 0), Qt::AlignLeft | Qt::AlignVCenter, designText(f.control));
}

void paintList(QPainter &p, const Face &f)
{
    fieldBox(p, f);
    drawName(p, f); // as the IDE shows a list box: its name as the first entry
}

void paintShape(QPainter &p, const Face &f)
{
    const VBControl &c = f.control;
    const int shape = intProperty(c, QStringLiteral("Shape"), 0);
    QRect r = f.rect.adjusted(0, 0, -1, -1);
    if (shape == 1 || shape == 3 || shape == 5) { // the square kinds keep the shorter side
        const int side = std::min(r.width(), r.height());
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QBrush brush(Qt::NoBrush);
    if (intProperty(c, QStringLiteral("FillStyle"), 1) == 0)
        brush = colorOf(c, "FillColor", 0);
    else if (intProperty(c, QStringLiteral("BackStyle"), 0) == 1)
        brush = f.back;
    p.setBrush(brush);
    const int border = intProperty(c, QStringLiteral("BorderStyle"), 1);
    p.setPen(border == 0 ? QPen(Qt::NoPen) : borderPen(c, colorOf(c, "BorderColor", vb::vbWindowText)));
    if (shape == 2 || shape == 3)
        p.drawEllipse(r);
    else if (shape == 4 || shape == 5)
        p.drawRoundedRect(r, std::min(r.width(), r.height()) / 6.0, std::min(r.width(), r.height()) / 6.0);
    else
        p.drawRect(r);
    p.restore();
}

void paintLine(QPainter &p, const Face &f)
{
    const VBControl &c = f.control;
    // The rectangle spans the line's ends; X1/Y1 give which corner it starts at.
    const bool fromLeft = c.twips(QStringLiteral("X1")) <= c.twips(QStringLiteral("X2"));
    const bool fromTop = c.twips(QStringLiteral("Y1")) <= c.twips(QStringLiteral("Y2"));
    const QRect &r = f.rect; // spans both ends: one pixel wide for a level line
    const QPoint a(fromLeft ? r.left() : r.right(), fromTop ? r.top() : r.bottom());
    const QPoint b(fromLeft ? r.right() : r.left(), fromTop ? r.bottom() : r.top());
    p.setPen(borderPen(c, colorOf(c, "BorderColor", vb::vbWindowText)));
    p.drawLine(a, b);
}

void paintImage(QPainter &p, const Face &f)
{
    if (!f.picture.isNull()) {
        // Stretch scales the picture to the control; otherwise it stands at its own size.
        if (boolProperty(f.control, QStringLiteral("Stretch")))
            p.drawImage(f.rect, f.picture);
        else
            p.drawImage(f.rect.topLeft(), f.picture);
        return;
    }
    p.setPen(QPen(f.palette.color(QPalette::Mid), 1, Qt::DashLine));
    p.drawRect(f.rect.adjusted(0, 0, -1, -1));
    drawName(p, f);
}

void paintScrollBar(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.palette.color(QPalette::Midlight));
    const bool horizontal = isClass(f.control, "HScrollBar");
    const int side = horizontal ? f.rect.height() : f.rect.width();
    const QRect first(f.rect.topLeft(), QSize(side, side));
    const QRect last = horizontal ? QRect(f.rect.right() - side + 1, f.rect.top(), side, side)
                                  : QRect(f.rect.left(), f.rect.bottom() - side + 1, side, side);
    for (const QRect &arrow : {first, last}) {
        p.fillRect(arrow, f.palette.color(QPalette::Button));
        drawBevel(p, arrow.adjusted(0, 0, -1, -1), f.palette, true);
    }
}

// Tab captions along the top: a TabStrip's Tabs block, an SSTab's TabCaption(n).
QStringList tabCaptions(const VBControl &c)
{
    QStringList captions;
    if (const std::optional<PropertyBlock> tabs = propertyBlock(c, QStringLiteral("Tabs"))) {
        for (const PropertyBlock &tab : tabs->children)
            captions << tab.value(QStringLiteral("Caption"));
        return captions;
    }
    const int count = std::min(intProperty(c, QStringLiteral("Tabs"), 0), 64);
    for (int i = 0; i < count; ++i)
        captions << c.propertyText(QStringLiteral("TabCaption(%1)").arg(i));
    return captions;
}

void paintTabs(QPainter &p, const Face &f)
{
    const QStringList captions = tabCaptions(f.control);
    p.fillRect(f.rect, f.palette.color(QPalette::Button));
    if (captions.isEmpty()) {
        drawBevel(p, f.rect.adjusted(0, 0, -1, -1), f.palette, true);
        return drawName(p, f);
    }
    const int tabHeight = p.fontMetrics().height() + 6;
    drawBevel(p, f.rect.adjusted(0, tabHeight, -1, -1), f.palette, true);
    int x = f.rect.left() + 2;
    p.setPen(f.fore);
    for (const QString &caption : captions) {
        const int width = p.fontMetrics().horizontalAdvance(QString(caption).remove(u'&')) + 14;
        const QRect tab(x, f.rect.top() + 2, width, tabHeight - 2);
        drawBevel(p, tab, f.palette, true);
        p.setPen(f.fore);
        p.drawText(tab, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
        x += width;
    }
}

// Every other control (picture boxes, user controls, other libraries' controls): its
// background and border, and its name.
void paintOther(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    const bool bordered = intProperty(f.control, QStringLiteral("BorderStyle"), 1) != 0;
    if (!f.picture.isNull())
        p.drawImage(f.rect.topLeft() + (bordered ? QPoint(2, 2) : QPoint()), f.picture);
    if (bordered)
        drawBevel(p, f.rect.adjusted(0, 0, -1, -1), f.palette, !isClass(f.control, "PictureBox"));
    if (f.picture.isNull())
        drawName(p, f);
}

// The form, user control, ... itself: its client area, its picture at the top left.
void paintSurface(QPainter &p, const Face &f)
{
    p.fillRect(f.rect, f.back);
    if (!f.picture.isNull())
        p.drawImage(f.rect.topLeft(), f.picture);
}

// A picture that cannot be read (its binary file gone since the load) is not drawn.
QImage pictureOf(const VBControl &control)
{
    QImage picture;
    vb::ignoringErrors([&] { picture = shownPicture(control); });
    return picture;
}

using PaintFunction = void (*)(QPainter &, const Face &);
struct ClassPainter {
    const char *className;
    bool intrinsicOnly;
    PaintFunction paint;
};
const ClassPainter kPainters[] = {
    {"CommandButton", true, paintButton},   {"Label", true, paintLabel},
    {"Frame", true, paintFrame},            {"CheckBox", true, paintCheck},
    {"OptionButton", true, paintOption},    {"TextBox", true, paintTextBox},
    {"ComboBox", true, paintCombo},         {"DriveListBox", true, paintCombo},
    {"ListBox", true, paintList},           {"FileListBox", true, paintList},
    {"DirListBox", true, paintList},        {"Shape", true, paintShape},
    {"Line", true, paintLine},              {"Image", true, paintImage},
    {"HScrollBar", true, paintScrollBar},   {"VScrollBar", true, paintScrollBar},
    {"TabStrip", false, paintTabs},         {"SSTab", false, paintTabs},
};

PaintFunction painterFor(const VBControl &c)
{
    for (const ClassPainter &entry : kPainters) {
        if (isClass(c, entry.className) && (!entry.intrinsicOnly || isIntrinsic(c)))
            return entry.paint;
    }
    return paintOther;
}

// Default colours by the control's own defaults: field controls are white.
long defaultBackColor(const VBControl &c)
{
    for (const char *field : {"TextBox", "ListBox", "ComboBox", "FileListBox", "DirListBox", "DriveListBox"}) {
        if (isClass(c, field))
            return vb::vbWindowBackground;
    }
    return vb::vbButtonFace;
}

} // namespace

long colorProperty(const VBControl &control, const QString &name, long fallback)
{
    QString text = shownValue(control, name).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    long value = 0;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        if (text.endsWith(u'&'))
            text.chop(1);
        value = long(text.mid(2).toULongLong(&ok, 16));
    } else {
        value = long(text.toLongLong(&ok));
    }
    return ok ? value : fallback;
}

QString designText(const VBControl &control)
{
    const char *property = isClass(control, "TextBox") || isClass(control, "ComboBox") ? "Text" : "Caption";
    if (isClass(control, "PictureBox") || isClass(control, "Image") || !isIntrinsic(control))
        return {};
    const QString text = shownValue(control, QString::fromLatin1(property)).toString();
    // A reference the designer could not follow to its text is not shown.
    return parseCompanionReference(text, TextMarks::Taken) ? QString() : text;
}

bool isMenu(const VBControl &control)
{
    return control.ClassName() == QLatin1String("Menu");
}

QString controlName(const VBControl &control)
{
    return control.Index() >= 0 ? QStringLiteral("%1(%2)").arg(control.Name()).arg(control.Index()) : control.Name();
}

bool isGraphicalControl(const VBControl &control)
{
    if (!isIntrinsic(control))
        return false;
    for (const char *graphical : {"Label", "Image", "Shape", "Line"}) {
        if (isClass(control, graphical))
            return true;
    }
    return false;
}

void paintControl(QPainter &painter, const VBControl &control, const QRect &rect, const QPalette &palette)
{
    painter.save();
    painter.setFont(forms::toQFont(fontOf(control)));
    const Face face{control, rect, palette, colorOf(control, "BackColor", defaultBackColor(control)),
                    colorOf(control, "ForeColor", vb::vbButtonText), pictureOf(control)};
    (control.Container() ? painterFor(control) : paintSurface)(painter, face);
    painter.restore();
}

} // namespace vbide
