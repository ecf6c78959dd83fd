// The map window driven offscreen: opening on a procedure, the component
// list, More Info, the project map, jumps, the search hand-back, Hide and
// Close, and the busy guard of a running build.
#include "mapfixture.h"

#include <map/frmdraw.h>
#include <map/frmmap.h>

#include <controls/codeview.h>
#include <controls/markup.h>

#include <addin/sharedstate.h>
#include <tests/controls/viewdriver.h>
#include <pdfpages.h>
#include <vbide/codepane.h>
#include <vbide/window.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

using maptest::MapFixture;

namespace {

// Runs `step` inside the window's modal loop once it is shown; a window
// the step leaves open is hidden so that the test goes on.
void whileShown(forms::Form &form, std::function<void()> step)
{
    QTimer::singleShot(0, [&form, step = std::move(step)] {
        step();
        if (form.isLoaded() && form.Visible()) {
            ADD_FAILURE() << "the window stayed open";
            form.Hide();
        }
    });
}

QStringList treeLines(map::frmMap &f)
{
    QStringList out;
    for (int i = 1; i <= f.ucTree.ListCount(); ++i)
        out << f.ucTree.List(i);
    return out;
}

QStringList comboItems(map::frmMap &f)
{
    QStringList out;
    for (int i = 0; i < f.cbComp.ListCount(); ++i)
        out << f.cbComp.List(i);
    return out;
}

int lineOf(map::frmMap &f, const QString &text)
{
    return int(treeLines(f).indexOf(text)) + 1;
}

} // namespace

class FrmMapTest : public MapFixture {
protected:
    map::frmMap f;

    void SetUp() override { addin::bMapHidden = false; }
    void TearDown() override
    {
        if (f.isLoaded())
            f.Unload();
        addin::bMapHidden = false;
    }

    // Opens the map on Form1's Helper and runs `step` while it is shown.
    void openOnHelper(std::function<void()> step)
    {
        loadShop();
        whileShown(f, std::move(step));
        f.Display(components(), QStringLiteral("Form1"), QStringLiteral(" Private Sub Helper(x As Long)"));
    }

    // Double clicks tree line n.
    void doubleClick(int n)
    {
        f.ucTree.SetStrPos(n);
        f.ucTree.onDblClick();
    }

    vbide::CodeSelection selectionIn(const char *component)
    {
        return components().Item(QString::fromLatin1(component))->CodeModule()->CodePane()->selection();
    }

    void buildWholeMap()
    {
        f.cbComp.setListIndex(int(comboItems(f).indexOf(QStringLiteral("Whole Project"))));
        f.cmdAllMap.setValue(true);
    }
};

TEST_F(FrmMapTest, OpensOnTheCallerTreeAndHides)
{
    bool shown = false;
    openOnHelper([&] {
        shown = f.Visible();
        EXPECT_EQ(f.Caption(), QStringLiteral("Project Dependencies and Map"));
        EXPECT_EQ(f.lblRes.Caption(), QStringLiteral("Form1"));
        EXPECT_EQ(treeLines(f), (QStringList{"Helper", "Run", "DoIt", "Command1_Click", "Form_Load"}));
        EXPECT_EQ(f.ucTree.ListIndex(), 1);
        EXPECT_EQ(comboItems(f), (QStringList{"Class1", "Form1", "Form10", "Module1", "UC1", "Whole Project"}));
        EXPECT_EQ(f.cbComp.Text(), QStringLiteral("Form1"));
        EXPECT_EQ(f.chkFiles.Value(), 1);
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Get Project Map"));
        f.CancelButton.setValue(true);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_TRUE(f.isLoaded()) << "Hide keeps the window and its tree";
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.ucTree.ListCount(), 5);
}

// Escape leaves the window as "Hide" does, from a button or the tree.
TEST_F(FrmMapTest, EscapeHidesTheWindow)
{
    for (bool inTree : {false, true}) {
        SCOPED_TRACE(inTree ? "in the tree" : "on the first control");
        addin::bMapHidden = false;
        openOnHelper([&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
            if (inTree)
                f.ucTree.SetFocus();
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && focus->window() == f.window());
            QTest::keyClick(focus, Qt::Key_Escape);
        });
        EXPECT_TRUE(addin::bMapHidden);
        EXPECT_TRUE(f.isLoaded()) << "Escape hides: the tree is kept";
        EXPECT_FALSE(f.Visible());
        f.Unload();
    }
}

// The window opens at its design size and can be resized: the tree takes the
// room, the buttons stay below it.
TEST_F(FrmMapTest, TheTreeGrowsWithTheWindow)
{
    openOnHelper([&] {
        EXPECT_NEAR(f.ScaleWidth(), 9810, 15);
        EXPECT_NEAR(f.ScaleHeight(), 7200, 15);
        EXPECT_NEAR(f.ucTree.Width(), 9585, 15);
        EXPECT_NEAR(f.ucTree.Height(), 6000, 240);
        EXPECT_FALSE(f.window()->minimumSize() == f.window()->maximumSize()) << "the window is sizable";
        struct Case { const char *what; double width, height; };
        const Case cases[] = {{"larger", 15000, 12000}, {"back to its first size", 9930, 7605}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            f.Move(f.Left(), f.Top(), c.width, c.height);
            QTest::qWait(20);
            const double W = f.ScaleWidth(), H = f.ScaleHeight();
            // The tree shows whole lines: its bottom lies within a line of the room given.
            EXPECT_NEAR(f.ucTree.Width(), W - 225, 15);
            EXPECT_NEAR(f.ucTree.Top() + f.ucTree.Height(), H - 615, 240);
            EXPECT_LT(f.ucTree.Top() + f.ucTree.Height(), f.cmdAllMap.Top());
            EXPECT_NEAR(f.OKButton.Top(), H - 480, 15);
            for (forms::Control *button : {static_cast<forms::Control *>(&f.cmdAllMap),
                                           static_cast<forms::Control *>(&f.cbComp),
                                           static_cast<forms::Control *>(&f.CancelButton)})
                EXPECT_NEAR(button->Top(), H - 495, 15) << button->Name().toStdString();
        }
        f.OKButton.setValue(true);
    });
}

TEST_F(FrmMapTest, CloseUnloadsWithoutHiding)
{
    openOnHelper([&] { f.OKButton.setValue(true); });
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(addin::bMapHidden);
}

TEST_F(FrmMapTest, WholeProjectIsOfferedBelowTwelveComponents)
{
    for (const int count : {11, 12}) {
        SCOPED_TRACE(count);
        vbide::VBE vbe2;
        auto owned = std::make_unique<vbide::VBProject>(&vbe2);
        vbide::VBProject *p = owned.get();
        vbe2.VBProjects().append(std::move(owned));
        for (int i = 0; i < count; ++i)
            p->VBComponents().Add(vbide::ComponentType::ClassModule);
        map::frmMap m;
        whileShown(m, [&] {
            EXPECT_EQ(m.cbComp.ListCount(), count < 12 ? count + 1 : count);
            EXPECT_EQ(m.cbComp.ListIndex(), 0) << "no component given: the first entry";
            m.OKButton.setValue(true);
        });
        m.Display(p->VBComponents(), QString(), QString());
    }
}

TEST_F(FrmMapTest, DoubleClickJumpsToTheCallLine)
{
    openOnHelper([&] {
        doubleClick(1); // the root
        EXPECT_TRUE(f.Visible());
        doubleClick(5); // Form_Load calls Helper on line 25
    });
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_EQ(selectionIn("Form1"), (vbide::CodeSelection{25, 1, 25, 1}));
}

TEST_F(FrmMapTest, SearchFromTheTreeIsHandedBackWithoutItsMarker)
{
    openOnHelper([&] { f.ucTree.onSearch(QChar(2) + QStringLiteral("Helper")); });
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.sSearch, QStringLiteral("Helper"));
    EXPECT_EQ(f.nSearchScope, 2);
}

TEST_F(FrmMapTest, MoreInfoAppendsTheReportAndJumpsFromIt)
{
    openOnHelper([&] {
        f.chkPubl.setValue(1);
        f.cmdFull.setValue(true);
        QStringList lines = treeLines(f);
        EXPECT_EQ(lines.mid(0, 7), (QStringList{"Helper", "Run", "DoIt", "Command1_Click",
                                                "Command1_Click", "Form_Load", ""}));
        EXPECT_TRUE(lines.contains(QStringLiteral("(6)Class1 :     Form1.Show")));
        const int files = int(lines.size());
        f.cmdFull.setValue(true);
        EXPECT_EQ(f.ucTree.ListCount(), files) << "a second click redraws the same";
        // A file line of a class does nothing; of a form it brings up the designer.
        doubleClick(lineOf(f, "(3)File:  " + dir.file(QStringLiteral("Class1.cls"))));
        EXPECT_TRUE(f.Visible());
        doubleClick(lineOf(f, "(6)Class1 :     Form1.Show"));
    });
    EXPECT_EQ(selectionIn("Class1"), (vbide::CodeSelection{6, 1, 6, 1}));

    addin::bMapHidden = false;
    whileShown(f, [&] { doubleClick(lineOf(f, "(2)File:  " + dir.file(QStringLiteral("Form10.frm")))); });
    f.Show(forms::vbModal);
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_TRUE(components().Item(QStringLiteral("Form10"))->DesignerWindow()->Visible());
}

TEST_F(FrmMapTest, ProjectMapBuildsAndTheComponentListResetsIt)
{
    openOnHelper([&] {
        buildWholeMap();
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Graphical Map"));
        EXPECT_TRUE(f.mapBuilt());
        EXPECT_EQ(f.ucTree.List(1), QStringLiteral("Project: Shop"));
        EXPECT_EQ(f.ucTree.List(2), QStringLiteral("(0!)Class1"));
        EXPECT_EQ(f.lblRes.Caption(), QStringLiteral("Form1")) << "the caption comes back after the build";
        doubleClick(lineOf(f, "(0!)Form1")); // a header: nothing
        EXPECT_TRUE(f.Visible());
        f.cbComp.setListIndex(0);
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Get Project Map"));
        EXPECT_FALSE(f.mapBuilt());
        EXPECT_EQ(f.ucTree.List(1), QStringLiteral("Project: Shop")) << "the tree stays until the next build";
        f.OKButton.setValue(true);
    });
}

TEST_F(FrmMapTest, ReportLinesJumpToTheLineThatMoved)
{
    openOnHelper([&] {
        f.cmdFull.setValue(true);
        // Three lines inserted above: the use of Form1.Show is found 3 lines lower.
        components().Item(QStringLiteral("Class1"))->CodeModule()->InsertLines(1, "'a\r\n'b\r\n'c");
        doubleClick(lineOf(f, "(6)Class1 :     Form1.Show"));
    });
    EXPECT_EQ(selectionIn("Class1"), (vbide::CodeSelection{9, 1, 9, 1}));
}

TEST_F(FrmMapTest, ARunningBuildRefusesClosingAndStopsOnAClick)
{
    openOnHelper([&] {
        bool sawBusy = false;
        QTimer::singleShot(0, [&] {
            // Runs in the build's event pump.
            sawBusy = f.busy();
            f.OKButton.setValue(true);
            f.CancelButton.setValue(true);
            f.window()->close();
            const int lines = f.ucTree.ListCount();
            f.cmdFull.setValue(true);
            EXPECT_EQ(f.ucTree.ListCount(), lines) << "More Info does nothing during a build";
            EXPECT_TRUE(f.isLoaded());
            EXPECT_TRUE(f.Visible());
            f.ucTree.onUcClick();
        });
        buildWholeMap();
        EXPECT_TRUE(sawBusy);
        EXPECT_FALSE(f.busy());
        EXPECT_FALSE(f.mapBuilt()) << "a stopped build is built anew";
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Get Project Map"));
        EXPECT_EQ(f.ucTree.ListCount(), 0);
        f.cmdAllMap.setValue(true);
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Graphical Map"));
        EXPECT_FALSE(f.busy());
        f.OKButton.setValue(true);
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(addin::bMapHidden);
}

// The button pressed again while the map is built: the window says that it
// builds, the button reads "Stop" and stops the build (as Escape does), and
// no graphical map of half a map is drawn. The next map is whole, and its
// graphical map names the component it shows.
TEST_F(FrmMapTest, TheButtonStopsARunningBuildAndDrawsOnlyWholeMaps)
{
    bool drawnWhileBuilding = false;
    // Stands by in any modal loop: a graphical map shown before the test
    // opens one on purpose is recorded and closed.
    std::function<void()> watchDraw = [&] {
        map::frmDraw &draw = f.DrawWindow();
        if (draw.isLoaded() && draw.Visible()) {
            drawnWhileBuilding = true;
            draw.cbCancel.setValue(true);
        }
    };
    openOnHelper([&] {
        f.cbComp.setListIndex(int(comboItems(f).indexOf(QStringLiteral("Form10"))));
        struct Stop { const char *what; std::function<void()> press; };
        const Stop stops[] = {
            {"the button again", [&] { f.cmdAllMap.setValue(true); }},
            {"Escape", [&] {
                 QWidget *focus = QApplication::focusWidget();
                 ASSERT_TRUE(focus && focus->window() == f.window());
                 QTest::keyClick(focus, Qt::Key_Escape);
             }},
        };
        for (const Stop &stop : stops) {
            SCOPED_TRACE(stop.what);
            bool sawBuilding = false;
            QTimer::singleShot(0, [&] {
                // In the build's event pump.
                sawBuilding = f.busy();
                EXPECT_TRUE(f.Caption().contains(QStringLiteral("building"))) << f.Caption().toStdString();
                EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Stop"));
                EXPECT_FALSE(f.OKButton.Enabled());
                EXPECT_FALSE(f.cbComp.Enabled());
                QTimer::singleShot(0, watchDraw);
                stop.press();
                QTimer::singleShot(0, watchDraw);
            });
            f.cmdAllMap.setValue(true);
            QTest::qWait(10);
            EXPECT_TRUE(sawBuilding);
            EXPECT_FALSE(drawnWhileBuilding) << "no graphical map of half a map";
            EXPECT_FALSE(f.busy());
            EXPECT_TRUE(f.Visible()) << "Escape stops the build, it does not hide";
            EXPECT_FALSE(f.mapBuilt());
            EXPECT_EQ(f.Caption(), QStringLiteral("Project Dependencies and Map"));
            EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Get Project Map"));
            EXPECT_TRUE(f.OKButton.Enabled());
            EXPECT_EQ(f.ucTree.ListCount(), 0);
        }

        f.cmdAllMap.setValue(true);
        ASSERT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Graphical Map"));
        const int mapLines = f.ucTree.ListCount();
        QString title;
        int boxes = 0;
        QStringList kept;
        QTimer::singleShot(0, [&] {
            map::frmDraw &draw = f.DrawWindow();
            title = draw.Label1.Caption();
            boxes = draw.drawing().nBox;
            kept = draw.keptLines();
            draw.cbCancel.setValue(true);
        });
        f.cmdAllMap.setValue(true);
        EXPECT_EQ(title, QStringLiteral("Map of Form10"));
        EXPECT_EQ(boxes, 3) << "Form10 and the two components that use it";
        EXPECT_EQ(kept.size(), mapLines) << "every line of the map";

        // More Info replaces the map with the report: no graphical map of that.
        f.cmdFull.setValue(true);
        EXPECT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Get Project Map"));
        EXPECT_FALSE(f.mapBuilt());
        f.OKButton.setValue(true);
    });
    EXPECT_FALSE(drawnWhileBuilding);
}

// Print Code of a tree longer than a page: every line stands at its level's left
// offset on every page, the first line of each page after the first included.
TEST_F(FrmMapTest, PrintCodeKeepsEachLevelOnEveryPage)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("tree.pdf"));
    QString failure;
    openOnHelper([&] {
        f.ucTree.Clear();
        for (int i = 1; i <= 100; ++i) {
            f.ucTree.AddTreeItem(QStringLiteral("Caller%1").arg(i), map::RootLevel, false);
            f.ucTree.AddTreeItem(QStringLiteral("Callee%1").arg(i), map::RootLevel + 1, false);
        }
        controls::CodeView *view = f.ucTree.view();
        view->setPrintFile(pdf);
        testsupport::MenuPicker picker({QStringLiteral("mnuPrint")});
        QTest::mouseClick(view->surface(), Qt::RightButton, Qt::NoModifier,
                          QPoint(view->gutterWidth() + 40, view->rowHeight() / 2));
        failure = picker.shown() ? picker.failure() : QStringLiteral("no menu");
        f.CancelButton.setValue(true);
    });
    ASSERT_EQ(failure, QString());
    const QList<QList<testsupport::PdfWord>> pages = testsupport::pdfWordsByPage(pdf);
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_GE(pages.size(), 2);
    QHash<QString, double> lefts; // the first left of each level's words
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const testsupport::PdfWord &word : pages[page]) {
            const QString level = word.text.startsWith(QLatin1String("Caller")) ? QStringLiteral("caller")
                                                                                 : QStringLiteral("callee");
            const double left = lefts.value(level, word.left);
            lefts.insert(level, left);
            EXPECT_NEAR(word.left, left, 0.5) << "page " << page + 1 << ", " << word.text.toStdString();
        }
    }
    EXPECT_GT(lefts.value(QStringLiteral("callee")), lefts.value(QStringLiteral("caller")) + 5);
}

// The window opens with the focus in the tree; the keys move in it, open and
// close its nodes, and Enter jumps as a double click does.
TEST_F(FrmMapTest, TheTreeByKeysAlone)
{
    const auto shown = [this](int line) { return !controls::isHiddenAttr(f.ucTree.view()->lineAttribute(line)); };
    QStringList steps;
    openOnHelper([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(f.ucTree.ownsWidget(focus)) << "the tree, not the first check box";
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            steps << QStringLiteral("%1%2").arg(f.ucTree.ListIndex()).arg(shown(3) ? "+" : "-");
        };
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down})
            key(k);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Form_Load calls Helper on line 25
    });
    // Run (line 2) holds DoIt and Command1_Click, closed at first.
    EXPECT_EQ(steps, (QStringList{"2-", "2+", "3+", "2+", "2-", "5-"}));
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_EQ(selectionIn("Form1"), (vbide::CodeSelection{25, 1, 25, 1}));
}
