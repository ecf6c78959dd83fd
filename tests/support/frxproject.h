#pragma once
// A project on disk whose forms keep texts in their binary files, byte for byte as VB6
// writes them (Windows-1252 with ß and ö, CR LF):
//
//   frmAbout   its .frx holds, in this order:
//     lblLicence.Caption   $"frmAbout.frx":..  a 4-byte length, 300 bytes with line breaks
//     lblTitle.Caption     $"..."              a 4-byte length, two short lines
//     lblTitle.ToolTipText $"..."              a 4-byte length, two short lines
//     txtShort.Text        "frmAbout.frx":..   a 1-byte length
//     txtLong.Text         "frmAbout.frx":..   FF and a 2-byte length, 564 bytes
//     cboKind.ItemData / List                  a 2-byte count, then the entries
//     lblLost.Caption refers past the file's end; txtCut.Text's length runs past it.
//     lblPlain: Alignment 2 'Center, ForeColor &H00000000&; lblPart(0), lblPart(1): a control array
//   frmMain    no binary file: lblInfo, txtNotes, cboOther, lblPart(0)
//   frmHelp    a binary file of its own (one text record): lblHelp, txtHelp
#include <crlftext.h>
#include <tempdir.h>

#include <QByteArray>
#include <QString>

namespace testsupport {

// The texts as the forms hold them (UTF-16; ß and ö are single 1252 bytes on disk).
inline QString frxLicence()
{
    QString text = QStringLiteral("The software and program are provided as they stand. Straße, Größe.\r\n");
    while (text.size() < 298)
        text += QStringLiteral("Line of the licence text.\r\n");
    return text.left(300);
}
inline QString frxTitle() { return QStringLiteral("Tolvan\r\nGröße 2"); }
inline QString frxTip() { return QStringLiteral("Shows the title\r\nand the size"); }
inline QString frxShortText() { return QStringLiteral("Straße 1\r\nZeile 2"); }
inline QString frxLongText()
{
    QString text;
    for (int i = 0; text.size() < 564; ++i)
        text += QStringLiteral("Notiz %1: Maße\r\n").arg(i % 10);
    return text.left(564);
}

// The fixture's texts hold Latin-1 letters only, which Windows-1252 keeps at the same bytes.
inline QByteArray frx1252(const QString &text) { return text.toLatin1(); }

// The number's `width` bytes, little-endian.
inline QByteArray frxNumber(qsizetype n, int width)
{
    QByteArray out;
    for (int i = 0; i < width; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    return out;
}

inline QByteArray frxLong(const QString &text)
{
    const QByteArray bytes = frx1252(text);
    return frxNumber(bytes.size(), 4) + bytes;
}

inline QByteArray frxShort(const QString &text)
{
    const QByteArray bytes = frx1252(text);
    if (bytes.size() < 255)
        return frxNumber(bytes.size(), 1) + bytes;
    return QByteArray(1, char(0xFF)) + frxNumber(bytes.size(), 2) + bytes;
}

inline QByteArray frxWord(int n) { return frxNumber(n, 2); }

inline QString frxOffset(qsizetype at) { return QString::number(at, 16).toUpper().rightJustified(4, u'0'); }

class FrxProject {
public:
    FrxProject()
    {
        QByteArray frx;
        const auto add = [&frx](const QByteArray &record) {
            const QString at = frxOffset(frx.size());
            frx += record;
            return at;
        };
        licence = add(frxLong(frxLicence()));
        title = add(frxLong(frxTitle()));
        tip = add(frxLong(frxTip()));
        shortText = add(frxShort(frxShortText()));
        longText = add(frxShort(frxLongText()));
        itemData = add(frxWord(2) + QByteArray("\x07\x00\x00\x00\x09\x00\x00\x00", 8));
        list = add(frxWord(2) + frxWord(3) + "One" + frxWord(3) + "Two");
        cut = add(QByteArray("\x40", 1) + "cut");
        aboutFrx = frx;
        m_dir.write("Frx.vbp", crlf("Type=Exe\nForm=frmAbout.frm\nForm=frmMain.frm\nForm=frmHelp.frm\nName=\"Frx\"\n"));
        m_dir.write("frmAbout.frm", about());
        m_dir.write("frmAbout.frx", aboutFrx);
        m_dir.write("frmMain.frm", crlf(kMain));
        helpFrx = frxLong(QStringLiteral("Help\r\ntext"));
        m_dir.write("frmHelp.frm", crlf(kHelp));
        m_dir.write("frmHelp.frx", helpFrx);
    }

    const TempDir &dir() const { return m_dir; }
    QString vbp() const { return m_dir.file(QStringLiteral("Frx.vbp")); }

    // Offsets of the records in frmAbout.frx, as the form writes them.
    QString licence, title, tip, shortText, longText, itemData, list, cut;
    QByteArray aboutFrx, helpFrx;

private:
    QByteArray about() const
    {
        QString text = QString::fromLatin1(kAbout);
        text.replace(QLatin1String("@LICENCE"), licence).replace(QLatin1String("@TITLE"), title);
        text.replace(QLatin1String("@TIP"), tip).replace(QLatin1String("@SHORT"), shortText);
        text.replace(QLatin1String("@LONG"), longText).replace(QLatin1String("@ITEMDATA"), itemData);
        text.replace(QLatin1String("@LIST"), list).replace(QLatin1String("@CUT"), cut);
        return crlf(text.toLatin1().constData());
    }

    static constexpr const char *kAbout = R"(VERSION 5.00
Begin VB.Form frmAbout 
   Caption         =   "About"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6000
   Begin VB.Label lblLicence 
      Caption         =   $"frmAbout.frx":@LICENCE
      Height          =   1455
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   5655
   End
   Begin VB.Label lblTitle 
      Caption         =   $"frmAbout.frx":@TITLE
      Height          =   495
      Left            =   120
      TabIndex        =   1
      ToolTipText     =   $"frmAbout.frx":@TIP
      Top             =   1680
      Width           =   2535
   End
   Begin VB.TextBox txtShort 
      Height          =   495
      Left            =   2760
      MultiLine       =   -1  'True
      TabIndex        =   2
      Text            =   "frmAbout.frx":@SHORT
      Top             =   1680
      Width           =   3015
   End
   Begin VB.TextBox txtLong 
      Height          =   735
      Left            =   120
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   3
      Text            =   "frmAbout.frx":@LONG
      Top             =   2280
      Width           =   2535
   End
   Begin VB.ComboBox cboKind 
      Height          =   315
      ItemData        =   "frmAbout.frx":@ITEMDATA
      Left            =   2760
      List            =   "frmAbout.frx":@LIST
      Sorted          =   -1  'True
      TabIndex        =   4
      Top             =   2280
      Width           =   1455
   End
   Begin VB.Label lblLost 
      Caption         =   $"frmAbout.frx":7FFF
      Height          =   255
      Left            =   4320
      TabIndex        =   5
      Top             =   2280
      Width           =   1455
   End
   Begin VB.TextBox txtCut 
      Height          =   315
      Left            =   4320
      TabIndex        =   6
      Text            =   "frmAbout.frx":@CUT
      Top             =   2640
      Width           =   1455
   End
   Begin VB.Label lblPlain 
      Alignment       =   2  'Center
      Caption         =   "Plain"
      ForeColor       =   &H00000000&
      Height          =   255
      Left            =   120
      TabIndex        =   7
      Top             =   3120
      Width           =   1215
   End
   Begin VB.Label lblPart 
      Caption         =   "Part 0"
      Height          =   255
      Index           =   0
      Left            =   1440
      TabIndex        =   8
      Top             =   3120
      Width           =   975
   End
   Begin VB.Label lblPart 
      Caption         =   "Part 1"
      Height          =   255
      Index           =   1
      Left            =   2520
      TabIndex        =   9
      Top             =   3120
      Width           =   975
   End
End
Attribute VB_Name = "frmAbout"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)";

    static constexpr const char *kMain = R"(VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Main"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6000
   Begin VB.Label lblInfo 
      Caption         =   "Info"
      Height          =   495
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   2535
   End
   Begin VB.TextBox txtNotes 
      Height          =   495
      Left            =   2760
      TabIndex        =   1
      Text            =   "Notes"
      Top             =   120
      Width           =   3015
   End
   Begin VB.ComboBox cboOther 
      Height          =   315
      Left            =   120
      TabIndex        =   2
      Top             =   720
      Width           =   1455
   End
   Begin VB.Label lblPart 
      Caption         =   "Main part"
      Height          =   255
      Index           =   0
      Left            =   1680
      TabIndex        =   3
      Top             =   720
      Width           =   975
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)";

    static constexpr const char *kHelp = R"(VERSION 5.00
Begin VB.Form frmHelp 
   Caption         =   "Help"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6000
   Begin VB.Label lblHelp 
      Caption         =   $"frmHelp.frx":0000
      Height          =   495
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   2535
   End
   Begin VB.TextBox txtHelp 
      Height          =   495
      Left            =   2760
      TabIndex        =   1
      Text            =   "Help"
      Top             =   120
      Width           =   3015
   End
End
Attribute VB_Name = "frmHelp"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)";

    TempDir m_dir;
};

} // namespace testsupport
