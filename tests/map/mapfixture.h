#pragma once
// Fixture projects for the map's tests, written to a temporary folder and
// loaded through the IDE stand-in.
//
// "Shop": Form1 (a form with two UC1 controls), Form10, Class1, Module1,
// UC1 (a user control) and a related document, with known calls:
// recursion (Helper), callers in the same form, uses through a variable, a
// With block, a standard-module global and a user control.
#include <map/treeline.h>
#include <tempdir.h>

#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <qtprinters.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace maptest {

// Tree lines as the view's List gives them: without the locator markers.
inline QStringList listed(const map::TreeLines &lines)
{
    QStringList out;
    for (const map::TreeLine &line : lines)
        out << QString(line.text).remove(QChar(2)).remove(QChar(3));
    return out;
}

inline QByteArray crlf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

inline QStringList formHeader(const QString &name, const QStringList &controls = {})
{
    QStringList lines{QStringLiteral("VERSION 5.00"), QStringLiteral("Begin VB.Form ") + name,
                      QStringLiteral("   Caption         =   \"") + name + u'"'};
    lines << controls;
    lines << QStringLiteral("End") << QStringLiteral("Attribute VB_Name = \"") + name + u'"'
          << QStringLiteral("Attribute VB_GlobalNameSpace = False")
          << QStringLiteral("Attribute VB_Creatable = False")
          << QStringLiteral("Attribute VB_PredeclaredId = True")
          << QStringLiteral("Attribute VB_Exposed = False");
    return lines;
}

inline QStringList classHeader(const QString &name)
{
    return {QStringLiteral("VERSION 1.0 CLASS"), QStringLiteral("BEGIN"),
            QStringLiteral("  MultiUse = -1  'True"), QStringLiteral("END"),
            QStringLiteral("Attribute VB_Name = \"") + name + u'"',
            QStringLiteral("Attribute VB_GlobalNameSpace = False"),
            QStringLiteral("Attribute VB_Creatable = True"),
            QStringLiteral("Attribute VB_PredeclaredId = False"),
            QStringLiteral("Attribute VB_Exposed = False")};
}

inline QStringList userControlHeader(const QString &name)
{
    return {QStringLiteral("VERSION 5.00"), QStringLiteral("Begin VB.UserControl ") + name,
            QStringLiteral("   ClientHeight    =   375"), QStringLiteral("End"),
            QStringLiteral("Attribute VB_Name = \"") + name + u'"',
            QStringLiteral("Attribute VB_GlobalNameSpace = False"),
            QStringLiteral("Attribute VB_Creatable = True"),
            QStringLiteral("Attribute VB_PredeclaredId = False"),
            QStringLiteral("Attribute VB_Exposed = False")};
}

inline const QStringList form1Code{
    "Option Explicit",                          // 1
    "Public Total As Long, Count As Integer",   // 2
    "Public WithEvents btn As CommandButton",   // 3
    "",                                         // 4
    "Public Sub DoIt()",                        // 5
    "    Run",                                  // 6
    "End Sub",                                  // 7
    "",                                         // 8
    "Private Sub Run()",                        // 9
    "    Helper 1",                             // 10
    "End Sub",                                  // 11
    "",                                         // 12
    "Private Sub Helper(x As Long)",            // 13
    "    If x > 0 Then Helper x - 1",           // 14
    "End Sub",                                  // 15
    "",                                         // 16
    "Private Sub Command1_Click()",             // 17
    "    Run",                                  // 18
    "    Run: Run",                             // 19
    "    DoIt",                                 // 20
    "    obj.Helper",                           // 21
    "End Sub",                                  // 22
    "",                                         // 23
    "Private Sub Form_Load()",                  // 24
    "    Helper(2)",                            // 25
    "    Form10.Show",                          // 26
    "End Sub",                                  // 27
    "",                                         // 28
    "Public Property Get Caption() As String",  // 29
    "End Property",                             // 30
};

inline const QStringList form10Code{
    "Public Sub Refresh()", // 1
    "End Sub",              // 2
};

inline const QStringList class1Code{
    "Option Explicit",               // 1
    "Private m As Form10",           // 2
    "",                              // 3
    "Public Sub Work()",             // 4
    "    Dim f As Form1",            // 5
    "    Form1.Show",                // 6
    "    f.DoIt ' run it",           // 7
    "    With Form10",               // 8
    "        .Refresh",              // 9
    "    End With",                  // 10
    "    gF.Total = 1",              // 11
    "End Sub",                       // 12
    "",                              // 13
    "Public Sub Other()",            // 14
    "    f.DoIt",                    // 15
    "End Sub",                       // 16
};

inline const QStringList module1Code{
    "Attribute VB_Name = \"Module1\"",
    "Public gF As Form1",              // 1
    "Public Function Util() As Long",  // 2
    "End Function",                    // 3
};

inline const QStringList uc1Code{
    "Public Sub Blink()", // 1
    "    Form1.Total",    // 2
    "End Sub",            // 3
};

class MapFixture : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    vbide::VBE vbe;

    vbide::VBProject *project() { return vbe.ActiveVBProject(); }
    vbide::VBComponents &components() { return project()->VBComponents(); }

    // Writes the Shop project and loads it.
    void loadShop()
    {
        QStringList form1 = formHeader(QStringLiteral("Form1"),
                                       {"   Begin Shop.UC1 Stat1", "      Left = 0", "   End",
                                        "   Begin VB.Frame Frame1", "      Begin Shop.UC1 Stat2",
                                        "         Left = 100", "      End", "   End",
                                        "   Begin VB.CommandButton Command1", "   End"});
        dir.write(QStringLiteral("Form1.frm"), crlf(form1 + form1Code));
        dir.write(QStringLiteral("Form10.frm"), crlf(formHeader(QStringLiteral("Form10")) + form10Code));
        dir.write(QStringLiteral("Class1.cls"), crlf(classHeader(QStringLiteral("Class1")) + class1Code));
        dir.write(QStringLiteral("Module1.bas"), crlf(module1Code));
        dir.write(QStringLiteral("UC1.ctl"), crlf(userControlHeader(QStringLiteral("UC1")) + uc1Code));
        dir.write(QStringLiteral("readme.txt"), "notes\r\n");
        load({"Type=Exe", "Form=Form1.frm", "Form=Form10.frm", "Class=Class1; Class1.cls",
              "Module=Module1; Module1.bas", "UserControl=UC1.ctl", "RelatedDoc=readme.txt",
              "Name=\"Shop\""});
    }

    void load(const QStringList &vbpLines, const QString &file = QStringLiteral("Shop.vbp"))
    {
        const QString path = dir.write(file, crlf(vbpLines));
        const bool loaded = vbide::loadProjectOrGroup(vbe, path);
        for (const vbide::LoadMessage &message : vbe.loadMessages)
            ADD_FAILURE() << message.toString().toStdString();
        ASSERT_TRUE(loaded);
    }
};

} // namespace maptest
