#include "browserproject.h"
#include "copydialogfixture.h"

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <forms/screen.h>
#include <tools/linetip.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace toolstest;
using tools::frmEdit;


TEST_F(CopyDialog, ListsMenusInDesignerOrderThenTheSortedControls)
{
    QStringList listed;
    open("frmSource", [&] {
        listed = items(f.lstComp);
        EXPECT_FALSE(f.CmdEvent.Enabled());
        EXPECT_FALSE(f.OKButton.Enabled());
        EXPECT_FALSE(f.cmbPaste.Enabled());
        click(f.CancelButton);
    });
    EXPECT_EQ(listed, (QStringList{tools::headerEntry(), "Menu  mnuFile", "Menu  mnuOpen", "CheckBox  chkA",
                                   "CommandButton  cmd_Go", "CommandButton  cmdOK", "Frame  fraBox", "Label  lblA",
                                   "Line  Line1", "OptionButton  optKind(0)", "OptionButton  optKind(1)",
                                   "Shape  shpBox", "TextBox  Text10", "TextBox  txtA"}));
    EXPECT_EQ(f.strResult, "");
}

TEST_F(CopyDialog, EmptyDesignerAndComponentsWithoutOne)
{
    vbide::VBComponent *blank = shop.project().VBComponents().Add(vbide::ComponentType::VBForm);
    blank->setName("frmBlank");
    QStringList listed;
    open("frmBlank", [&] {
        listed = items(f.lstComp);
        EXPECT_FALSE(f.OKButton.Enabled()) << "nothing to save yet";
        click(f.CancelButton);
    });
    EXPECT_EQ(listed, QStringList{tools::headerEntry()});

    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open("modMain", [] { ADD_FAILURE() << "a module has no copy dialog"; });
    EXPECT_EQ(prompts.texts(), QStringList{"This Component doesn't have a designer."});
}

TEST_F(CopyDialog, FilterKeepsTheHeaderAndSortsEverything)
{
    QStringList afterCmd, afterFile;
    open("frmSource", [&] {
        filter("cmd");
        afterCmd = items(f.lstComp);
        EXPECT_EQ(f.txtFind.Text(), "");
        EXPECT_EQ(f.lstComp.ListIndex(), 0);
        filter("mnu");
        afterFile = items(f.lstComp);
        click(f.CancelButton);
    });
    EXPECT_EQ(afterCmd, (QStringList{tools::headerEntry(), "CommandButton  cmd_Go", "CommandButton  cmdOK"}));
    EXPECT_EQ(afterFile, (QStringList{tools::headerEntry(), "Menu  mnuFile", "Menu  mnuOpen"}));
}

TEST_F(CopyDialog, PropertyViewAndTheExclusionOfAnUncheckedLine)
{
    QStringList view;
    bool captionCheckedAfterRebuild = true;
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        view = items(f.lstProp);
        const int caption = rowOf(f.lstProp, "Caption = Open (F3)");
        EXPECT_TRUE(f.lstProp.Selected(caption));
        toggleCheck(f.lstProp, caption);
        EXPECT_FALSE(f.lstProp.Selected(caption));
        addEntry("Label  lblA");
        clickRow(f.lstAdd, 1);
        clickRow(f.lstAdd, 0);
        captionCheckedAfterRebuild = f.lstProp.Selected(rowOf(f.lstProp, "Caption = Open (F3)"));
        click(f.OKButton);
    });
    EXPECT_EQ(f.strResult, "+frmSource{CommandButton  cmdOK,Label  lblA,}[ cmdOK.Caption=0,]");
    EXPECT_FALSE(captionCheckedAfterRebuild) << "the uncheck survives a rebuild of the view";
    EXPECT_TRUE(view.contains("Height = 400"));
    EXPECT_TRUE(view.contains("Width = 1215"));
    for (const char *hidden : {"Name", "Top", "Left", "TabIndex", "TabStop", "Index", "Default", "Cancel"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(view.filter(QRegularExpression(QStringLiteral("^%1 = ").arg(hidden))).size());
    }
    for (const QString &line : view)
        EXPECT_FALSE(line.endsWith(" = ")) << "empty values are not listed: " << line.toStdString();
}

TEST_F(CopyDialog, RecheckingRemovesTheExclusion)
{
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        const int caption = rowOf(f.lstProp, "Caption = Open (F3)");
        toggleCheck(f.lstProp, caption);
        toggleCheck(f.lstProp, caption);
        click(f.OKButton);
    });
    EXPECT_EQ(f.strResult, "+frmSource{CommandButton  cmdOK,}");
}

TEST_F(CopyDialog, AddingChoices)
{
    QStringList twice, several, headerAlone;
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        addEntry("CommandButton  cmdOK");
        twice = items(f.lstAdd);
        click(f.cmdClr);
        EXPECT_FALSE(f.OKButton.Enabled());
        clickRow(f.lstComp, 0);
        clickRow(f.lstComp, rowOf(f.lstComp, "Label  lblA"), Qt::ControlModifier);
        clickRow(f.lstComp, rowOf(f.lstComp, "OptionButton  optKind(1)"), Qt::ControlModifier);
        click(f.cmdAdd);
        several = items(f.lstAdd);
        click(f.cmdClr);
        clickRow(f.lstComp, 0);
        click(f.cmdAdd);
        headerAlone = items(f.lstAdd);
        click(f.OKButton);
    });
    EXPECT_EQ(twice, QStringList{"CommandButton  cmdOK"});
    EXPECT_EQ(several, (QStringList{"Label  lblA", "OptionButton  optKind(1)"})) << "the header is never added with others";
    EXPECT_EQ(headerAlone, QStringList{tools::headerEntry()});
    EXPECT_EQ(f.strResult, "") << "a record of the header alone takes nothing";
}

TEST_F(CopyDialog, EventsOfAControl)
{
    QStringList choices, handlers;
    open("frmSource", [&] {
        clickRow(f.lstComp, rowOf(f.lstComp, "Label  lblA"));
        click(f.CmdEvent);
        EXPECT_EQ(f.lstAdd.ListCount(), 0) << "a control without procedures adds no choice";
        clickRow(f.lstComp, rowOf(f.lstComp, "CommandButton  cmdOK"));
        click(f.CmdEvent);
        choices = items(f.lstAdd);
        handlers = items(f.lstProp);
        EXPECT_TRUE(f.cmbPaste.Enabled());
        toggleCheck(f.lstProp, rowOf(f.lstProp, "Private Sub cmdOK_GotFocus() "));
        click(f.OKButton);
    });
    EXPECT_EQ(choices, QStringList{"Events of cmdOK"});
    EXPECT_EQ(handlers, (QStringList{"Private Sub cmdOK_Click()", "Private Sub cmdOK_GotFocus() "}))
        << "lines are cut before their comment";
    EXPECT_EQ(f.strResult, "+frmSource{Events of cmdOK,}[of cmdOK.Private Sub cmdOK_GotFocus(=0,]");
}

TEST_F(CopyDialog, PasteTargetsAndTheCloseBox)
{
    QStringList targets;
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        targets = items(f.cmbPaste);
        click(f.cmdDel);
        EXPECT_FALSE(f.cmbPaste.Enabled());
        EXPECT_FALSE(f.OKButton.Enabled());
        addEntry("Label  lblA");
        f.window()->close();
    });
    EXPECT_EQ(targets, (QStringList{"frmTarget", "ucBox"})) << "no modules, classes or the dialog's own form";
    EXPECT_EQ(f.strResult, "") << "the close box is Cancel";
    EXPECT_TRUE(f.isLoaded()) << "the caller unloads the dialog";
}

TEST_F(CopyDialog, PasteOpensThePasteDialogAndStaysOpen)
{
    QStringList pasteChoices;
    QString pasteCaption;
    bool stillShown = false;
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        f.cmbPaste.setListIndex(0);
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            pasteCaption = modal ? modal->windowTitle() : QString();
            if (QListView *choices = inModal<QListView>("lstAdd")) {
                for (int i = 0; i < choices->model()->rowCount(); ++i)
                    pasteChoices << choices->model()->index(i, 0).data().toString();
            }
            if (QPushButton *cancel = inModal<QPushButton>("CancelButton"))
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        click(f.cmdPaste);
        stillShown = f.Visible();
        click(f.CancelButton);
    });
    EXPECT_EQ(pasteCaption, "Paste Properties");
    EXPECT_EQ(pasteChoices, QStringList{"CommandButton  cmdOK"});
    EXPECT_TRUE(stillShown);
}

TEST_F(CopyDialog, ListsWidenToTheirLongestEntryInsideTheScreen)
{
    vbide::VBControl *button = shop.designer("frmSource").VBControls().Add("CommandButton");
    button->setName("cmdSaveCustomer");
    shop.component("frmSource")->CodeModule()->InsertLines(
        3, "Private Sub cmdSaveCustomer_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"
           "End Sub");
    open("frmSource", [&] {
        addEntry("CommandButton  cmdSaveCustomer");
        clickRow(f.lstComp, rowOf(f.lstComp, "CommandButton  cmdSaveCustomer"));
        click(f.CmdEvent);
        clickRow(f.lstAdd, rowOf(f.lstAdd, "Events of cmdSaveCustomer"));
        EXPECT_TRUE(rowsFit(f.lstComp));
        EXPECT_TRUE(rowsFit(f.lstAdd));
        EXPECT_FALSE(rowsFit(f.lstProp)) << "the property view keeps its width; its long line scrolls";
        EXPECT_GE(f.Left(), 0);
        EXPECT_LE(f.Left() + f.Width(), forms::Screen::Width());
        click(f.CancelButton);
    });
}

// A value longer than any screen: the dialog keeps its width, the line scrolls sideways and
// shows whole as the tool tip of the line under the mouse.
TEST_F(CopyDialog, ALongValueKeepsTheWidthAndShowsWholeAsATip)
{
    const QString caption = QString(240, u'v').replace(120, 5, QStringLiteral(" and "));
    shop.designer("frmSource").VBControls().Item("cmdOK")->Properties().Item("Caption")->setValue(caption);
    double opened = 0, listed = 0;
    QString tip;
    open("frmSource", [&] {
        opened = f.lstProp.Width();
        addEntry("CommandButton  cmdOK");
        listed = f.lstProp.Width();
        EXPECT_LT(f.Left() + f.Width(), forms::Screen::Width()) << "the dialog stays far from the screen's width";
        const int row = rowOf(f.lstProp, "Caption = " + caption);
        QListView *view = viewOf(f.lstProp.widget());
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseMove(view->viewport(), QPoint(rect.left() + 40, rect.center().y()));
        tip = f.lstProp.ToolTipText();
        QScrollBar *bar = view->horizontalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }, 2000));
        click(f.CancelButton);
    });
    EXPECT_EQ(listed, opened);
    EXPECT_EQ(tip, tools::lineTip("Caption = " + caption));
    EXPECT_EQ(QString(tip).remove(u'\n'), "Caption = " + caption) << "the whole line";
}

TEST_F(CopyDialog, ClearEmptiesThePropertyView)
{
    open("frmSource", [&] {
        addEntry("CommandButton  cmdOK");
        EXPECT_GT(f.lstProp.ListCount(), 0);
        click(f.cmdClr);
        EXPECT_EQ(f.lstProp.ListCount(), 0) << "no lines of a choice that is gone";
        addEntry(tools::headerEntry());
        clickRow(f.lstAdd, 0);
        toggleCheck(f.lstProp, 0);
        EXPECT_TRUE(f.cmdUnused.Enabled());
        click(f.cmdClr);
        EXPECT_EQ(f.lstProp.ListCount(), 0);
        EXPECT_FALSE(f.cmdUnused.Enabled()) << "nothing listed is left to delete";
        click(f.CancelButton);
    });
}

TEST(CopyDialogWindow, LongHandlerLinesScrollInsideTheScreenAndEscapeCancels)
{
    BrowserProject browser;
    frmEdit f;
    f.txtName.setText("frmReport");
    bool closedByEscape = false;
    whileShown(f, [&] { f.Display(browser.component("frmReport")); }, [&] {
        clickRow(f.lstComp, rowOf(f.lstComp, "CommandButton  cmdOK"));
        click(f.CmdEvent);
        ASSERT_TRUE(f.lstProp.List(1).startsWith("Private Sub cmdOK_MouseDown("));
        EXPECT_GE(f.Left(), 0);
        EXPECT_LE(f.Left() + f.Width(), forms::Screen::Width());
        QScrollBar *bar = viewOf(f.lstProp.widget())->horizontalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }, 2000))
            << "the line wider than the screen allows scrolls sideways";
        QTest::keyClick(f.txtFind.widget(), Qt::Key_Escape);
        closedByEscape = !f.Visible();
    });
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(f.strResult, "") << "Escape is Cancel";
    f.Unload();
}
