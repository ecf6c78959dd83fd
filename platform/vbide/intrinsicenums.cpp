// The names VB writes after the values of the intrinsic controls' enumerated properties
// (   Alignment       =   2  'Center), as its property browser lists them.
#include "intrinsicproperties.h"

#include <QStringList>

namespace vbide {
namespace {

struct EnumTable {
    const char *className; // nullptr: every class with the property
    const char *property;
    const char *names;     // "value=name" separated by "|"
};

constexpr const char *kAnyClass = nullptr;

constexpr const char *kMousePointers =
    "0=Default|1=Arrow|2=Cross|3=I-Beam|4=Icon|5=Size|6=Size NE SW|7=Size N S|8=Size NW SE|9=Size W E|"
    "10=Up Arrow|11=Hourglass|12=No Drop|13=Arrow and Hourglass|14=Arrow and Question|15=Size All|99=Custom";
constexpr const char *kDrawModes =
    "1=Blackness|2=Not Merge Pen|3=Mask Not Pen|4=Not Copy Pen|5=Mask Pen Not|6=Invert|7=Xor Pen|"
    "8=Not Mask Pen|9=Mask Pen|10=Not Xor Pen|11=Nop|12=Merge Not Pen|13=Copy Pen|14=Merge Pen Not|"
    "15=Merge Pen|16=Whiteness";
constexpr const char *kLineStyles = "0=Transparent|1=Solid|2=Dash|3=Dot|4=Dash-Dot|5=Dash-Dot-Dot|6=Inside Solid";
constexpr const char *kButtonStyles = "0=Standard|1=Graphical";

// Class-specific rows come before the rows for every class.
constexpr EnumTable kEnums[] = {
    {"Form", "BorderStyle", "0=None|1=Fixed Single|2=Sizable|3=Fixed Dialog|4=Fixed ToolWindow|5=Sizable ToolWindow"},
    {"Form", "LinkMode", "0=None|1=Source"},
    {"Shape", "BorderStyle", kLineStyles},
    {"Line", "BorderStyle", kLineStyles},
    {"CheckBox", "Alignment", "0=Left Justify|1=Right Justify"},
    {"OptionButton", "Alignment", "0=Left Justify|1=Right Justify"},
    {"CheckBox", "Value", "0=Unchecked|1=Checked|2=Grayed"},
    {"CommandButton", "Style", kButtonStyles},
    {"CheckBox", "Style", kButtonStyles},
    {"OptionButton", "Style", kButtonStyles},
    {"ComboBox", "Style", "0=Dropdown Combo|1=Simple Combo|2=Dropdown List"},
    {"ListBox", "Style", "0=Standard|1=Checkbox"},
    {kAnyClass, "Align", "0=None|1=Align Top|2=Align Bottom|3=Align Left|4=Align Right"},
    {kAnyClass, "Alignment", "0=Left Justify|1=Right Justify|2=Center"},
    {kAnyClass, "Appearance", "0=Flat|1=3D"},
    {kAnyClass, "BackStyle", "0=Transparent|1=Opaque"},
    {kAnyClass, "BorderStyle", "0=None|1=Fixed Single"},
    {kAnyClass, "DragMode", "0=Manual|1=Automatic"},
    {kAnyClass, "DrawMode", kDrawModes},
    {kAnyClass, "DrawStyle", "0=Solid|1=Dash|2=Dot|3=Dash-Dot|4=Dash-Dot-Dot|5=Transparent|6=Inside Solid"},
    {kAnyClass, "FillStyle", "0=Solid|1=Transparent|2=Horizontal Line|3=Vertical Line|4=Upward Diagonal|"
                             "5=Downward Diagonal|6=Cross|7=Diagonal Cross"},
    {kAnyClass, "LinkMode", "0=None|1=Automatic|2=Manual|3=Notify"},
    {kAnyClass, "MousePointer", kMousePointers},
    {kAnyClass, "MultiSelect", "0=None|1=Simple|2=Extended"},
    {kAnyClass, "NegotiatePosition", "0=None|1=Left|2=Middle|3=Right"},
    {kAnyClass, "OLEDragMode", "0=Manual|1=Automatic"},
    {kAnyClass, "OLEDropMode", "0=None|1=Manual|2=Automatic"},
    {kAnyClass, "PaletteMode", "0=Halftone|1=UseZOrder|2=Custom"},
    {kAnyClass, "ScaleMode", "0=User|1=Twip|2=Point|3=Pixel|4=Character|5=Inch|6=Millimeter|7=Centimeter"},
    {kAnyClass, "ScrollBars", "0=None|1=Horizontal|2=Vertical|3=Both"},
    {kAnyClass, "Shape", "0=Rectangle|1=Square|2=Oval|3=Circle|4=Rounded Rectangle|5=Rounded Square"},
    {kAnyClass, "StartUpPosition", "0=Manual|1=CenterOwner|2=CenterScreen|3=Windows Default"},
    {kAnyClass, "WindowState", "0=Normal|1=Minimized|2=Maximized"},
};

bool sameText(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString nameIn(const char *names, int value)
{
    const QString wanted = QString::number(value) + u'=';
    for (const QString &entry : QString::fromLatin1(names).split(u'|')) {
        if (entry.startsWith(wanted))
            return entry.mid(wanted.size());
    }
    return {};
}

} // namespace

QString enumeratedName(const QString &className, const QString &property, int value)
{
    if (intrinsicProperties(className).empty())
        return {};
    for (const EnumTable &row : kEnums) {
        if ((row.className == kAnyClass || sameText(className, row.className)) && sameText(property, row.property))
            return nameIn(row.names, value);
    }
    return {};
}

} // namespace vbide
