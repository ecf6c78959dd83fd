#include "popupwatcher.h"

#include <navigator/frmaddin.h>

#include <addin/sharedstate.h>
#include <runtime/app.h>
#include <runtime/paths.h>

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using navigator::frmAddIn;

namespace {

// Geometry is kept in whole pixels: a value set in twips reads back within half a pixel.
#define EXPECT_TWIPS(actual, expected) EXPECT_NEAR(actual, expected, 7.5)

class NavigatorTest : public ::testing::Test {
protected:
    frmAddIn f;

    void TearDown() override { f.Unload(); }

    void showAndActivate()
    {
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window()));
        f.Form_Activate();
    }
    // The code view keeps whole text rows: its height may grow by part of a row.
    void expectCodeViewBottom(double wanted) const
    {
        const double bottom = f.txtCode.Top() + f.txtCode.Height();
        EXPECT_GE(bottom, wanted - 7.5);
        EXPECT_LT(bottom, wanted + 300); // one row at most
    }
    // Where a point of the client area in twips lies on the screen.
    QPoint global(double x, double y) const
    {
        return f.clientWidget()->mapToGlobal(QPoint(forms::toPixels(x), forms::toPixels(y)));
    }
};

TEST_F(NavigatorTest, DisplayPopsUpTheQuickMenuOnlyWhenAlreadyLoaded)
{
    testsupport::PopupWatcher popups;
    f.Display();
    EXPECT_TRUE(f.bLoaded);
    EXPECT_TRUE(popups.positions().isEmpty());

    f.Display();
    ASSERT_EQ(popups.positions().size(), 1);
    EXPECT_EQ(popups.positions().first(), global(3500, 2000));

    f.Unload();
    EXPECT_FALSE(f.bLoaded);
    f.Display();
    EXPECT_EQ(popups.positions().size(), 1) << "first use after a new load";
}

TEST_F(NavigatorTest, ResizeKeepsTheMinimumAndCapsTheLayoutWidth)
{
    showAndActivate();
    struct Case {
        const char *what;
        double width, height;
        double wantWidth, wantHeight;
        double listWidth;
    };
    const Case cases[] = {
        {"below the minimum snaps back", 9000, 6000, 10530, 8400, 10270},
        {"between minimum and cap", 11505, 9000, 11505, 9000, 11245},
        {"beyond the cap", 15000, 9000, 15000, 9000, 12040},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.Move(f.Left(), f.Top(), c.width, c.height);
        QTest::qWait(20);
        EXPECT_TWIPS(f.Width(), c.wantWidth);
        EXPECT_TWIPS(f.Height(), c.wantHeight);
        for (const forms::Control *list : {static_cast<forms::Control *>(&f.txtCode),
                                           static_cast<forms::Control *>(&f.lbxProc1),
                                           static_cast<forms::Control *>(&f.lbxProc2)})
            EXPECT_TWIPS(list->Width(), c.listWidth) << list->Name().toStdString();
        const double T = c.wantHeight - f.Frame4.Height() - 550;
        EXPECT_TWIPS(f.Frame4.Top(), T);
        EXPECT_TWIPS(f.Frame6.Top(), T);
        EXPECT_TWIPS(f.txtClip.Top(), T + 90);
        EXPECT_TWIPS(f.cmdMore.Top(), T + 90);
        EXPECT_TWIPS(f.cmdColor.Top(), T + 590);
        EXPECT_TWIPS(f.txtClip.Width(), c.wantWidth - 180 - f.txtClip.Left()) << "the clip box follows the full width";
        expectCodeViewBottom(T - 60);
    }
}

TEST_F(NavigatorTest, SecondMinimisedResizeRestoresTheWindow)
{
    showAndActivate();
    f.setWindowState(forms::vbMinimized); // raises the first minimised Resize
    EXPECT_EQ(f.WindowState(), forms::vbMinimized) << "one minimised Resize keeps it minimised";
    EXPECT_TRUE(f.bWasMinimized);
    f.Form_Resize();
    EXPECT_EQ(f.WindowState(), forms::vbNormal);
    EXPECT_FALSE(f.bWasMinimized);
}

class FakeWindow : public navigator::HeldWindow {
public:
    FakeWindow(QString name, QStringList &log, std::shared_ptr<int> alive)
        : m_name(std::move(name)), m_log(log), m_alive(std::move(alive)) {}
    void stopWork() override { m_log << "stop " + m_name; }
    void unloadWindow() override { m_log << "unload " + m_name; }

private:
    QString m_name;
    QStringList &m_log;
    std::shared_ptr<int> m_alive;
};

TEST_F(NavigatorTest, ClosingStopsAndUnloadsEveryHeldWindowInOrder)
{
    QStringList log;
    auto alive = std::make_shared<int>();
    showAndActivate();
    f.held.mfrmMap = std::make_unique<FakeWindow>("map", log, alive);
    f.held.mfrmEdit = std::make_unique<FakeWindow>("copy", log, alive);
    FakeWindow lib("workshop", log, nullptr), dlg("dialog", log, nullptr);
    f.held.frmLib = &lib;
    f.held.frmDlg = &dlg;
    f.held.mfrmNote = std::make_unique<FakeWindow>("notes", log, alive);
    // The paste dialog was never opened.

    EXPECT_TRUE(f.Unload());
    EXPECT_EQ(log, (QStringList{"stop map", "stop copy", "stop workshop", "stop dialog", "stop notes",
                                "unload map", "unload copy", "unload workshop", "unload dialog",
                                "unload notes"}));
    EXPECT_FALSE(f.held.mfrmMap || f.held.mfrmEdit || f.held.mfrmNote);
    EXPECT_GT(alive.use_count(), 1) << "released windows go only once the event loop runs";
    QTest::qWait(10);
    EXPECT_EQ(alive.use_count(), 1);
    f.held.frmLib = nullptr;
    f.held.frmDlg = nullptr;
}

TEST_F(NavigatorTest, ReopeningStartsWithFreshState)
{
    showAndActivate();
    f.history.iHistCount = 5;
    f.history.iHistIndex = 3;
    f.favouriteDesigners << "frmMain";
    f.stack.iStackDepth = 2;
    f.stack.sStackComp = "Module1";
    f.sCopyRecord = "+frmMain{Caption}";
    f.lstSave.AddItem("saved view");
    addin::bMapHidden = true;
    f.cmdPrev.setEnabled(true);
    f.Unload();

    showAndActivate();
    EXPECT_EQ(f.history.iHistCount, 0);
    EXPECT_EQ(f.history.iHistIndex, 0);
    EXPECT_TRUE(f.favouriteDesigners.isEmpty());
    EXPECT_EQ(f.stack.iStackDepth, 0);
    EXPECT_TRUE(f.stack.sStackComp.isEmpty());
    EXPECT_TRUE(f.sCopyRecord.isEmpty());
    EXPECT_EQ(f.lstSave.ListCount(), 0);
    EXPECT_FALSE(addin::bMapHidden);
    EXPECT_FALSE(f.cmdPrev.Enabled());
    EXPECT_FALSE(f.cmdNext.Enabled());
    EXPECT_EQ(f.lbxProc, &f.lbxProc1);
    EXPECT_EQ(f.lbxComp, &f.lbxComp1);
    EXPECT_EQ(f.cmbSearch.List(0), QStringLiteral("Project Title"));
    EXPECT_EQ(f.cmbSearch.ListCount(), 1);
}

TEST_F(NavigatorTest, FirstActivationSetsUpTheToolbarOncePerLoad)
{
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        showAndActivate();
        f.Form_Activate(); // later activations change nothing
        auto &buttons = f.tlbr.Buttons();
        ASSERT_EQ(buttons.Count(), 25);
        EXPECT_FALSE(buttons(2).Enabled());
        EXPECT_FALSE(buttons(3).Enabled());
        EXPECT_TRUE(buttons(4).Enabled());
        EXPECT_EQ(buttons(9).ButtonMenus().Count(), 4);
        EXPECT_EQ(buttons(9).ButtonMenus()(2).Text(),
                  QStringLiteral("Add \\ Remove current CodeLine into Favorites List"));
        EXPECT_EQ(buttons(10).ButtonMenus().Count(), 2);
        EXPECT_EQ(buttons(14).ButtonMenus().Count(), 2);
        EXPECT_EQ(buttons(14).ButtonMenus()(2).Text(), QStringLiteral("Ruzuzi Didaze WorkShop"));
        EXPECT_EQ(f.lbxComp2.Top(), f.lbxComp1.Top());
        EXPECT_EQ(f.lbxProc2.Height(), f.lbxProc1.Height());
        f.Unload();
    }
}

TEST_F(NavigatorTest, ToolbarButtonsCarryTheirTagsStylesTooltipsAndImages)
{
    struct Case {
        int index;
        const char *tag;
        int style;
        const char *tip;
    };
    const Case cases[] = {
        {1, "", forms::tbrSeparator, ""},
        {2, "Previous", forms::tbrDefault, "Previous CodePoint"},
        {6, "History", forms::tbrDropdown, "CodePoint`s History"},
        {9, "Favorites", forms::tbrDropdown, "Add\\Remove Project Favorites"},
        {13, "", forms::tbrSeparator, ""},
        {17, "Pen", forms::tbrDefault, "Quick Declare of Variables or Procedure"},
        {21, "", forms::tbrSeparator, ""},
        {22, "Start", forms::tbrDropdown, "Start Template"},
        {25, "pExit", forms::tbrDefault, "Exit from Tolvan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        forms::ToolbarButton &b = f.tlbr.Buttons()(c.index);
        EXPECT_EQ(b.Tag(), QString::fromLatin1(c.tag));
        EXPECT_EQ(b.Style(), c.style);
        EXPECT_EQ(b.ToolTipText(), QString::fromLatin1(c.tip));
    }
    int separators = 0;
    for (int i = 1; i <= 25; ++i) {
        forms::ToolbarButton &b = f.tlbr.Buttons()(i);
        if (b.Style() == forms::tbrSeparator) {
            ++separators;
            continue;
        }
        EXPECT_FALSE(f.imgl.ListImages().Item(b.Image()).isEmpty()) << b.Tag().toStdString();
    }
    EXPECT_EQ(separators, 5);
}

TEST_F(NavigatorTest, ControlsShowTheirCaptionsAndTooltips)
{
    EXPECT_EQ(f.Caption(), QStringLiteral("Tolvan V 1.0"));
    const std::pair<controls::TvButton *, const char *> kinds[] = {
        {&f.axAllComp, "All Comp."}, {&f.axForms, "Forms"},     {&f.axControls, "Controls"},
        {&f.axClasses, "Classes"},   {&f.axModules, "Modules"}, {&f.axLastComp, "Selected"},
    };
    for (const auto &[button, caption] : kinds) {
        EXPECT_EQ(button->Caption(), QString::fromLatin1(caption));
        EXPECT_EQ(button->BorderStyle(), 1);
        EXPECT_FALSE(button->Picture().isEmpty());
    }
    for (controls::TvButton *b : {&f.cbSearch, &f.cmdColor, &f.cmGo, &f.cmdPrev, &f.cmdNext})
        EXPECT_EQ(b->BorderStyle(), 0) << b->Name().toStdString();
    EXPECT_EQ(f.cmdColor.Caption(), QStringLiteral("Off"));
    EXPECT_EQ(f.cmdColor.ToolTip(), QStringLiteral("Color analysis On\\Off"));
    EXPECT_EQ(f.cmdMore.Caption(), QStringLiteral("Max"));
    EXPECT_EQ(f.cbSearch.Caption(), QStringLiteral("Search"));
    EXPECT_EQ(f.optProcEvent.ToolTipText(), QStringLiteral("Shows CodeModule Events"));
    EXPECT_EQ(f.chkWhole.ToolTipText(), QStringLiteral("Check whole/not whole  word"));
    EXPECT_EQ(f.Frame4.ToolTipText(), QStringLiteral("All Project \\ Current CodeModule Selector"));
    EXPECT_EQ(f.optGroup.Caption(), QStringLiteral("Project group"));
    EXPECT_EQ(f.Label2.Caption(), QStringLiteral("Procedures and Declarations"));
    EXPECT_EQ(f.mnuIDETitle.Caption(), QStringLiteral("Project &Title"));
    EXPECT_FALSE(f.mnuIDE.Visible());
    EXPECT_FALSE(f.lstSave.Visible());
}

TEST_F(NavigatorTest, CodeViewHeaderLabelsStayWithinTheirOwnSpace)
{
    showAndActivate();
    const QString title = QStringLiteral(" Private Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" "
                                         "(ByVal hWnd As LongPtr, ByVal wMsg As Long, ByVal wParam As Long) As Long");
    for (forms::Label *label : {&f.lblSub, &f.Label5}) {
        SCOPED_TRACE(label->Name().toStdString());
        auto *shown = qobject_cast<QLabel *>(label->widget());
        ASSERT_NE(shown, nullptr);
        label->setCaption(title);
        EXPECT_EQ(label->Caption(), title) << "the caption keeps the whole text";
        EXPECT_TRUE(shown->text().endsWith(QChar(0x2026)));
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width());
        label->setCaption(QStringLiteral(" Sub Main()"));
        EXPECT_EQ(shown->text(), QStringLiteral(" Sub Main()")) << "a short caption is shown whole";
    }
    EXPECT_LT(f.lblSub.Left() + f.lblSub.Width(), f.Label5.Left());
}

TEST_F(NavigatorTest, ColourSwitchCaptionNamesTheNextAction)
{
    showAndActivate();
    // No list entry chosen: showing the entry again leaves the view as it is.
    f.lbxProc->setListIndex(-1);
    struct Step {
        int line;
        bool wantYesColor;
        const char *wantCaption;
    };
    // No line in the view, then line 7 of ten.
    const Step steps[] = {{0, true, "On"}, {0, false, "Off"}, {7, true, "On"}};
    for (const Step &s : steps) {
        if (s.line > 0) {
            for (int i = 1; i <= 10; ++i)
                f.txtCode.AddItem(QStringLiteral("Dim x%1 As Long").arg(i));
            f.txtCode.SetStrPos(s.line);
        }
        ASSERT_EQ(f.txtCode.ListIndex(), s.line);
        f.cmdColor_Click();
        EXPECT_EQ(f.txtCode.yesColor, s.wantYesColor);
        EXPECT_EQ(f.cmdColor.Caption(), QString::fromLatin1(s.wantCaption));
        EXPECT_EQ(f.txtCode.ListIndex(), s.line) << "the view stays on its line";
    }
}

TEST_F(NavigatorTest, MoreEnlargesTheCodeViewAndRestoresIt)
{
    showAndActivate();
    const double top = f.txtCode.Top(), height = f.txtCode.Height();
    f.cmdMore_Click();
    EXPECT_FALSE(f.cmGo.Visible());
    EXPECT_EQ(f.cmdMore.Caption(), QStringLiteral("Min"));
    EXPECT_EQ(f.sngCodeTop, top);
    EXPECT_TWIPS(f.txtCode.Top(), f.Frame1.Top() + 50);
    expectCodeViewBottom(f.txtCode.Top() + f.cmdMore.Top() - 580);

    f.cmdMore_Click();
    EXPECT_TRUE(f.cmGo.Visible());
    EXPECT_EQ(f.cmdMore.Caption(), QStringLiteral("Max"));
    EXPECT_EQ(f.txtCode.Top(), top);
    EXPECT_EQ(f.txtCode.Height(), height);

    // A new load starts from the design state, whatever the last closing left.
    f.cmdMore_Click();
    f.Unload();
    showAndActivate();
    EXPECT_TRUE(f.cmGo.Visible());
    EXPECT_EQ(f.cmdMore.Caption(), QStringLiteral("Max"));
    EXPECT_EQ(f.txtCode.Top(), top);
}

TEST_F(NavigatorTest, LoadPointsABareHelpFileAtTheAddInFolder)
{
    const QString folder = vb::App::Path();
    struct Case {
        const char *what;
        QString help;
        QString want;
    };
    const Case cases[] = {
        {"bare name", "Tolvan.hlp", vb::joinPath(folder, "Tolvan.hlp")},
        {"full path kept", "/usr/share/help/Tolvan.hlp", "/usr/share/help/Tolvan.hlp"},
        {"none stays none", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        vb::App::setHelpFile(c.help);
        f.Load();
        EXPECT_EQ(vb::App::HelpFile(), c.want);
        f.Unload();
    }
    vb::App::setHelpFile({});
}

TEST_F(NavigatorTest, ClickOnTheFreeAreaStopsADesignerSearch)
{
    showAndActivate();
    f.bSearchingDesigners = true;
    QTest::mouseClick(f.clientWidget(), Qt::LeftButton, {}, QPoint(660, 135));
    EXPECT_FALSE(f.bSearchingDesigners);
}

} // namespace
