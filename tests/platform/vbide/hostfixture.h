#pragma once
// The host window over a project, as the host tests drive it, and the projects they open.
#include <vbide/addin.h>
#include <vbide/host/idewindow.h>
#include <vbide/projectfiles.h>

#include <qtprinters.h>
#include <samplecopy.h>
#include <tempdir.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace hosttest {

inline const QString kSampleVbp = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");

inline bool anyDirty(vbide::VBE &vbe)
{
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i) {
        vbide::VBProject *p = vbe.VBProjects().Item(i);
        if (p->isDirty())
            return true;
        for (int j = 1; j <= p->VBComponents().Count(); ++j) {
            if (p->VBComponents().Item(j)->isDirty()) {
                ADD_FAILURE() << "dirty: " << p->VBComponents().Item(j)->Name().toStdString();
                return true;
            }
        }
    }
    return false;
}

// The editor or designer surface a sub-window shows.
template <typename T>
T *contentOf(QMdiSubWindow *sub)
{
    if (!sub)
        return nullptr;
    if (auto *direct = qobject_cast<T *>(sub->widget()))
        return direct;
    return sub->widget()->findChild<T *>();
}

struct Host {
    vbide::VBE vbe;
    vbide::AddInHost addIns{vbe};
    vbide::IdeWindow window{vbe, addIns};
    explicit Host(const QString &project = kSampleVbp)
    {
        if (!project.isEmpty()) {
            EXPECT_TRUE(window.openProject(project));
            window.showStartWindows();
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    vbide::VBComponent *component(const char *name)
    {
        return vbe.ActiveVBProject()->VBComponents().Item(QString::fromLatin1(name));
    }
    QMdiSubWindow *activeSub() const { return window.workspace()->activeSubWindow(); }
};

// A menu of the menu bar by its title ("&View").
inline QMenu *menuNamed(QMainWindow &window, const QString &title)
{
    for (QAction *a : window.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// An action of a menu (or of any widget) by its text.
inline QAction *actionNamed(const QWidget *owner, const QString &text)
{
    for (QAction *a : owner ? owner->actions() : QList<QAction *>{}) {
        if (a->text() == text)
            return a;
    }
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

// A copy of the sample project that a test may change and save.
using testsupport::copySample;

// A form as real projects have them: a frame with a text box, a check box and a label
// over a tab strip listed after it, a label under a picture box, a button, an option
// button and a menu; the code has a button handler and a text box handler that is not
// its default one.
inline QByteArray shapedForm()
{
    return "VERSION 5.00\r\n"
           "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
           "Begin VB.Form frmShaped \r\n"
           "   Caption         =   \"Shaped\"\r\n"
           "   ClientHeight    =   5400\r\n"
           "   ClientLeft      =   60\r\n"
           "   ClientTop       =   450\r\n"
           "   ClientWidth     =   6000\r\n"
           "   ScaleHeight     =   5400\r\n"
           "   ScaleWidth      =   6000\r\n"
           "   Begin VB.Frame fraGeneral \r\n"
           "      Caption         =   \"General\"\r\n"
           "      Height          =   2400\r\n"
           "      Left            =   240\r\n"
           "      TabIndex        =   2\r\n"
           "      Top             =   600\r\n"
           "      Width           =   5400\r\n"
           "      Begin VB.TextBox txtName \r\n"
           "         Height          =   315\r\n"
           "         Left            =   1200\r\n"
           "         TabIndex        =   4\r\n"
           "         Text            =   \"Smith\"\r\n"
           "         Top             =   360\r\n"
           "         Width           =   2000\r\n"
           "      End\r\n"
           "      Begin VB.CheckBox chkActive \r\n"
           "         Caption         =   \"Active\"\r\n"
           "         Height          =   255\r\n"
           "         Left            =   1200\r\n"
           "         TabIndex        =   5\r\n"
           "         Top             =   840\r\n"
           "         Width           =   1500\r\n"
           "      End\r\n"
           "      Begin VB.Label lblName \r\n"
           "         Caption         =   \"Name:\"\r\n"
           "         Height          =   255\r\n"
           "         Left            =   120\r\n"
           "         TabIndex        =   3\r\n"
           "         Top             =   390\r\n"
           "         Width           =   1000\r\n"
           "      End\r\n"
           "   End\r\n"
           "   Begin VB.PictureBox picPreview \r\n"
           "      Height          =   1000\r\n"
           "      Left            =   240\r\n"
           "      ScaleHeight     =   945\r\n"
           "      ScaleWidth      =   1945\r\n"
           "      TabIndex        =   1\r\n"
           "      Top             =   3600\r\n"
           "      Width           =   2000\r\n"
           "   End\r\n"
           "   Begin MSComctlLib.TabStrip tabMain \r\n"
           "      Height          =   3000\r\n"
           "      Left            =   120\r\n"
           "      TabIndex        =   0\r\n"
           "      Top             =   240\r\n"
           "      Width           =   5700\r\n"
           "      _ExtentX        =   10054\r\n"
           "      _ExtentY        =   5292\r\n"
           "      BeginProperty Tabs {1EFB6598-857C-11D1-B16A-00C0F0283628} \r\n"
           "         NumTabs         =   2\r\n"
           "         BeginProperty Tab1 {1EFB659A-857C-11D1-B16A-00C0F0283628} \r\n"
           "            Caption         =   \"General\"\r\n"
           "            ImageVarType    =   2\r\n"
           "         EndProperty\r\n"
           "         BeginProperty Tab2 {1EFB659A-857C-11D1-B16A-00C0F0283628} \r\n"
           "            Caption         =   \"Details\"\r\n"
           "            ImageVarType    =   2\r\n"
           "         EndProperty\r\n"
           "      EndProperty\r\n"
           "   End\r\n"
           "   Begin VB.Label lblOver \r\n"
           "      Caption         =   \"Covered by the picture\"\r\n"
           "      Height          =   300\r\n"
           "      Left            =   240\r\n"
           "      TabIndex        =   6\r\n"
           "      Top             =   3700\r\n"
           "      Width           =   2000\r\n"
           "   End\r\n"
           "   Begin VB.CommandButton cmdOK \r\n"
           "      Caption         =   \"&OK\"\r\n"
           "      Height          =   375\r\n"
           "      Left            =   4440\r\n"
           "      TabIndex        =   7\r\n"
           "      Top             =   4800\r\n"
           "      Width           =   1215\r\n"
           "   End\r\n"
           "   Begin VB.OptionButton optAlpha \r\n"
           "      Caption         =   \"Alpha\"\r\n"
           "      Height          =   255\r\n"
           "      Left            =   2640\r\n"
           "      TabIndex        =   8\r\n"
           "      Top             =   3720\r\n"
           "      Value           =   -1  'True\r\n"
           "      Width           =   1500\r\n"
           "   End\r\n"
           "   Begin VB.Menu mnuFile \r\n"
           "      Caption         =   \"&File\"\r\n"
           "      Begin VB.Menu mnuExit \r\n"
           "         Caption         =   \"E&xit\"\r\n"
           "      End\r\n"
           "   End\r\n"
           "End\r\n"
           "Attribute VB_Name = \"frmShaped\"\r\n"
           "Attribute VB_GlobalNameSpace = False\r\n"
           "Attribute VB_Creatable = False\r\n"
           "Attribute VB_PredeclaredId = True\r\n"
           "Attribute VB_Exposed = False\r\n"
           "Option Explicit\r\n"
           "\r\n"
           "Private Sub cmdOK_Click()\r\n"
           "    Unload Me\r\n"
           "End Sub\r\n"
           "\r\n"
           "Private Sub txtName_LostFocus()\r\n"
           "    txtName.Text = Trim$(txtName.Text)\r\n"
           "End Sub\r\n"
           "\r\n"
           "Private Sub txtName_GotFocus()\r\n"
           "    txtName.SelStart = 0\r\n"
           "End Sub\r\n";
}

// A project with the shaped form (as frmShaped.frm, the form text changed by edit) and a module.
inline QString writeShapedProject(const testsupport::TempDir &dir, const QByteArray &form = shapedForm())
{
    dir.write(QStringLiteral("Shaped/frmShaped.frm"), form);
    dir.write(QStringLiteral("Shaped/modShaped.bas"), "Attribute VB_Name = \"modShaped\"\r\nOption Explicit\r\n");
    return dir.write(QStringLiteral("Shaped/Shaped.vbp"),
                     "Type=Exe\r\nForm=frmShaped.frm\r\nModule=modShaped; modShaped.bas\r\nName=\"Shaped\"\r\n");
}

// A group of two projects that both name one module in a folder beside theirs, as VB6
// writes them: G.vbg holds P1\P1.vbp and P2\P2.vbp, each with a module of its own and
// ..\shared\modShared.bas (Windows-1252, "Grüße").
inline const QByteArray kSharedModule = "Attribute VB_Name = \"modShared\"\r\n"
                                        "Option Explicit\r\n"
                                        "\r\n"
                                        "Public Function Greeting() As String\r\n"
                                        "    Greeting = \"Gr\xFC\xDF" "e\"\r\n"
                                        "End Function\r\n";

inline QString writeSharedGroup(const testsupport::TempDir &dir)
{
    dir.write(QStringLiteral("shared/modShared.bas"), kSharedModule);
    for (const char *p : {"P1", "P2"}) {
        const QByteArray name(p);
        dir.write(QLatin1String(p) + QStringLiteral("/mod") + QLatin1String(p) + QStringLiteral(".bas"),
                  "Attribute VB_Name = \"mod" + name + "\"\r\nOption Explicit\r\n");
        dir.write(QLatin1String(p) + u'/' + QLatin1String(p) + QStringLiteral(".vbp"),
                  "Type=Exe\r\nModule=mod" + name + "; mod" + name + ".bas\r\nModule=modShared; ..\\shared\\modShared.bas\r\n"
                  "Startup=\"(None)\"\r\nName=\"" + name + "\"\r\nMajorVer=1\r\nMinorVer=0\r\n");
    }
    return dir.write(QStringLiteral("G.vbg"), "VBGROUP 5.0\r\nStartupProject=P1\\P1.vbp\r\nProject=P2\\P2.vbp\r\n");
}

// The group of writeSharedGroup whose projects also share ..\shared\frmShared.frm, a
// form with a button.
inline const QByteArray kSharedForm = "VERSION 5.00\r\n"
                                      "Begin VB.Form frmShared \r\n"
                                      "   Caption         =   \"Gr\xFC\xDF" "e\"\r\n"
                                      "   ClientHeight    =   3195\r\n"
                                      "   ClientLeft      =   60\r\n"
                                      "   ClientTop       =   345\r\n"
                                      "   ClientWidth     =   4680\r\n"
                                      "   LinkTopic       =   \"Form1\"\r\n"
                                      "   ScaleHeight     =   3195\r\n"
                                      "   ScaleWidth      =   4680\r\n"
                                      "   StartUpPosition =   3  'Windows Default\r\n"
                                      "   Begin VB.CommandButton cmdGo \r\n"
                                      "      Caption         =   \"&Go\"\r\n"
                                      "      Height          =   375\r\n"
                                      "      Left            =   120\r\n"
                                      "      TabIndex        =   0\r\n"
                                      "      Top             =   120\r\n"
                                      "      Width           =   1215\r\n"
                                      "   End\r\n"
                                      "End\r\n"
                                      "Attribute VB_Name = \"frmShared\"\r\n"
                                      "Attribute VB_GlobalNameSpace = False\r\n"
                                      "Attribute VB_Creatable = False\r\n"
                                      "Attribute VB_PredeclaredId = True\r\n"
                                      "Attribute VB_Exposed = False\r\n"
                                      "Option Explicit\r\n";

inline QString writeSharedFormGroup(const testsupport::TempDir &dir)
{
    const QString group = writeSharedGroup(dir);
    dir.write(QStringLiteral("shared/frmShared.frm"), kSharedForm);
    for (const char *vbp : {"P1/P1.vbp", "P2/P2.vbp"})
        dir.write(QLatin1String(vbp), dir.read(QLatin1String(vbp)).replace("Type=Exe\r\n", "Type=Exe\r\nForm=..\\shared\\frmShared.frm\r\n"));
    return group;
}

} // namespace hosttest
