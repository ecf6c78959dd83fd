// Designer windows a user can read: controls stacked as the form file has them, with their
// captions, clipped to their containers; a click chooses the innermost, topmost control;
// a double click opens the code of its default event without writing any.
#include <vbide/host/designerview.h>
#include <vbide/host/codeeditor.h>
#include <vbide/pictureproperties.h>

#include <vbide/host/controlpainter.h>

#include <frxproject.h>
#include <testimages.h>

#include "hostfixture.h"

#include <QLabel>
#include <QTextBlock>
#include <QStatusBar>

using namespace vbide;
using namespace hosttest;

namespace {

struct ShapedHost {
    testsupport::TempDir dir;
    Host host{writeShapedProject(dir)};
    VBComponent *form = host.component("frmShaped");
    DesignerView *view = nullptr;
    ShapedHost()
    {
        form->DesignerWindow()->SetFocus();
        view = contentOf<DesignerView>(host.activeSub());
        EXPECT_NE(view, nullptr);
    }
    VBControl *control(const char *name) { return form->Designer()->VBControls().Item(QString::fromLatin1(name)); }
};

// The surface of a form as the designer draws it.
QImage surfaceOf(const QByteArray &form)
{
    testsupport::TempDir dir;
    VBE vbe;
    EXPECT_TRUE(loadProjectOrGroup(vbe, writeShapedProject(dir, form)));
    DesignerView view(vbe.ActiveVBProject()->VBComponents().Item(1)->Designer());
    view.resize(view.sizeHint());
    return view.grab().toImage();
}

QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}

// The pixels of a control's place on the shaped form's surface.
QRect placeOf(const char *name)
{
    testsupport::TempDir dir;
    VBE vbe;
    EXPECT_TRUE(loadProjectOrGroup(vbe, writeShapedProject(dir)));
    Designer *d = vbe.ActiveVBProject()->VBComponents().Item(1)->Designer();
    DesignerView view(d);
    return view.visibleRect(d->VBControls().Item(QString::fromLatin1(name)));
}

} // namespace

TEST(HostDesigner, AClickChoosesTheInnermostTopmostControl)
{
    ShapedHost h;
    struct Case {
        const char *what;
        QPoint point;
        const char *want; // nullptr: the form
    };
    const QRect text = h.view->controlRect(h.control("txtName"));
    const QRect frame = h.view->controlRect(h.control("fraGeneral"));
    const QRect tabs = h.view->controlRect(h.control("tabMain"));
    const QRect picture = h.view->controlRect(h.control("picPreview"));
    const QRect label = h.view->controlRect(h.control("lblName"));
    const Case cases[] = {
        {"a text box in a frame over a tab strip", text.center(), "txtName"},
        {"a label in the frame", label.center(), "lblName"},
        {"the frame between its controls", frame.bottomRight() - QPoint(5, 5), "fraGeneral"},
        {"the tab strip outside the frame", QPoint(tabs.left() + 3, tabs.bottom() - 3), "tabMain"},
        {"a label under a picture box", picture.topLeft() + QPoint(10, 10), "picPreview"},
        {"the form below everything", QPoint(picture.left() + 3, picture.bottom() + 20), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(h.view, Qt::LeftButton, {}, c.point);
        const std::vector<VBControl *> selected = h.form->Designer()->SelectedVBControls();
        if (!c.want) {
            EXPECT_TRUE(selected.empty());
            continue;
        }
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front()->Name(), QLatin1String(c.want));
    }
    // A chosen control stays visible under its handles.
    const QRect button = h.view->controlRect(h.control("cmdOK"));
    const QImage before = h.view->grab().toImage().copy(button.adjusted(4, 4, -4, -4));
    QTest::mouseClick(h.view, Qt::LeftButton, {}, button.center());
    EXPECT_EQ(h.view->grab().toImage().copy(button.adjusted(4, 4, -4, -4)), before);
    // The status bar names the chosen control and its place.
    QTest::mouseClick(h.view, Qt::LeftButton, {}, text.center());
    EXPECT_EQ(h.host.window.statusBar()->currentMessage(),
              QStringLiteral("txtName (TextBox): Left 1200, Top 360, Width 2000, Height 315"));
}

TEST(HostDesigner, ControlsShowTheirCaptionsAndNamesOnlyWhereTheyHaveNone)
{
    const QByteArray form = shapedForm();
    const QImage base = surfaceOf(form);
    struct Case {
        const char *what;
        QByteArray from, to;
        const char *control;
        bool changes; // whether the control's pixels change
    };
    const Case cases[] = {
        {"a frame shows its caption", "\"General\"\r\n      Height", "\"Other\"\r\n      Height", "fraGeneral", true},
        {"a button shows its caption", "\"&OK\"", "\"&Go\"", "cmdOK", true},
        {"a check box shows its caption", "\"Active\"", "\"Busy\"", "chkActive", true},
        {"an option button shows its caption", "\"Alpha\"", "\"Gamma\"", "optAlpha", true},
        {"a label shows its caption", "\"Name:\"", "\"Nom:\"", "lblName", true},
        {"a button with a caption does not show its name", "VB.CommandButton cmdOK", "VB.CommandButton cmdXY",
         "cmdOK", false},
        {"a frame with a caption does not show its name", "VB.Frame fraGeneral", "VB.Frame fraXYZWQKL", "fraGeneral",
         false},
        {"a picture box shows its name", "VB.PictureBox picPreview", "VB.PictureBox picXYZWQKL", "picPreview", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage changed = surfaceOf(replaced(form, c.from, c.to));
        const QRect place = placeOf(c.control);
        EXPECT_EQ(changed.copy(place) != base.copy(place), c.changes);
    }
}

TEST(HostDesigner, LabelsStayUnderWindowedControlsAndChildrenInsideTheirContainer)
{
    const QByteArray form = shapedForm();
    const QImage base = surfaceOf(form);
    // The label under the picture box cannot be seen: without it the form looks the same.
    const qsizetype label = form.indexOf("   Begin VB.Label lblOver");
    const qsizetype labelEnd = form.indexOf("   End\r\n", label) + 7;
    EXPECT_EQ(surfaceOf(QByteArray(form).remove(label, labelEnd - label)), base);
    // A text box reaching out of its frame is cut at the frame's edge: the tab strip beside
    // the frame looks as before.
    const QImage wide = surfaceOf(replaced(form, "Width           =   2000\r\n      End", "Width           =   9000\r\n      End"));
    const QRect frame = placeOf("fraGeneral");
    const QRect outside(frame.right() + 1, frame.top(), placeOf("tabMain").right() - frame.right(), frame.height());
    EXPECT_EQ(wide.copy(outside), base.copy(outside));
    EXPECT_NE(wide.copy(frame), base.copy(frame));
}

TEST(HostDesigner, PositionsFollowTheContainersScale)
{
    // A form in pixels and a picture box in a user scale: the controls land where twips would.
    testsupport::TempDir dir;
    const QByteArray form = "VERSION 5.00\r\nBegin VB.Form frmScaled \r\n   ClientHeight    =   3000\r\n"
                            "   ClientWidth     =   4500\r\n   ScaleHeight     =   200\r\n   ScaleMode       =   3  'Pixel\r\n"
                            "   ScaleWidth      =   300\r\n"
                            "   Begin VB.PictureBox picBox \r\n      Height          =   100\r\n      Left            =   20\r\n"
                            "      ScaleHeight     =   10\r\n      ScaleMode       =   0  'User\r\n      ScaleWidth      =   10\r\n"
                            "      Top             =   30\r\n      Width           =   100\r\n"
                            "      Begin VB.CommandButton cmdIn \r\n         Caption         =   \"In\"\r\n"
                            "         Height          =   2\r\n         Left            =   5\r\n         Top             =   5\r\n"
                            "         Width           =   5\r\n      End\r\n   End\r\n"
                            "   Begin VB.Frame fraPixels \r\n      Caption         =   \"F\"\r\n      Height          =   50\r\n"
                            "      Left            =   150\r\n      Top             =   10\r\n      Width           =   100\r\n"
                            "      Begin VB.Label lblIn \r\n         Height          =   10\r\n         Left            =   8\r\n"
                            "         Top             =   20\r\n         Width           =   40\r\n      End\r\n   End\r\n"
                            "End\r\nAttribute VB_Name = \"frmScaled\"\r\n";
    dir.write(QStringLiteral("frmScaled.frm"), form);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.write(QStringLiteral("P.vbp"), "Type=Exe\r\nForm=frmScaled.frm\r\n")));
    Designer *d = vbe.ActiveVBProject()->VBComponents().Item(1)->Designer();
    const DesignerView view(d);
    EXPECT_EQ(view.sizeHint(), QSize(301, 201));
    EXPECT_EQ(view.controlRect(d->VBControls().Item(QStringLiteral("picBox"))), QRect(20, 30, 100, 100));
    EXPECT_EQ(view.controlRect(d->VBControls().Item(QStringLiteral("cmdIn"))), QRect(70, 80, 50, 20));
    // A frame has no scale of its own: its controls take the form's.
    EXPECT_EQ(view.controlRect(d->VBControls().Item(QStringLiteral("lblIn"))), QRect(158, 30, 40, 10));
}

TEST(HostDesigner, DoubleClickOpensTheDefaultHandlerAndWritesNoCode)
{
    ShapedHost h;
    CodeModule *code = h.form->CodeModule();
    const int lines = code->CountOfLines();
    struct Case {
        const char *what;
        const char *control; // nullptr: the form
        QString line;        // the caret's line
        QString status;
    };
    const Case cases[] = {
        {"a button opens its Click handler", "cmdOK", QStringLiteral("    Unload Me"), QString()},
        {"a text box without Change opens its first handler by name", "txtName",
         QStringLiteral("    txtName.SelStart = 0"), QString()},
        {"a check box without handlers: the end, and a word", "chkActive", QStringLiteral("End Sub"),
         QStringLiteral("chkActive_Click is not written yet; nothing was added to the code.")},
        {"the form: Form_Load", nullptr, QStringLiteral("End Sub"),
         QStringLiteral("Form_Load is not written yet; nothing was added to the code.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        h.form->DesignerWindow()->SetFocus();
        const QRect picture = h.view->controlRect(h.control("picPreview"));
        const QPoint point = c.control ? h.view->visibleRect(h.control(c.control)).center()
                                       : QPoint(picture.left() + 4, picture.bottom() + 40);
        QTest::mouseDClick(h.view, Qt::LeftButton, {}, point);
        CodePane *pane = h.host.vbe.ActiveCodePane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->CodeModule(), code);
        auto *editor = contentOf<CodeEditor>(h.host.activeSub());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->textCursor().block().text(), c.line);
        EXPECT_EQ(h.host.window.statusBar()->currentMessage(), c.status);
    }
    EXPECT_EQ(code->CountOfLines(), lines);
    EXPECT_FALSE(anyDirty(h.host.vbe));
}

TEST(HostDesigner, TheWindowSaysItIsForLookingAndChoosing)
{
    ShapedHost h;
    auto *note = h.host.activeSub()->widget()->findChild<QLabel *>(QStringLiteral("DesignerNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("not moved or resized")));
}

// Values no real form has (huge, not numbers, a zero-width user scale, a deep nest) are
// drawn without harm: the designer opens, draws and answers clicks.
TEST(HostDesigner, WildValuesDrawWithoutHarm)
{
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "Begin VB.PictureBox picDeep" + QByteArray::number(i) + " \r\nHeight = 3000\r\nLeft = 15\r\nTop = 15\r\nWidth = 3000\r\n";
    for (int i = 0; i < 200; ++i)
        deep += "End\r\n";
    const QByteArray form = "VERSION 5.00\r\nBegin VB.Form frmWild \r\n   ClientHeight = 3000\r\n   ClientWidth = 4000\r\n"
                            "   ScaleMode = 0\r\n   ScaleWidth = 1E-320\r\n   ScaleHeight = nan\r\n"
                            "   Begin VB.Label lblFar \r\n      Caption = \"far\"\r\n      Left = 1E+300\r\n      Top = -1E+300\r\n"
                            "      Width = 1E+300\r\n      Height = inf\r\n   End\r\n"
                            "   Begin VB.Shape shpWide \r\n      BorderWidth = 2000000000\r\n      Height = 600\r\n      Width = 600\r\n   End\r\n"
                            "   Begin TabDlg.SSTab tabMany \r\n      Tabs = 2000000000\r\n      Height = 600\r\n      Width = 600\r\n"
                            "      BeginProperty Font \r\n         Name = \"Arial\"\r\n         Size = 1E+30\r\n      EndProperty\r\n   End\r\n"
                            + deep + "End\r\nAttribute VB_Name = \"frmWild\"\r\n";
    testsupport::TempDir dir;
    dir.write(QStringLiteral("frmWild.frm"), form);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.write(QStringLiteral("P.vbp"), "Type=Exe\r\nForm=frmWild.frm\r\n")));
    Designer *d = vbe.ActiveVBProject()->VBComponents().Item(1)->Designer();
    ASSERT_EQ(d->VBControls().Count(), 203);
    DesignerView view(d);
    view.resize(400, 300);
    EXPECT_FALSE(view.grab().toImage().isNull());
    for (const QPoint point : {QPoint(0, 0), QPoint(10, 10), QPoint(399, 299)})
        view.controlAt(point);
}

namespace {

// The shaped form, with an image stretched over its place, drawn with a picture on the form,
// the picture box, the OK button and the image.
struct PicturedForm {
    testsupport::TempDir dir;
    VBE vbe;
    Designer *designer = nullptr;
    QImage shot;
    QRect place(const char *name) const
    {
        DesignerView view(designer);
        return view.visibleRect(name ? designer->VBControls().Item(QString::fromLatin1(name)) : designer->root());
    }
    explicit PicturedForm(bool graphicalButton)
    {
        QByteArray form = replaced(shapedForm(), "   Begin VB.Menu mnuFile",
                                   "   Begin VB.Image imgWide \r\n      Height          =   600\r\n"
                                   "      Left            =   4440\r\n      Stretch         =   -1  'True\r\n"
                                   "      Top             =   3600\r\n      Width           =   1200\r\n   End\r\n"
                                   "   Begin VB.Menu mnuFile");
        if (graphicalButton)
            form = replaced(form, "\"&OK\"\r\n", "\"&OK\"\r\n      Style           =   1  'Graphical\r\n");
        EXPECT_TRUE(loadProjectOrGroup(vbe, writeShapedProject(dir, form)));
        VBComponent &c = *vbe.ActiveVBProject()->VBComponents().Item(1);
        designer = c.Designer();
        auto control = [this](const char *name) { return designer->VBControls().Item(QString::fromLatin1(name)); };
        setPicture(c, *designer->root(), "Picture", testsupport::imageFile("bmp", qRgb(0, 255, 0), 6, 6));
        setPicture(c, *control("picPreview"), "Picture", testsupport::imageFile("bmp", qRgb(255, 0, 0), 20, 10));
        setPicture(c, *control("cmdOK"), "Picture", testsupport::imageFile("bmp", qRgb(0, 0, 255), 8, 8));
        setPicture(c, *control("imgWide"), "Picture", testsupport::imageFile("bmp", qRgb(255, 0, 0), 2, 2));
        DesignerView view(designer);
        view.resize(view.sizeHint());
        shot = view.grab().toImage();
    }
    // Whether a pixel of the colour lies in the upper half of the control's middle column.
    bool upperHalfHolds(const char *name, QRgb colour) const
    {
        const QRect r = place(name);
        for (int y = r.top(); y < r.center().y(); ++y) {
            if (shot.pixel(r.center().x(), y) == colour)
                return true;
        }
        return false;
    }
};

} // namespace

TEST(HostDesigner, PicturesShowWhereTheControlsShowThem)
{
    const PicturedForm shown(true);
    EXPECT_EQ(shown.shot.pixel(shown.place(nullptr).topLeft() + QPoint(1, 1)), qRgb(0, 255, 0))
        << "the form's picture at its top left";
    EXPECT_EQ(shown.shot.pixel(shown.place("picPreview").topLeft() + QPoint(6, 6)), qRgb(255, 0, 0));
    const QRect image = shown.place("imgWide");
    EXPECT_EQ(shown.shot.pixel(image.center()), qRgb(255, 0, 0)) << "stretched over the image";
    EXPECT_EQ(shown.shot.pixel(image.bottomRight() - QPoint(1, 1)), qRgb(255, 0, 0));
    EXPECT_TRUE(shown.upperHalfHolds("cmdOK", qRgb(0, 0, 255))) << "a graphical button shows its picture";

    const PicturedForm plainButton(false);
    EXPECT_FALSE(plainButton.upperHalfHolds("cmdOK", qRgb(0, 0, 255))) << "a standard button shows none";
}

TEST(HostDesigner, ANewControlLiesOnTopOfTheOldOnes)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, writeShapedProject(dir)));
    VBComponent &c = *vbe.ActiveVBProject()->VBComponents().Item(1);
    Designer *d = c.Designer();
    // Both in the free corner where the pictured form keeps its image.
    const auto place = [](VBControl *control) {
        control->setPropertyValue(QStringLiteral("Left"), 4440);
        control->setPropertyValue(QStringLiteral("Top"), 3600);
        return control;
    };
    place(d->VBControls().Add(QStringLiteral("Label")))->setPropertyValue(QStringLiteral("BackColor"), 0xFF0000);
    VBControl *image = place(d->VBControls().Add(QStringLiteral("Image")));
    image->setPropertyValue(QStringLiteral("Stretch"), -1);
    setPicture(c, *image, "Picture", testsupport::imageFile("bmp", qRgb(255, 0, 0), 2, 2));
    DesignerView view(d);
    view.resize(view.sizeHint());
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixel(view.visibleRect(image).center()), qRgb(255, 0, 0)) << "the image over the label";
    EXPECT_EQ(d->VBControls().Item(1), image) << "listed first, as the form file has it";
}

// Captions and texts the form keeps in its binary file are drawn as the texts they are;
// one whose record is lost draws nothing and harms nothing.
TEST(HostDesigner, TextsKeptInTheBinaryFileAreDrawn)
{
    testsupport::FrxProject files;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, files.vbp()));
    Designer *d = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmAbout"))->Designer();
    struct Case { const char *control; QString shown; };
    const Case cases[] = {
        {"lblLicence", testsupport::frxLicence()}, {"lblTitle", testsupport::frxTitle()},
        {"txtShort", testsupport::frxShortText()}, {"txtLong", testsupport::frxLongText()},
        {"lblLost", QString()},                    {"txtCut", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(designText(*d->VBControls().Item(QLatin1String(c.control))), c.shown);
    }
    DesignerView view(d);
    view.resize(view.sizeHint());
    EXPECT_FALSE(view.grab().toImage().isNull());
}
