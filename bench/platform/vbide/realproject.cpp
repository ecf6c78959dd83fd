#include "realproject.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace benchproject {
namespace {

using Bytes = QByteArray;

Bytes num(qint64 n)
{
    return Bytes::number(n);
}

// Deterministic choices, so that every run writes the same project.
class Dice {
public:
    int below(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % uint64_t(n));
    }
    int between(int low, int high) { return low + below(high - low + 1); }
    template <size_t N>
    const char *pick(const char *const (&items)[N]) { return items[below(int(N))]; }

private:
    uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

const char *const kWords[] = {"Customer", "Invoice", "Amount", "Total", "Name", "Address", "Order",
                              "Item", "Price", "Count", "Status", "Record", "Field", "Report", "Cache"};
const char *const kComments[] = {
    "' Keep the caller's selection when the list is rebuilt",
    "' TODO: the caf\xe9 locale uses \x93smart\x94 quotes here",
    "'--------------------------------------------------------------",
    "' Nothing to do when the record is already saved",
    "    ' Totals are in pence (\xa3), never in pounds",
    "Rem Old style comment kept from the first version",
};

// The lines of code of one component, appended to out until it holds about `lines` lines.
class CodeWriter {
public:
    CodeWriter(Dice &dice, Bytes &out) : m_dice(dice), m_out(out) {}

    void line(const Bytes &text)
    {
        m_out += text;
        m_out += "\r\n";
        ++m_lines;
    }
    int lines() const { return m_lines; }

    void declarations(bool module)
    {
        line("Option Explicit");
        line("");
        line(Bytes(kComments[2]));
        line("' " + Bytes(m_dice.pick(kWords)) + " handling");
        line(Bytes(kComments[2]));
        if (module) {
            line("Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
            line("Public Const APP_TITLE As String = \"Real \"\"Quoted\"\" Title\"");
            line("Public Type " + Bytes(m_dice.pick(kWords)) + "Info");
            line("    Name As String * 40");
            line("    Amount As Currency");
            line("End Type");
        }
        for (int i = m_dice.between(2, 8); i > 0; --i)
            line("Private m_" + Bytes(m_dice.pick(kWords)) + num(i) + " As " + (i % 2 ? "Long" : "String"));
        line("");
    }

    void procedure(int index, int size, bool withAttribute)
    {
        const Bytes name = Bytes(m_dice.pick(kWords)) + num(index);
        if (m_dice.below(3) == 0)
            line(Bytes(m_dice.pick(kComments)));
        Bytes kind = "Sub";
        switch (m_dice.below(4)) {
        case 0:
            kind = "Function";
            line("Public Function Get" + name + "(ByVal Key As String, _");
            line("                     Optional ByVal Fallback As Long = -1) As Long");
            break;
        case 1:
            kind = "Property";
            line("Public Property Get " + name + "() As String");
            if (withAttribute)
                line("Attribute " + name + ".VB_Description = \"The " + name + " of the record\"");
            break;
        default:
            line("Private Sub Do" + name + "(ByRef Target As Collection)");
        }
        body(size, kind);
        line("End " + kind);
        line("");
    }

private:
    void body(int size, const Bytes &kind)
    {
        const int start = m_lines;
        line("    Dim i As Long, s As String");
        line("    On Error GoTo Failed");
        while (m_lines - start < size - 3) {
            switch (m_dice.below(8)) {
            case 0:
                line(Bytes(kComments[m_dice.below(2)]).prepend("    "));
                break;
            case 1:
                line("    s = \"The " + Bytes(m_dice.pick(kWords)) + " \"\"\" & s & \"\"\" is not valid\" & vbCrLf");
                break;
            case 2:
                line("    For i = 1 To m_Count" + num(m_dice.below(9)));
                line("        If Len(s) > i Then s = s & Mid$(s, i, 1)");
                line("    Next i");
                break;
            case 3:
                line("    Select Case " + Bytes(m_dice.pick(kWords)));
                line("    Case 1, 2: s = \"low\"");
                line("    Case Else");
                line("        s = \"high\"   ' trailing blanks follow   ");
                line("    End Select");
                break;
            case 4:
                line("    MsgBox \"Cannot save \" & s & \": \" & Err.Description, _");
                line("           vbExclamation, App.Title");
                break;
            case 5:
                line("");
                break;
            default:
                line("    m_" + Bytes(m_dice.pick(kWords)) + " = m_" + Bytes(m_dice.pick(kWords)) + " + " + num(m_dice.below(100)));
            }
        }
        line("    Exit " + kind);
        line("Failed:");
    }

    Dice &m_dice;
    Bytes &m_out;
    int m_lines = 0;
};

void fillCode(Dice &dice, Bytes &out, int lines, bool module, bool attributes)
{
    CodeWriter code(dice, out);
    code.declarations(module);
    for (int p = 1; code.lines() < lines; ++p) {
        const int kind = dice.below(10);
        const int size = kind < 5 ? dice.between(4, 10) : kind < 9 ? dice.between(12, 45) : dice.between(60, 200);
        code.procedure(p, std::min(size, std::max(4, lines - code.lines())), attributes);
    }
}

Bytes fontBlock(const Bytes &indent)
{
    return indent + "BeginProperty Font \r\n" + indent + "   Name            =   \"MS Sans Serif\"\r\n"
           + indent + "   Size            =   8.25\r\n" + indent + "   Charset         =   0\r\n"
           + indent + "   Weight          =   700\r\n" + indent + "   Underline       =   0   'False\r\n"
           + indent + "   Italic          =   0   'False\r\n" + indent + "   Strikethrough   =   0   'False\r\n"
           + indent + "EndProperty\r\n";
}

// The companion's bytes: an icon-sized blob, then list items.
struct Companion {
    Bytes bytes;
    Bytes reference(const Bytes &file, qint64 at) const
    {
        return "\"" + file + "\":" + Bytes::number(at, 16).toUpper().rightJustified(4, '0');
    }
};

void controls(Dice &dice, Bytes &out, const Bytes &indent, int depth, int &tab, Companion &frx, const Bytes &frxName)
{
    const int count = depth == 0 ? dice.between(4, 10) : dice.between(2, 4);
    for (int c = 0; c < count; ++c) {
        const Bytes name = Bytes(dice.pick(kWords)) + num(tab);
        const int kind = dice.below(depth == 0 ? 6 : 5);
        const char *const classes[] = {"VB.TextBox", "VB.Label", "VB.CommandButton", "VB.ComboBox", "VB.OptionButton", "VB.Frame"};
        out += indent + "Begin " + classes[kind] + " " + (kind == 0 ? "txt" : kind == 5 ? "fra" : "ctl") + name + " \r\n";
        const Bytes in = indent + "   ";
        if (kind != 0 && kind != 3)
            out += in + "Caption         =   \"&" + name + " caf\xe9\"\r\n";
        out += in + "Height          =   " + num(dice.between(255, 2000)) + "\r\n";
        if (kind == 4)
            out += in + "Index           =   " + num(c % 3) + "\r\n";
        if (kind == 3) {
            out += in + "List            =   " + frx.reference(frxName, frx.bytes.size()) + "\r\n";
            frx.bytes += Bytes("\x02\x00\x05\x00" "First\x06\x00" "Second", 17);
        }
        out += in + "Left            =   " + num(dice.between(0, 6000)) + "\r\n";
        out += in + "TabIndex        =   " + num(tab++) + "\r\n";
        if (kind == 0)
            out += in + "Text            =   \"" + name + "\"\r\n";
        out += in + "Top             =   " + num(dice.between(0, 6000)) + "\r\n";
        out += in + "Width           =   " + num(dice.between(255, 6000)) + "\r\n";
        if (dice.below(8) == 0)
            out += fontBlock(in);
        if (kind == 5)
            controls(dice, out, in, depth + 1, tab, frx, frxName);
        out += indent + "End\r\n";
    }
}

void menus(Dice &dice, Bytes &out)
{
    const int count = dice.between(0, 3);
    for (int m = 0; m < count; ++m) {
        const Bytes name = Bytes(dice.pick(kWords));
        out += "   Begin VB.Menu mnu" + name + " \r\n      Caption         =   \"&" + name + "\"\r\n";
        const int items = dice.between(2, 6);
        for (int i = 0; i < items; ++i) {
            out += "      Begin VB.Menu mnu" + name + num(i) + " \r\n         Caption         =   \"" + name + " "
                   + num(i) + "...\"\r\n";
            if (i == 1)
                out += "         Shortcut        =   ^O\r\n";
            out += "      End\r\n";
        }
        out += "   End\r\n";
    }
}

Bytes attributes(const Bytes &name, bool creatable)
{
    return "Attribute VB_Name = \"" + name + "\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
           "Attribute VB_Creatable = " + (creatable ? "True" : "False") + "\r\nAttribute VB_PredeclaredId = "
           + (creatable ? "False" : "True") + "\r\nAttribute VB_Exposed = False\r\n";
}

struct Designed {
    Bytes source;
    Bytes companion;
};

// A form or user control: header, designer block, attributes and code.
Designed designed(Dice &dice, const Bytes &name, const Bytes &frxName, bool userControl, int lines)
{
    Companion frx{Bytes(dice.between(200, 3000), '\x11')};
    Bytes out = "VERSION 5.00\r\n";
    if (!userControl && dice.below(3) == 0)
        out += "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n";
    out += Bytes("Begin ") + (userControl ? "VB.UserControl " : "VB.Form ") + name + " \r\n";
    out += "   BorderStyle     =   3  'Fixed Dialog\r\n   Caption         =   \"" + name + " \x96 settings\"\r\n"
           "   ClientHeight    =   " + num(dice.between(2000, 9000)) + "\r\n   ClientLeft      =   45\r\n"
           "   ClientTop       =   330\r\n   ClientWidth     =   " + num(dice.between(3000, 12000)) + "\r\n";
    out += fontBlock("   ");
    out += "   Icon            =   " + frx.reference(frxName, 0) + "\r\n   LinkTopic       =   \"Form1\"\r\n"
           "   ScaleHeight     =   5415\r\n   ScaleWidth      =   7335\r\n";
    int tab = 0;
    controls(dice, out, "   ", 0, tab, frx, frxName);
    if (!userControl)
        menus(dice, out);
    out += "End\r\n" + attributes(name, userControl);
    const int header = int(out.count('\n'));
    fillCode(dice, out, std::max(20, lines - header), false, false);
    return {out, frx.bytes};
}

Bytes classText(Dice &dice, const Bytes &name, int lines)
{
    Bytes out = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n  Persistable = 0  'NotPersistable\r\n"
                "  DataBindingBehavior = 0  'vbNone\r\n  DataSourceBehavior  = 0  'vbNone\r\n"
                "  MTSTransactionMode  = 0  'NotAnMTSObject\r\nEND\r\n" + attributes(name, true);
    fillCode(dice, out, lines - 14, false, true);
    return out;
}

Bytes moduleText(Dice &dice, const Bytes &name, int lines)
{
    Bytes out = "Attribute VB_Name = \"" + name + "\"\r\n";
    fillCode(dice, out, lines - 1, true, false);
    return out;
}

class ProjectWriter {
public:
    explicit ProjectWriter(const QString &folder) : m_folder(folder)
    {
        m_vbp = "Type=Exe\r\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\stdole2.tlb#OLE Automation\r\n";
    }

    void add(const char *key, const Bytes &name, const Bytes &file, const Bytes &bytes, bool named)
    {
        write(file, bytes, true);
        m_vbp += Bytes(key) + "=" + (named ? name + "; " : Bytes()) + file + "\r\n";
    }
    void write(const Bytes &file, const Bytes &bytes, bool text)
    {
        QFile f(QDir(m_folder).filePath(QString::fromLatin1(file)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        m_written.files << f.fileName();
        m_written.bytes += bytes.size();
        if (text) {
            m_written.textBytes += bytes.size();
            m_written.lines += int(bytes.count('\n'));
        }
    }
    Written finish()
    {
        m_vbp += "Startup=\"Sub Main\"\r\nHelpFile=\"\"\r\nTitle=\"Real\"\r\nName=\"Real\"\r\nMajorVer=1\r\n"
                 "CompatibleMode=\"0\"\r\n\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n";
        write("Real.vbp", m_vbp, true);
        m_written.files.move(m_written.files.size() - 1, 0);
        m_written.projectFile = m_written.files.front();
        return m_written;
    }

private:
    QString m_folder;
    Bytes m_vbp;
    Written m_written;
};

} // namespace

Written writeRealProject(const QString &folder, const Shape &shape)
{
    Dice dice;
    ProjectWriter project(folder);
    const int forms = std::max(1, int(shape.files * shape.formShare));
    const int average = shape.lines / shape.files;
    for (int i = 1; i <= shape.files; ++i) {
        const int lines = dice.between(average / 3, average * 5 / 3);
        const Bytes n = num(i);
        if (i == 1) {
            const Designed uc = designed(dice, "ucPanel", "ucPanel.ctx", true, lines);
            project.write("ucPanel.ctx", uc.companion, false);
            project.add("UserControl", "ucPanel", "ucPanel.ctl", uc.source, false);
        } else if (i <= forms) {
            const Designed form = designed(dice, "frm" + n, "frm" + n + ".frx", false, lines);
            project.write("frm" + n + ".frx", form.companion, false);
            project.add("Form", "frm" + n, "frm" + n + ".frm", form.source, false);
        } else if (i % 2) {
            project.add("Class", "cls" + n, "cls" + n + ".cls", classText(dice, "cls" + n, lines), true);
        } else {
            project.add("Module", "mod" + n, "mod" + n + ".bas", moduleText(dice, "mod" + n, lines), true);
        }
    }
    return project.finish();
}

// A small dialog: a label, a text box and a button, a few lines of code.
Designed smallForm(const Bytes &name, const Bytes &frxName)
{
    Bytes out = "VERSION 5.00\r\nBegin VB.Form " + name + " \r\n   Caption         =   \"" + name + "\"\r\n"
                "   ClientHeight    =   3195\r\n   ClientWidth     =   4680\r\n   Icon            =   \""
                + frxName + "\":0000\r\n";
    for (const char *control : {"VB.Label lblName", "VB.TextBox txtName", "VB.CommandButton cmdOK"})
        out += Bytes("   Begin ") + control + " \r\n      Height          =   375\r\n      Left            =   120\r\n"
               "      Width           =   1215\r\n   End\r\n";
    out += "End\r\n" + attributes(name, false);
    out += "Option Explicit\r\n\r\nPrivate Sub cmdOK_Click()\r\n    ' Closes the dialog\r\n"
           "    Unload Me\r\nEnd Sub\r\n";
    return {out, Bytes(766, '\x11')};
}

Written writeManyForms(const QString &folder, int count)
{
    ProjectWriter project(folder);
    for (int i = 1; i <= count; ++i) {
        const Bytes n = num(i);
        const Designed form = smallForm("frm" + n, "frm" + n + ".frx");
        project.write("frm" + n + ".frx", form.companion, false);
        project.add("Form", "frm" + n, "frm" + n + ".frm", form.source, false);
    }
    return project.finish();
}

} // namespace benchproject
