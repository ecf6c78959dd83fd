#include "intrinsicproperties.h"

#include <QHash>
#include <QStringList>
#include <runtime/strings.h>

namespace vbide {
namespace {

// "Name=default" separated by "|"; T and F stand for the file's True and False.
constexpr const char *kPlaced = "DragIcon=|DragMode=0|Enabled=T|Height=0|HelpContextID=0|Left=0|MouseIcon=|"
                                "MousePointer=0|OLEDropMode=0|Tag=\"\"|ToolTipText=\"\"|Top=0|Visible=T|"
                                "WhatsThisHelpID=0|Width=0";
constexpr const char *kFocusable = "CausesValidation=T|RightToLeft=F|TabIndex=0|TabStop=T";
constexpr const char *kData = "DataField=\"\"|DataFormat=|DataMember=\"\"|DataSource=\"\"";
constexpr const char *kLink = "LinkItem=\"\"|LinkMode=0|LinkTimeout=50|LinkTopic=\"\"";

struct ClassTable {
    const char *className;
    const char *own;
    bool placed, focusable, data, link, font;
};

constexpr ClassTable kClasses[] = {
    {"Form", "Appearance=1|AutoRedraw=F|BackColor=&H8000000F&|BorderStyle=2|Caption=\"\"|ClipControls=T|"
             "ControlBox=T|DrawMode=13|DrawStyle=0|DrawWidth=1|Enabled=T|FillColor=&H00000000&|FillStyle=1|"
             "FontTransparent=T|ForeColor=&H80000012&|HasDC=T|Height=3600|HelpContextID=0|Icon=|KeyPreview=F|"
             "Left=0|LinkMode=0|LinkTopic=\"\"|MaxButton=T|MDIChild=F|MinButton=T|MouseIcon=|MousePointer=0|"
             "Moveable=T|NegotiateMenus=T|OLEDropMode=0|Palette=|PaletteMode=0|Picture=|RightToLeft=F|"
             "ScaleHeight=3195|ScaleLeft=0|ScaleMode=1|ScaleTop=0|ScaleWidth=4680|ShowInTaskbar=T|"
             "StartUpPosition=3|Tag=\"\"|Top=0|Visible=T|WhatsThisButton=F|WhatsThisHelp=F|Width=4800|WindowState=0",
     false, false, false, false, true},
    {"CommandButton", "Appearance=1|BackColor=&H8000000F&|Cancel=F|Caption=\"\"|Default=F|DisabledPicture=|"
                      "DownPicture=|MaskColor=&H00C0C0C0&|Picture=|Style=0|UseMaskColor=F",
     true, true, false, false, true},
    {"TextBox", "Alignment=0|Appearance=1|BackColor=&H80000005&|BorderStyle=1|ForeColor=&H80000008&|"
                "HideSelection=T|IMEMode=0|Locked=F|MaxLength=0|MultiLine=F|OLEDragMode=0|PasswordChar=\"\"|"
                "ScrollBars=0|Text=\"\"",
     true, true, true, true, true},
    {"Label", "Alignment=0|Appearance=1|AutoSize=F|BackColor=&H8000000F&|BackStyle=1|BorderStyle=0|Caption=\"\"|"
              "ForeColor=&H80000012&|RightToLeft=F|TabIndex=0|UseMnemonic=T|WordWrap=F",
     true, false, true, true, true},
    {"CheckBox", "Alignment=0|Appearance=1|BackColor=&H8000000F&|Caption=\"\"|DisabledPicture=|DownPicture=|"
                 "ForeColor=&H80000012&|MaskColor=&H00C0C0C0&|Picture=|Style=0|UseMaskColor=F|Value=0",
     true, true, true, false, true},
    {"OptionButton", "Alignment=0|Appearance=1|BackColor=&H8000000F&|Caption=\"\"|DisabledPicture=|DownPicture=|"
                     "ForeColor=&H80000012&|MaskColor=&H00C0C0C0&|Picture=|Style=0|UseMaskColor=F|Value=F",
     true, true, false, false, true},
    {"Frame", "Appearance=1|BackColor=&H8000000F&|BorderStyle=1|Caption=\"\"|ClipControls=T|"
              "ForeColor=&H80000012&|RightToLeft=F|TabIndex=0",
     true, false, false, false, true},
    {"ListBox", "Appearance=1|BackColor=&H80000005&|Columns=0|ForeColor=&H80000008&|IntegralHeight=T|ItemData=|"
                "List=|MultiSelect=0|OLEDragMode=0|Sorted=F|Style=0",
     true, true, true, false, true},
    {"ComboBox", "Appearance=1|BackColor=&H80000005&|ForeColor=&H80000008&|IntegralHeight=T|ItemData=|List=|"
                 "Locked=F|OLEDragMode=0|Sorted=F|Style=0|Text=\"\"",
     true, true, true, false, true},
    {"PictureBox", "Align=0|Appearance=1|AutoRedraw=F|AutoSize=F|BackColor=&H8000000F&|BorderStyle=1|"
                   "ClipControls=T|DrawMode=13|DrawStyle=0|DrawWidth=1|FillColor=&H00000000&|FillStyle=1|"
                   "FontTransparent=T|ForeColor=&H80000012&|HasDC=T|Negotiate=F|OLEDragMode=0|Picture=|"
                   "ScaleHeight=0|ScaleLeft=0|ScaleMode=1|ScaleTop=0|ScaleWidth=0",
     true, true, true, true, true},
    {"Image", "Appearance=1|BorderStyle=0|OLEDragMode=0|Picture=|Stretch=F", true, false, true, false, false},
    {"Timer", "Enabled=T|Interval=0|Left=0|Tag=\"\"|Top=0", false, false, false, false, false},
    {"HScrollBar", "LargeChange=1|Max=32767|Min=0|SmallChange=1|Value=0", true, true, false, false, false},
    {"VScrollBar", "LargeChange=1|Max=32767|Min=0|SmallChange=1|Value=0", true, true, false, false, false},
    {"Shape", "BackColor=&H80000005&|BackStyle=0|BorderColor=&H80000008&|BorderStyle=1|BorderWidth=1|"
              "DrawMode=13|FillColor=&H00000000&|FillStyle=1|Height=0|Left=0|Shape=0|Tag=\"\"|Top=0|Visible=T|Width=0",
     false, false, false, false, false},
    {"Line", "BorderColor=&H80000008&|BorderStyle=1|BorderWidth=1|DrawMode=13|Tag=\"\"|Visible=T|X1=0|X2=0|Y1=0|Y2=0",
     false, false, false, false, false},
    {"Menu", "Caption=\"\"|Checked=F|Enabled=T|HelpContextID=0|NegotiatePosition=0|Shortcut=|Tag=\"\"|Visible=T|"
             "WindowList=F",
     false, false, false, false, false},
    {"DriveListBox", "Appearance=1|BackColor=&H80000005&|ForeColor=&H80000008&|OLEDropMode=0", true, true, false, false, true},
    {"DirListBox", "Appearance=1|BackColor=&H80000005&|ForeColor=&H80000008&|OLEDragMode=0", true, true, false, false, true},
    {"FileListBox", "Appearance=1|Archive=T|BackColor=&H80000005&|ForeColor=&H80000008&|Hidden=F|MultiSelect=0|"
                    "Normal=T|OLEDragMode=0|Pattern=\"*.*\"|ReadOnly=T|System=F",
     true, true, false, false, true},
};

QString fileSyntax(const QString &value)
{
    if (value == QLatin1String("T"))
        return QStringLiteral("-1  'True");
    if (value == QLatin1String("F"))
        return QStringLiteral("0   'False");
    return value;
}

void addAll(PropertyDefaults &out, const char *table)
{
    for (const QString &entry : QString::fromLatin1(table).split(u'|')) {
        const qsizetype eq = entry.indexOf(u'=');
        out.emplace_back(entry.left(eq), fileSyntax(entry.mid(eq + 1)));
    }
}

} // namespace

namespace {

PropertyDefaults makeIntrinsicProperties(const QString &className)
{
    PropertyDefaults out;
    for (const ClassTable &c : kClasses) {
        if (className.compare(QLatin1String(c.className), Qt::CaseInsensitive) != 0)
            continue;
        addAll(out, c.own);
        if (c.placed)
            addAll(out, kPlaced);
        if (c.focusable)
            addAll(out, kFocusable);
        if (c.data)
            addAll(out, kData);
        if (c.link)
            addAll(out, kLink);
        if (c.font)
            out.emplace_back(QStringLiteral("Font"), QString());
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        // A name given by two groups keeps its first entry.
        out.erase(std::unique(out.begin(), out.end(),
                              [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) == 0; }),
                  out.end());
        break;
    }
    return out;
}

} // namespace

const PropertyDefaults &intrinsicProperties(const QString &className)
{
    static QHash<QString, PropertyDefaults> made;
    const QString key = vb::UCase(className);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, makeIntrinsicProperties(className));
    return *it;
}

} // namespace vbide
