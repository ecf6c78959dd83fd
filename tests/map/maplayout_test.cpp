// The graphical map's layout into a display list, and its replay.
#include <map/maplayout.h>
#include <map/mapreplay.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using map::MapDrawing;

namespace {

// Every character 60 twips wide.
double charWidth(const QString &text)
{
    return 60.0 * text.size();
}

// n boxes B1..Bn; box k refers to box k+1 (cyclically) and uses its member.
QStringList ring(int n)
{
    QStringList lines{"Project: Ring"};
    for (int k = 1; k <= n; ++k) {
        const QString next = QStringLiteral("B%1").arg(k % n + 1);
        lines << QStringLiteral("(0!)B%1").arg(k) << "Public members" << QStringLiteral("(5!)M%1 As Long").arg(k)
              << "Refers" << "(7!)( " + next + " )   x = 1" << "Uses"
              << QStringLiteral("(8!)( %1.M%2 As Long )   y = 2").arg(next).arg(k % n + 1);
    }
    return lines;
}

MapDrawing layout(const QStringList &lines, const QString &filter = {}, int *color = nullptr)
{
    int iColor = 1;
    return map::LayoutMap(lines, filter, QStringLiteral("Ring"), charWidth, 6345, color ? *color : iColor);
}

struct Record { float op, a, b; };

std::vector<Record> records(const MapDrawing &d)
{
    std::vector<Record> out;
    for (std::size_t i = 0; i + 2 < d.DrawList.size(); i += 3)
        out.push_back({d.DrawList[i], d.DrawList[i + 1], d.DrawList[i + 2]});
    return out;
}

// x of every connector lane, in drawing order.
std::vector<float> lanes(const MapDrawing &d)
{
    std::vector<float> out;
    const std::vector<Record> r = records(d);
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
        if (r[i].op == 1 && r[i].a == 4700 && r[i + 1].op == 2 && r[i + 1].a != 4700
            && (out.empty() || out.back() != r[i + 1].a))
            out.push_back(r[i + 1].a);
    return out;
}

} // namespace

TEST(LoadTreeLines, FilterKeepsTheListedBlocks)
{
    const QStringList tree{"Project: P", "(0!)Form1", "Public members", "(1!)Go", "(0!)Form2",
                           "(0!)Module1", "(0!)MyForm1", "(0!)Used in Form2 : c As UC", "Refers"};
    struct Case { const char *what; QString filter; QStringList want; };
    const Case cases[] = {
        {"two names", "Form1,Module1,", {"Project: P", "(0!)Form1", "Public members", "(1!)Go", "(0!)Module1"}},
        {"substring", "MyForm1,", {"Project: P", "(0!)Form1", "Public members", "(1!)Go", "(0!)MyForm1",
                                   "(0!)Used in Form2 : c As UC", "Refers"}},
        {"short filter copies all", "A,", tree},
        {"empty filter copies all", "", tree},
        // A standard module has no block: its map shows every block of the tree.
        {"names no block, copies all", "modCore,", tree},
        {"names only a placed user control, copies all", "UC,", tree},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(map::LoadTreeLines(tree, c.filter), c.want);
    }
}

TEST(LayoutMap, OneBoxWithItsRowsAndNoConnectors)
{
    const QStringList lines{"Project: P", "(0!)Form1", "Public members", "(12!)Visible As Boolean",
                            "Uses", "(3!)( Class1.Work )    [ On  Run  ]  Class1.Work"};
    const MapDrawing d = layout(lines);
    EXPECT_EQ(d.nBox, 1);
    EXPECT_EQ(d.BoxY[0], 800);
    EXPECT_EQ(d.yTotal, 800 + 5 * 240 + 40 + 480);
    EXPECT_EQ(d.nPages, 1);
    EXPECT_TRUE(lanes(d).empty());
    EXPECT_EQ(d.TextList, (QStringList{"Project: Ring", "Form1", "Public members", "Visible As Boolean",
                                       "Uses", "[ Run ]", " Class1.Work"}));
    const std::vector<Record> r = records(d);
    // Title: style 1, text 1 at (200, 200), style 0.
    EXPECT_EQ(r[0].op, 3); EXPECT_EQ(r[0].a, 1); EXPECT_EQ(r[0].b, 1);
    EXPECT_EQ(r[1].op, -1); EXPECT_EQ(r[1].a, 200); EXPECT_EQ(r[1].b, 200);
    // Box outline at width 3 from (200, 800).
    EXPECT_EQ(r[3].op, 30);
    EXPECT_EQ(r[4].op, 1); EXPECT_EQ(r[4].a, 200); EXPECT_EQ(r[4].b, 800);
    EXPECT_EQ(r[5].op, 2); EXPECT_EQ(r[5].a, 4700);
    EXPECT_EQ(r[6].op, 2); EXPECT_EQ(r[6].b, 800 + 5 * 240 + 40);
    // The header is centred from its width: (4500 - 300) / 2 + 200.
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].op == -2) {
            EXPECT_EQ(r[i].a, 2300);
            EXPECT_EQ(r[i].b, 820);
        }
    // A style-0 row ends at x 4600; the bracketed part comes first in style 6.
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i].op == -4)
            EXPECT_EQ(r[i].a, 4600 - 18 * 60);
        if (r[i].op == -6) {
            EXPECT_EQ(r[i - 1].op, 3); EXPECT_EQ(r[i - 1].a, 6);
            EXPECT_EQ(r[i].a, 4600 - 19 * 60);
        }
        if (r[i].op == -7)
            EXPECT_EQ(r[i].a, 4600 - 12 * 60);
    }
}

TEST(LayoutMap, LongRowsLoseThreeCharactersAtATime)
{
    const QString name(100, u'N');
    const MapDrawing d = layout({"Project: P", "(0!)" + name, "(1!)" + QString(80, u'x')});
    ASSERT_EQ(d.TextList.size(), 3);
    EXPECT_EQ(d.TextList[1].size(), 73);
    EXPECT_EQ(d.TextList[2].size(), 71) << "80 - 9 = 71 characters fit in 4410 twips";
    const std::vector<Record> r = records(d);
    for (const Record &rec : r)
        if (rec.op == -2)
            EXPECT_EQ(rec.a, (4500 - 6000) / 2 + 200) << "the header keeps the x of its full width";
}

// A long use row keeps its start ("[ " and the procedure) inside the box:
// it is cut at its end until it starts where left-aligned rows start (x 250),
// never on the outline at x 200.
TEST(LayoutMap, LongRowsStartInsideTheBox)
{
    for (int n = 68; n <= 80; ++n) {
        SCOPED_TRACE(n);
        const QString code = "c.Text = \"" + QString(n - 20, u'x') + u'"'; // the row: "[ Run ] " and code
        const MapDrawing d = layout({"Project: P", "(0!)Form1", "Uses", "(3!)( Class1.Work ) [ On Run ] " + code});
        ASSERT_EQ(d.TextList.size(), 5);
        EXPECT_EQ(d.TextList[3], "[ Run ]");
        EXPECT_TRUE(code.startsWith(d.TextList[4].mid(1)));
        for (const Record &r : records(d)) {
            if (r.op == -4)
                EXPECT_GE(r.a, 250) << "the row starts inside the box";
            if (r.op == -5)
                EXPECT_LE(r.a + 60 * d.TextList[4].size(), 4600) << "and ends inside it";
        }
    }
}

TEST(LayoutMap, LanesAreFarApartForFewBoxesAndCloserForMany)
{
    const std::vector<float> eight = lanes(layout(ring(8)));
    const std::vector<float> wantEight{5000, 5600, 6200, 6800, 7400, 8000, 8600, 9200, 9800, 10400,
                                       11000, 5300, 5900, 6500, 7100, 7700};
    EXPECT_EQ(eight, wantEight);
    const std::vector<float> twelve = lanes(layout(ring(12)));
    ASSERT_EQ(twelve.size(), 24u);
    EXPECT_EQ(twelve[20], 11000);
    EXPECT_EQ(twelve[21], 5150);
    EXPECT_EQ(twelve[22], 5450);
}

TEST(LayoutMap, ConnectorsJoinReferencesMembersAndPlacements)
{
    int iColor = 1;
    const QStringList lines{"Project: P",
                            "(0!)Form1", "Public members", "(-1!)Visible As Boolean",
                            "(0!)Class1", "Refers", "(4!)( Form1 )   Form1.Visible = True", "Uses",
                            "(4!)( Form1.Visible As Boolean )   Form1.Visible = True",
                            "(0!)UC1", "(0!)Used in Form1 : c1 As UC1"};
    const MapDrawing d = map::LayoutMap(lines, {}, "P", charWidth, 6345, iColor);
    EXPECT_EQ(d.nBox, 3);
    // One lane for the references to Form1 (Class1's Refers line and the
    // placement line in UC1), one for the member Visible.
    EXPECT_EQ(lanes(d), (std::vector<float>{5000, 5600}));
    EXPECT_EQ(iColor, 3) << "the colour counter moves once per lane";
    int arrows = 0;
    for (const Record &rec : records(d))
        arrows += rec.op == 1 && rec.a == 4830;
    EXPECT_EQ(arrows, 3);
}

TEST(LayoutMap, PagesRoundHalfToEven)
{
    // Ten one-row boxes: yTotal = 800 + 10 * 760 = 8400.
    QStringList lines{"Project: P"};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("(0!)C%1").arg(i);
    int iColor = 1;
    EXPECT_EQ(map::LayoutMap(lines, {}, "P", charWidth, 3360, iColor).nPages, 2) << "2.5 rounds to 2";
    EXPECT_EQ(map::LayoutMap(lines, {}, "P", charWidth, 2400, iColor).nPages, 4) << "3.5 rounds to 4";
    EXPECT_EQ(map::LayoutMap(lines, {}, "P", charWidth, 100000, iColor).nPages, 1);
    EXPECT_EQ(map::LayoutMap(lines, "C3,", "P", charWidth, 6345, iColor).nBox, 1);
}

// The filter of a standard module's map names only the module, which has
// no block: every box of the tree is drawn, with the connectors between them.
TEST(LayoutMap, AFilterNamingNoBlockDrawsEveryBox)
{
    struct Case { const char *what; QString filter; int boxes; };
    const Case cases[] = {
        {"the module alone", "modCore,", 3},
        {"the module twice", "modCore,modCore,", 3},
        {"a listed block among unknown names", "modCore,B2,", 1},
        {"short and unknown", "X,", 3},
    };
    const QStringList lines = ring(3);
    const MapDrawing whole = layout(lines);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MapDrawing d = layout(map::LoadTreeLines(lines, c.filter), c.filter);
        EXPECT_EQ(d.nBox, c.boxes);
        if (c.boxes == whole.nBox) {
            EXPECT_EQ(d.DrawList, whole.DrawList);
            EXPECT_EQ(d.TextList, whole.TextList);
        }
    }
}

namespace {

class RecordingSurface : public map::MapSurface {
public:
    QStringList log;
    void setTextColor(long color) override { log << QStringLiteral("color %1").arg(color, 0, 16); }
    void setFontBold(bool bold) override { log << QStringLiteral("bold %1").arg(bold); }
    void setFontSize(double points) override { log << QStringLiteral("size %1").arg(points); }
    void setDrawWidth(int width) override { log << QStringLiteral("width %1").arg(width); }
    void drawLine(double x1, double y1, double x2, double y2, long color) override
    {
        log << QStringLiteral("line %1,%2 %3,%4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(color, 0, 16);
    }
    void drawText(double x, double y, const QString &text) override
    {
        log << QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
    }
};

} // namespace

TEST(ReplayDrawing, BandShiftStylesAndTheTitleSize)
{
    MapDrawing d;
    d.TextList = {"Title", "Edge", "Below"};
    d.DrawList = {3, 1, 1,   -1, 200, 14760,        // style 1 (bold blue); the title at the band's top
                  3, 6, 1,   -2, 0, 14760 + 15410,  // style 6 (not bold); a text on the band's bottom
                  -3, 0, 14760 + 15411,             // below the band: not printed
                  30, 0, 0,                         // width 3
                  3, 3, 0,                          // line colour 3 (red)
                  1, 0, 100, 2, 0, 40000,           // crosses the band: drawn
                  1, 0, 100, 2, 0, 14000};          // above the band: skipped
    RecordingSurface surface;
    map::ReplayState state;
    map::replayDrawing(d, surface, 14760, 0, 15410, state);
    EXPECT_EQ(surface.log, (QStringList{"color ff0000", "bold 1", "text 200,0 Title", "size 8",
                                        "color 800080", "bold 0", "text 0,15410 Edge", "width 3",
                                        "line 0,-14660 0,25240 ff"}));
    EXPECT_TRUE(state.textSeen);
    surface.log.clear();
    map::replayDrawing(d, surface, 14760, 0, 15410, state);
    EXPECT_FALSE(surface.log.contains(QStringLiteral("size 8"))) << "the size switch is made once per print";
}

TEST(ReplayDrawing, PaletteWrapsBothWays)
{
    EXPECT_EQ(map::GetPaletteColor(0), 0x000000);
    EXPECT_EQ(map::GetPaletteColor(1), 0xFF0000);
    EXPECT_EQ(map::GetPaletteColor(11), 0x000000);
    EXPECT_EQ(map::GetPaletteColor(12), 0xFF0000);
    EXPECT_EQ(map::GetPaletteColor(-1), 0x000080);
    EXPECT_EQ(map::GetPaletteColor(10), 0x000080);
}
