// The graphical map window driven offscreen from the map window: drawing,
// scrolling, the click in the lanes, printing to PDF pages.
#include "mapfixture.h"

#include <map/frmdraw.h>
#include <map/frmmap.h>

#include <addin/sharedstate.h>
#include <scriptedprompts.h>

#include <QFile>
#include <QRegularExpression>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

using maptest::MapFixture;

namespace {

int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Pixels of the picture that are not the white background.
int inkOf(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
}

} // namespace

class FrmDrawTest : public MapFixture {
protected:
    map::frmMap f;

    void TearDown() override
    {
        if (f.isLoaded())
            f.Unload();
        addin::bMapHidden = false;
    }

    // Opens the map on `component`, builds the map for `choice` and runs
    // `step` while the graphical map is shown.
    void withGraphicalMap(const QString &component, const QString &choice,
                          std::function<void(map::frmDraw &)> step)
    {
        QTimer::singleShot(0, [&, step] {
            for (int i = 0; i < f.cbComp.ListCount(); ++i)
                if (f.cbComp.List(i) == choice)
                    f.cbComp.setListIndex(i);
            f.cmdAllMap.setValue(true);
            ASSERT_EQ(f.cmdAllMap.Caption(), QStringLiteral("Graphical Map"));
            QTimer::singleShot(0, [&, step] {
                map::frmDraw &draw = f.DrawWindow();
                step(draw);
                if (draw.isLoaded() && draw.Visible())
                    draw.cbCancel.setValue(true);
            });
            f.cmdAllMap.setValue(true);
            EXPECT_FALSE(f.DrawWindow().isLoaded()) << "the map window unloads the graphical map";
            EXPECT_FALSE(f.busy());
            f.OKButton.setValue(true);
        });
        f.Display(components(), component, QString());
    }

    // Form1 and 30 classes that use it: a map of several pages.
    void loadBig()
    {
        QStringList vbp{"Type=Exe", "Form=Form1.frm", "Name=\"Big\""};
        dir.write(QStringLiteral("Form1.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("Form1"))
                                                             + QStringList{"Public Sub Go()", "End Sub"}));
        for (int i = 1; i <= 30; ++i) {
            const QString name = QStringLiteral("Class%1").arg(i);
            dir.write(name + ".cls", maptest::crlf(maptest::classHeader(name) + QStringList{
                "Public Sub Work()", "    Form1.Go", "    Form1.Show", "End Sub"}));
            vbp << "Class=" + name + "; " + name + ".cls";
        }
        load(vbp);
    }

    // modCore, a standard module called from 12 classes, 4 forms and 3 other
    // modules; Class1 also shows Form1.
    void loadCalledModule()
    {
        QStringList vbp{"Type=Exe", "Module=modCore; modCore.bas", "Name=\"Gen\""};
        dir.write(QStringLiteral("modCore.bas"),
                  maptest::crlf({"Attribute VB_Name = \"modCore\"", "Option Explicit", "Public gCount As Long",
                                 "Public Sub LogLine(ByVal s As String)", "    gCount = gCount + 1", "End Sub"}));
        for (int i = 1; i <= 12; ++i) {
            const QString name = QStringLiteral("Class%1").arg(i);
            QStringList code{"Option Explicit", "Public Sub Work()", "    modCore.LogLine \"work\""};
            if (i == 1)
                code << "    Form1.Show";
            dir.write(name + ".cls", maptest::crlf(maptest::classHeader(name) + code + QStringList{"End Sub"}));
            vbp << "Class=" + name + "; " + name + ".cls";
        }
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("Form%1").arg(i);
            dir.write(name + ".frm", maptest::crlf(maptest::formHeader(name) + QStringList{
                "Private Sub Form_Load()", "    LogLine Me.Caption", "End Sub"}));
            vbp << "Form=" + name + ".frm";
        }
        for (int i = 1; i <= 3; ++i) {
            const QString name = QStringLiteral("modUse%1").arg(i);
            dir.write(name + ".bas", maptest::crlf({"Attribute VB_Name = \"" + name + "\"",
                                                    "Public Sub Go()", "    LogLine \"go\"", "End Sub"}));
            vbp << "Module=" + name + "; " + name + ".bas";
        }
        load(vbp);
    }

    // Component blocks of the map window's tree.
    int treeBlocks()
    {
        int blocks = 0;
        for (int i = 2; i <= f.ucTree.ListCount(); ++i)
            blocks += f.ucTree.List(i).startsWith(QStringLiteral("(0!)"))
                && !f.ucTree.List(i).startsWith(QStringLiteral("(0!)Used in "));
        return blocks;
    }
};

TEST_F(FrmDrawTest, DrawsScrollsAndPrintsOnePage)
{
    loadShop();
    bool shown = false;
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Whole Project"), [&](map::frmDraw &draw) {
        shown = draw.Visible();
        EXPECT_EQ(draw.Caption(), QStringLiteral("Graphical Map"));
        EXPECT_EQ(draw.lblServ.Caption(), QStringLiteral("Shop"));
        EXPECT_EQ(draw.Label1.Caption(), QStringLiteral("Whole Project Map"));
        EXPECT_EQ(draw.drawing().nBox, 4);
        EXPECT_EQ(draw.drawing().TextList.first(), QStringLiteral("Project: Shop"));
        EXPECT_EQ(draw.vs.Max(), draw.drawing().nPages * 100);
        EXPECT_EQ(draw.vs.SmallChange(), 8);
        EXPECT_EQ(draw.vs.LargeChange(), 4);
        const QImage first = draw.pic.image();
        EXPECT_GT(inkOf(first), 1000);

        // A click left of x 6000 changes nothing; right of it the same picture is drawn again.
        draw.pic.onMouseUp(1, 0, 7000, 100);
        draw.pic.onClick();
        EXPECT_EQ(draw.pic.image(), first);

        draw.vs.setValue(draw.vs.Max());
        EXPECT_EQ(inkOf(draw.pic.image()), 0) << "at the maximum only the space below the drawing shows";
        draw.vs.setValue(0);
        EXPECT_EQ(draw.pic.image(), first);

        draw.printFileName = dir.file(QStringLiteral("map.pdf"));
        draw.cbPrint.setValue(true);
        EXPECT_EQ(pdfPages(draw.printFileName), 1);
        EXPECT_TRUE(draw.Visible()) << "printing keeps the window open";
    });
    EXPECT_TRUE(shown);
}

TEST_F(FrmDrawTest, AMapOfOneComponentIsTitledWithIt)
{
    loadShop();
    QString title;
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Class1"),
                     [&](map::frmDraw &draw) { title = draw.Label1.Caption(); });
    EXPECT_EQ(title, QStringLiteral("Map of Class1"));
}

TEST_F(FrmDrawTest, ALargeMapPrintsOnSeveralPages)
{
    loadBig();
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Form1"), [&](map::frmDraw &draw) {
        EXPECT_EQ(draw.drawing().nBox, 31);
        const int pages = draw.printPageCount();
        EXPECT_GE(pages, 3);
        EXPECT_EQ(pages, int(draw.drawing().yTotal / 15100) + 1);
        draw.printFileName = dir.file(QStringLiteral("big.pdf"));
        draw.cbPrint.setValue(true);
        EXPECT_EQ(pdfPages(draw.printFileName), pages) << "no blank page after the last";
        draw.vs.setValue(150);
        EXPECT_GT(inkOf(draw.pic.image()), 1000) << "scrolled into the middle of the drawing";
    });
}

// A standard module has no block of its own: its map draws and prints the
// blocks the tree shows. A class or a form keeps the map of its neighbourhood.
TEST_F(FrmDrawTest, TheMapOfAStandardModuleDrawsTheBlocksTheTreeShows)
{
    loadCalledModule();
    struct Case {
        const char *choice;
        int boxes;
        bool wholeTree;
    };
    const Case cases[] = {
        {"modCore", 16, true},
        {"modUse2", 16, true},
        {"Form1", 2, false},
        {"Class5", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        const QString pdf = dir.file(QStringLiteral("%1.pdf").arg(c.choice));
        int pages = 0;
        withGraphicalMap(QStringLiteral("Class1"), c.choice, [&](map::frmDraw &draw) {
            EXPECT_EQ(draw.drawing().nBox, c.boxes);
            if (c.wholeTree) {
                EXPECT_EQ(draw.drawing().nBox, treeBlocks());
                EXPECT_EQ(draw.keptLines().size(), f.ucTree.ListCount());
            }
            EXPECT_GT(inkOf(draw.pic.image()), 1000);
            pages = draw.printPageCount();
            draw.printFileName = pdf;
            draw.cbPrint.setValue(true);
        });
        EXPECT_EQ(pdfPages(pdf), pages);
        if (c.wholeTree) {
            EXPECT_GE(pages, 2);
        }
    }
}

TEST_F(FrmDrawTest, APrintErrorIsShownAndTheWindowStays)
{
    loadShop();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Whole Project"), [&](map::frmDraw &draw) {
        draw.printFileName = dir.file(QStringLiteral("missing/folder/map.pdf"));
        draw.cbPrint.setValue(true);
        EXPECT_TRUE(draw.Visible());
    });
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("Printer error")));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("Tolvan")) << "no title of its own";
}

TEST_F(FrmDrawTest, AnEmptyTreeShowsNothing)
{
    map::frmDraw draw;
    QString filter;
    draw.Display(filter); // no tree
    EXPECT_FALSE(draw.isLoaded());
}

// Escape closes the graphical map as "Close" does.
TEST_F(FrmDrawTest, EscapeClosesTheGraphicalMap)
{
    loadBig();
    bool shown = false;
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Form1"), [&](map::frmDraw &draw) {
        shown = draw.Visible();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == draw.window() ? focus : draw.pic.widget(), Qt::Key_Escape);
        EXPECT_FALSE(draw.Visible()) << "Escape closed it, not the test";
    });
    EXPECT_TRUE(shown);
}

// Resized or maximised, the window's drawing area follows: the picture fills
// it, the scroll bar stays at its right edge with a range that fits the new
// height, and a window narrower than the drawing scrolls sideways.
TEST_F(FrmDrawTest, TheDrawingAreaFollowsTheWindow)
{
    loadBig();
    withGraphicalMap(QStringLiteral("Form1"), QStringLiteral("Form1"), [&](map::frmDraw &draw) {
        const int designInk = inkOf(draw.pic.image());
        struct Case {
            const char *what;
            double width, height;
        };
        const Case cases[] = {
            {"larger", 18000, 13000},
            {"narrower than the drawing", 8000, 6000},
            {"back to the design", 12105, 8115},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            draw.Move(draw.Left(), draw.Top(), c.width, c.height);
            QTest::qWait(20);
            const double W = draw.ScaleWidth(), H = draw.ScaleHeight();
            const bool sideways = W - 540 < 11445 - 1;
            EXPECT_NEAR(draw.pic.Width(), W - 540, 15);
            EXPECT_NEAR(draw.pic.Top() + draw.pic.Height() + (sideways ? draw.hs.Height() : 0), H - 600, 15);
            EXPECT_NEAR(draw.vs.Left(), draw.pic.Left() + draw.pic.Width() - 30, 15);
            EXPECT_NEAR(draw.vs.Height(), draw.pic.Height() + 30, 15);
            EXPECT_EQ(draw.hs.Visible(), sideways);
            EXPECT_NEAR(draw.cbCancel.Top(), H - 495, 15);
            EXPECT_NEAR(draw.cbPrint.Top(), H - 495, 15);
            const int pages = std::max(1, int(std::nearbyint(draw.drawing().yTotal / draw.pic.Height())));
            EXPECT_EQ(draw.vs.Max(), pages * 100) << "the scroll range fits the picture's height";
            EXPECT_GE(draw.pic.image().height(), forms::toPixels(draw.pic.Height()) - 2);
        }
        draw.Move(draw.Left(), draw.Top(), 18000, 13000);
        QTest::qWait(20);
        EXPECT_GT(inkOf(draw.pic.image()), designInk) << "the taller picture shows more of the map";

        draw.Move(draw.Left(), draw.Top(), 8000, 6000);
        QTest::qWait(20);
        const QImage left = draw.pic.image();
        draw.hs.setValue(draw.hs.Max());
        EXPECT_NE(draw.pic.image(), left) << "scrolled to the lanes on the right";
        EXPECT_NEAR(draw.pic.Width() + draw.hs.Max(), 11445, 15) << "the last lanes come into view";
    });
}
