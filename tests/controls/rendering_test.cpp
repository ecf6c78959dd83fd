// What a user sees: rows drawn into an image (row painter) and the grabbed
// widget (level colours, current line, scrolling).
#include <controls/codedocument.h>
#include <controls/codesurface.h>
#include <controls/markup.h>
#include <controls/rowpainter.h>
#include <controls/codeview.h>
#include <controls/viewcolors.h>

#include <qtprinters.h>

#include <QApplication>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace controls;

namespace {

const QString K = QString(QChar(2));
const QString O = QStringLiteral("/+\\");
const QString C = QStringLiteral("/-\\");

int countColor(const QImage &img, QRect area, QColor color)
{
    area = area.intersected(img.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (img.pixelColor(x, y).rgb() == color.rgb())
                ++n;
        }
    }
    return n;
}

// Text pixels are blended with the white background: a pixel is ink of
// `color` when it lies on the line from white to that colour, at least half way.
bool isInk(QColor pixel, QColor color)
{
    const int p[3] = {pixel.red(), pixel.green(), pixel.blue()};
    const int c[3] = {color.red(), color.green(), color.blue()};
    double amount = -1;
    for (int i = 0; i < 3; ++i) {
        if (c[i] == 255) {
            if (p[i] < 250)
                return false;
            continue;
        }
        const double a = (255.0 - p[i]) / (255.0 - c[i]);
        if (amount >= 0 && std::abs(a - amount) > 0.08)
            return false;
        amount = amount < 0 ? a : amount;
    }
    return amount >= 0.5;
}

int countInk(const QImage &img, QRect area, QColor color)
{
    area = area.intersected(img.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(img.pixelColor(x, y), color))
                ++n;
        }
    }
    return n;
}

// The darkest channel value in an area (255 = nothing drawn).
int darkest(const QImage &img, QRect area)
{
    area = area.intersected(img.rect());
    int d = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            d = std::min({d, c.red(), c.green(), c.blue()});
        }
    }
    return d;
}

// Draws lines of a document into an image, one row each.
class RowFixture {
public:
    RowFixture()
    {
        metrics.font = QFont(QStringLiteral("Liberation Sans"));
        metrics.font.setPointSizeF(9.75);
        const QFontMetricsF fm(metrics.font);
        metrics.rowHeight = int(std::ceil(fm.height()));
        metrics.gutterWidth = int(std::round(fm.horizontalAdvance(QStringLiteral("    "))));
        metrics.rowWidth = 400;
        images.runMarkEnd = QPixmap(12, 12);
        images.runMarkEnd.fill(QColor(1, 2, 3));
        QPixmap icon(12, 12);
        icon.fill(QColor(4, 5, 6));
        images.icons.append(icon);
    }
    QImage draw(int line, Highlight highlight = Highlight::None, int hOffset = 0, bool focused = true,
                int titleKind = 0)
    {
        QImage img(metrics.rowWidth, metrics.rowHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        RowStyle style;
        style.document = &doc;
        style.metrics = &metrics;
        style.images = &images;
        style.levels = &levels;
        style.gutter = QColor(200, 200, 200);
        style.hOffset = hOffset;
        style.focused = focused;
        style.titleKind = titleKind;
        drawLine(p, style, 0, line, highlight);
        return img;
    }
    QRect textArea() const { return QRect(metrics.gutterWidth + 1, 0, 400, metrics.rowHeight); }
    qreal width(const QString &s) const { return textWidth(metrics.font, s); }

    CodeDocument doc;
    ViewMetrics metrics;
    ViewImages images;
    LevelColors levels;
};

} // namespace

TEST(RowPainter, TextBeforeAMarkerUsesTheLevelBeforeIt)
{
    RowFixture f;
    f.doc.addLine(K + QStringLiteral("If") + O + QStringLiteral(" cond"));
    const QImage img = f.draw(1);
    const int x0 = f.metrics.gutterWidth;
    const int ifEnd = x0 + int(f.width(QStringLiteral(" If")));
    const QRect keyword(x0, 0, ifEnd - x0, f.metrics.rowHeight);
    const QRect condition(ifEnd + 1, 0, 100, f.metrics.rowHeight);
    EXPECT_GT(countInk(img, keyword, Qt::black), 0);
    EXPECT_EQ(countInk(img, keyword, Qt::blue), 0);
    EXPECT_GT(countInk(img, condition, Qt::blue), 0) << "level 34 is blue";
    EXPECT_EQ(countInk(img, condition, Qt::black), 0);
}

TEST(RowPainter, LevelColourTable)
{
    LevelColors levels;
    struct Case { int level; QColor color; };
    const Case cases[] = {{33, Qt::black}, {34, Qt::blue}, {35, QColor(0, 128, 0)}, {36, Qt::red},
                          {37, Qt::magenta}, {38, QColor(0, 128, 128)}, {43, QColor(128, 0, 0)},
                          {44, Qt::black}, {201, Qt::red}, {-1, QColor(128, 0, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(levels.forLevel(c.level).rgb(), c.color.rgb());
    }
}

TEST(RowPainter, RowBackgrounds)
{
    struct Case {
        const char *what;
        bool marked;
        Highlight highlight;
        bool focused;
        QColor background;
    };
    const Case cases[] = {
        {"plain", false, Highlight::None, true, Qt::white},
        {"current focused", false, Highlight::Current, true, QColor(160, 255, 220)},
        {"current unfocused", false, Highlight::Current, false, QColor(210, 255, 230)},
        {"marked", true, Highlight::None, true, QColor(192, 192, 192)},
        {"marked current", true, Highlight::Current, true, QColor(128, 128, 128)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RowFixture f;
        f.doc.addLine(QStringLiteral("x"));
        if (c.marked)
            f.doc.lines().setAttribute(1, f.doc.lines().attribute(1) | attr::Marked);
        const QImage img = f.draw(1, c.highlight, 0, c.focused);
        EXPECT_EQ(img.pixelColor(300, f.metrics.rowHeight / 2).rgb(), c.background.rgb());
        EXPECT_EQ(img.pixelColor(f.metrics.gutterWidth, 2).rgb(), QColor(Qt::black).rgb())
            << "gutter separator";
        if (c.highlight == Highlight::Current && !c.focused) {
            EXPECT_EQ(img.pixelColor(300, 0).rgb(), QColor(0, 255, 0).rgb()) << "green frame";
        }
    }
}

// The focused view's current row wears a dotted frame after the gutter: the keys'
// place shows. Other rows and an unfocused view have none.
TEST(RowPainter, FocusedCurrentRowIsFramedDotted)
{
    const auto blackOnEdges = [](const QImage &img, int from) {
        int n = 0;
        for (int x = from; x < img.width(); ++x)
            for (int y : {0, img.height() - 1})
                n += img.pixelColor(x, y).rgb() == QColor(Qt::black).rgb() ? 1 : 0;
        return n;
    };
    RowFixture f;
    f.doc.addLine(QStringLiteral("x"));
    const int from = f.metrics.gutterWidth + 1;
    const int focused = blackOnEdges(f.draw(1, Highlight::Current, 0, true), from);
    EXPECT_GT(focused, f.metrics.rowWidth / 3);
    EXPECT_LT(focused, 2 * (f.metrics.rowWidth - from)) << "dotted, not solid";
    EXPECT_EQ(blackOnEdges(f.draw(1, Highlight::Current, 0, false), from), 0);
    EXPECT_EQ(blackOnEdges(f.draw(1, Highlight::None, 0, true), from), 0);
}

// A comment on a marked row (grey, as comments are) is drawn darker, so that
// commented lines still read while they are marked.
TEST(RowPainter, CommentOnAMarkedRowShows)
{
    RowFixture f;
    f.doc.setGrid(QStringLiteral("VB"));
    f.doc.addLine(QStringLiteral("' x = 1"));
    f.doc.lines().setAttribute(1, f.doc.lines().attribute(1) | attr::Marked);
    const QImage marked = f.draw(1);
    EXPECT_LT(darkest(marked, f.textArea()), 170) << "ink darker than the marked background";
    const QImage current = f.draw(1, Highlight::Current);
    int lighter = 0;
    const QRect area = f.textArea().intersected(current.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lighter += QColor(current.pixel(x, y)).red() > 150 ? 1 : 0;
    EXPECT_GT(lighter, 0) << "on the dark marked current row the comment is the light grey";
}

TEST(RowPainter, HiddenLineDrawsBackgroundOnly)
{
    RowFixture f;
    f.doc.addTreeItem(QStringLiteral("Hidden"), 33, true);
    const QImage img = f.draw(1);
    EXPECT_EQ(countColor(img, f.textArea(), Qt::white), f.textArea().intersected(img.rect()).width()
                                                            * f.metrics.rowHeight);
}

TEST(RowPainter, RunHeadCircleInTheGutter)
{
    RowFixture f;
    f.doc.addLine(QStringLiteral("x"));
    f.doc.lines().setAttribute(1, 33 | attr::CollapsedHead);
    const QImage img = f.draw(1);
    const QRect gutter(0, 0, f.metrics.gutterWidth, f.metrics.rowHeight);
    EXPECT_GT(countColor(img, gutter, Qt::yellow), 0);
}

TEST(RowPainter, HeadingsLinksAndComments)
{
    struct Case {
        const char *what;
        const char *grid;   // nullptr: mode 0
        QString stored;
        int hOffset;
        QColor color;
        bool present;
    };
    const Case cases[] = {
        {"heading navy", "VB", "::Section", 0, QColor(0, 0, 128), true},
        {"heading with offset is plain", "VB", "::Section", 1, QColor(0, 0, 128), false},
        {"link purple", nullptr, "<HREF=x>Caption", 0, QColor(128, 0, 128), true},
        {"no > is plain", nullptr, "<HREF=x Caption", 0, QColor(128, 0, 128), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RowFixture f;
        if (c.grid)
            f.doc.setGrid(QString::fromLatin1(c.grid));
        f.doc.addLine(c.stored);
        const QImage img = f.draw(1, Highlight::None, c.hOffset);
        EXPECT_EQ(countInk(img, f.textArea(), c.color) > 0, c.present);
    }
    // Comments are grey from where they start: nothing darker than QBColor(7).
    struct Grey {
        const char *what;
        const char *grid;
        QString stored;
        bool grey;
    };
    const Grey greys[] = {
        {"VB comment", "VB", "' comment here", true},
        {"apostrophe at 3 always comments", "VB", "' \"x\"", true},
        {"apostrophe in a literal", "VB", "x = \"it's\" + \"y\"", false},
        {"SQL continuation", "SQL", QString(QChar(6)) + "comment", true},
        {"SQL line comment", "SQL", "-- comment", true},
        {"no comments in text mode", "TEXT", "' comment here", false},
        {"Rem line", "VB", "REM Asks for a name and a type", true},
        {"a word beginning Rem is code", "VB", "Remark = 1", false},
    };
    for (const Grey &g : greys) {
        SCOPED_TRACE(g.what);
        RowFixture f;
        f.doc.setGrid(QString::fromLatin1(g.grid));
        f.doc.addLine(g.stored);
        const QImage img = f.draw(1);
        EXPECT_LT(darkest(img, f.textArea()), 250) << "something is drawn";
        EXPECT_EQ(darkest(img, f.textArea()) >= 185, g.grey);
    }
}

TEST(RowPainter, IconPrefixDrawsThePicture)
{
    RowFixture f;
    f.doc.addLine(QChar(4) + QStringLiteral("1") + QChar(4) + QStringLiteral("Wizard"));
    f.doc.addLine(QChar(4) + QStringLiteral("*") + QChar(4) + QStringLiteral("Wizard"));
    f.doc.addLine(QChar(4) + QStringLiteral("7") + QChar(4) + QStringLiteral("Wizard"));
    EXPECT_GT(countColor(f.draw(1), f.textArea(), QColor(4, 5, 6)), 0);
    EXPECT_GT(countColor(f.draw(2), f.textArea(), QColor(1, 2, 3)), 0);
    const QImage missing = f.draw(3);
    EXPECT_GT(countInk(missing, f.textArea(), Qt::black), 0) << "text still drawn";
}

TEST(RowPainter, TreeNodeBoxes)
{
    RowFixture f;
    f.doc.setGrid(QStringLiteral("TREE"));
    const QString located = QChar(3) + QStringLiteral("(12!)") + K + QStringLiteral("Name");
    f.doc.addTreeItem(located, 34, false);                       // 1: next line shown -> minus
    f.doc.addTreeItem(QStringLiteral("Child"), 35, false);        // 2: next hidden -> plus
    f.doc.addTreeItem(QStringLiteral("Grandchild"), 36, true);    // 3
    f.doc.addTreeItem(QChar(3) + QStringLiteral("Name"), 34, false);   // 4: no box
    const QColor blue(Qt::blue);
    const QFontMetricsF fm(f.metrics.font);
    auto boxArea = [&](int indent) {
        const int x0 = f.metrics.gutterWidth + int(fm.horizontalAdvance(QString(indent - 5, u' ')));
        return QRect(x0, 0, 14, f.metrics.rowHeight);
    };
    // Pixels of the level colour in the box's middle column, inside its frame.
    auto verticalStroke = [&](const QImage &img, int indent, QColor color) {
        const QRect box = boxArea(indent);
        int best = 0;
        for (int x = box.left() + 3; x < box.left() + 9; ++x)
            best = std::max(best, countColor(img, QRect(x, 4, 1, f.metrics.rowHeight - 8), color));
        return best;
    };
    const QImage open = f.draw(1);
    EXPECT_GT(countColor(open, boxArea(12), blue), 0) << "box in the level colour";
    const QImage closed = f.draw(2);
    EXPECT_GT(countColor(closed, boxArea(24), QColor(0, 128, 0)), 0);
    EXPECT_GE(verticalStroke(closed, 24, QColor(0, 128, 0)), 4) << "plus sign";
    EXPECT_LE(verticalStroke(open, 12, blue), 1) << "minus sign";
    const QImage noBox = f.draw(4);
    EXPECT_EQ(countColor(noBox, boxArea(12), blue), 0);
}

// The run mark of a library entry stands after its caption with a gap,
// at every depth of the tree.
TEST(RowPainter, RunMarkLeavesTheCaptionFree)
{
    RowFixture f;
    f.metrics.rowWidth = 600; // the key, 200 blanks on, lies beyond the row
    f.images.runMark = f.images.runMarkEnd;
    const QString gap(200, u' ');
    f.doc.addTreeItem(QStringLiteral("Make form") + gap + QStringLiteral("{MAKE}!"), 34, false);
    f.doc.addTreeItem(QStringLiteral("Wide caption WWW") + gap + QStringLiteral("{WIDE}!"), 35, false);
    f.doc.addTreeItem(QStringLiteral("Notes") + gap + QStringLiteral("{NOTES}"), 36, false);
    const QColor mark(1, 2, 3);
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        const QImage img = f.draw(line, Highlight::None, 0, true, 1);
        int markLeft = -1;
        for (int x = f.metrics.gutterWidth + 1; x < img.width() && markLeft < 0; ++x)
            if (countColor(img, QRect(x, 0, 1, img.height()), mark) > 0)
                markLeft = x;
        ASSERT_GT(markLeft, 0) << "the mark is drawn";
        int inkRight = -1;
        for (int x = f.metrics.gutterWidth + 1; x < markLeft; ++x)
            if (darkest(img, QRect(x, 0, 1, img.height())) < 128)
                inkRight = x;
        const int captionRight = [&] {
            for (int x = img.width() - 1; x > markLeft + f.metrics.gutterWidth + 1; --x)
                if (darkest(img, QRect(x, 0, 1, img.height())) < 128)
                    return x;
            return -1;
        }();
        EXPECT_EQ(captionRight, -1) << "nothing of the caption right of the mark";
        EXPECT_GE(markLeft - inkRight, 3) << "a gap between the caption and the mark";
    }
}

TEST(RowPainter, GridColumns)
{
    RowFixture f;
    f.doc.setGrid(QStringLiteral("|2000,4000"));
    f.metrics.rowWidth = 400;
    f.doc.addLine(QStringLiteral("a|b|c|d"));
    const QImage img = f.draw(1);
    const int first = qRound(2000 / 15.0);
    const int second = qRound(4000 / 15.0);
    EXPECT_EQ(img.pixelColor(first, f.metrics.rowHeight / 2).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(img.pixelColor(second, f.metrics.rowHeight / 2).rgb(), QColor(Qt::black).rgb());
    EXPECT_GT(countInk(img, QRect(first + 2, 0, 40, f.metrics.rowHeight), Qt::black), 0) << "b";
    EXPECT_GT(countInk(img, QRect(second + 2, 0, 60, f.metrics.rowHeight), Qt::black), 0) << "c|d";
    EXPECT_EQ(countInk(img, QRect(f.metrics.gutterWidth + 40, 0, first - f.metrics.gutterWidth - 42,
                                    f.metrics.rowHeight), Qt::black), 0);
}

namespace {

QImage grabSurface(CodeView &box)
{
    return box.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect rowRect(const CodeView &box, int row)
{
    return QRect(box.gutterWidth() + 1, (row - 1) * box.rowHeight(), 300, box.rowHeight());
}

} // namespace

TEST(CodeViewView, LevelColoursAndCurrentLine)
{
    CodeView box;
    box.resize(300, 12 * box.rowHeight());
    box.sGrid(QStringLiteral("VB"));
    box.setText(QStringLiteral("Sub A()\r\nIf a Then\r\nx = 1\r\nEnd If\r\nEnd Sub\r\n"));
    const QImage img = grabSurface(box);
    EXPECT_GT(countInk(img, rowRect(box, 3), Qt::blue), 0) << "inside the If block";
    EXPECT_EQ(countInk(img, rowRect(box, 1), Qt::blue), 0);
    // Row 1 is current; the view has no focus: light green, framed.
    EXPECT_GT(countColor(img, rowRect(box, 1), QColor(210, 255, 230)), 100);
    EXPECT_EQ(countColor(img, rowRect(box, 2), QColor(210, 255, 230)), 0);
}

TEST(CodeViewView, FocusedCurrentLineAndFocusLoss)
{
    QWidget window;
    window.resize(400, 300);
    CodeView box(&window);
    box.setGeometry(0, 0, 300, 10 * box.rowHeight());
    box.setText(QStringLiteral("a\r\nb\r\nc\r\n"));
    QLineEdit other(&window);
    other.move(0, 250);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.surface()->setFocus();
    QApplication::processEvents();
    EXPECT_GT(countColor(grabSurface(box), rowRect(box, 1), QColor(160, 255, 220)), 100);

    int lost = 0;
    QObject::connect(&box, &CodeView::CodeLostFocus, &box, [&](int line) { lost = line; });
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_GT(countColor(grabSurface(box), rowRect(box, 1), QColor(210, 255, 230)), 100);
}

TEST(CodeViewView, OneLineScrollKeepsTheCurrentLine)
{
    CodeView box;
    box.resize(300, 10 * box.rowHeight());
    QStringList text;
    for (int i = 1; i <= 100; ++i)
        text.append(QStringLiteral("line ") + QString::number(i));
    box.setText(text.join(QStringLiteral("\r\n")));
    box.SetStrPos(20);
    ASSERT_EQ(box.currentRow(), 3);
    int clicks = 0;
    QObject::connect(&box, &CodeView::Click, &box, [&] { ++clicks; });
    box.verticalBar()->setValue(box.topLine());   // one line down
    EXPECT_EQ(box.ListIndex(), 20);
    EXPECT_EQ(box.currentRow(), 2);
    EXPECT_EQ(clicks, 1);
    box.verticalBar()->setValue(box.topLine() - 2);   // one line up
    EXPECT_EQ(box.ListIndex(), 20);
    EXPECT_EQ(box.currentRow(), 3);
    const QImage img = grabSurface(box);
    EXPECT_GT(countColor(img, rowRect(box, 3), QColor(210, 255, 230)), 100);
    EXPECT_EQ(countColor(img, rowRect(box, 2), QColor(210, 255, 230)), 0);
    box.verticalBar()->setValue(60);
    EXPECT_EQ(box.ListIndex(), 61);
    EXPECT_EQ(box.currentRow(), 1);
}

TEST(CodeViewView, HorizontalOffsetHidesLeadingCharacters)
{
    CodeView box;
    box.resize(300, 6 * box.rowHeight());
    box.sGrid(QStringLiteral("VB"));
    box.setText(QStringLiteral("MMMMMMMMMM\r\n"));
    const int before = countInk(grabSurface(box), rowRect(box, 1), Qt::black);
    box.horizontalBar()->setValue(5);
    const int after = countInk(grabSurface(box), rowRect(box, 1), Qt::black);
    EXPECT_GT(before, 0);
    EXPECT_LT(after, before * 3 / 4);
    EXPECT_GT(after, before / 4);
}

TEST(CodeViewView, ReplaceItemRepaintsShiftedLevels)
{
    CodeView box;
    box.resize(300, 10 * box.rowHeight());
    box.sGrid(QStringLiteral("VB"));
    box.setText(QStringLiteral("Sub A()\r\nx = 1\r\ny = 2\r\nz = 3\r\n"));
    box.SetStrPos(2);
    EXPECT_EQ(countInk(grabSurface(box), rowRect(box, 3), Qt::blue), 0);
    box.ReplaceItem(2, QStringLiteral("If a Then"));
    const QImage img = grabSurface(box);
    EXPECT_GT(countInk(img, rowRect(box, 3), Qt::blue), 0) << "the following lines moved in";
    EXPECT_GT(countInk(img, rowRect(box, 4), Qt::blue), 0);
    // A line appended afterwards continues at the shifted level.
    box.AddStr(QStringLiteral("w = 4"));
    EXPECT_GT(countInk(grabSurface(box), rowRect(box, 5), Qt::blue), 0);
}

TEST(CodeViewView, AppendedLinesFillThePage)
{
    CodeView box;
    box.resize(300, 5 * box.rowHeight());
    ASSERT_EQ(box.pageRows(), 5);
    for (int i = 1; i <= 8; ++i)
        box.AddItem(QStringLiteral("item ") + QString::number(i));
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(box.verticalBar()->maximum(), 8);
    const QImage img = grabSurface(box);
    EXPECT_GT(countColor(img, rowRect(box, 1), QColor(210, 255, 230)), 100) << "first line current";
    EXPECT_GT(countInk(img, rowRect(box, 4), Qt::black), 0);
}

TEST(CodeViewView, SetStrPosOneKeepsTheScrollBar)
{
    CodeView box;
    box.resize(300, 10 * box.rowHeight());
    QStringList text;
    for (int i = 1; i <= 60; ++i)
        text.append(QString::number(i));
    box.setText(text.join(QStringLiteral("\r\n")));
    box.SetStrPos(40);
    EXPECT_EQ(box.verticalBar()->value(), 37);
    box.SetStrPos(1);
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(box.verticalBar()->value(), 37) << "only GoHome resets the bar";
}

TEST(RowPainter, MarkCharactersDrawNothing)
{
    RowFixture f;
    f.doc.setGrid(QStringLiteral("SQL"));
    // A continued comment line with a keyword: the keyword split draws the
    // Chr(6) as a blank, and keyword marks take no room.
    f.doc.addLine(QChar(6) + QStringLiteral("x */ ") + K + QStringLiteral("Where") + C + O + QStringLiteral(" y"));
    const QImage img = f.draw(1);
    const int blanks = int(f.width(QStringLiteral("  ")));
    EXPECT_EQ(darkest(img, QRect(f.metrics.gutterWidth + 1, 0, blanks - 1, f.metrics.rowHeight)), 255);
    EXPECT_LT(darkest(img, f.textArea()), 100) << "the text itself is drawn";
    EXPECT_EQ(f.width(K + QStringLiteral("ab")), f.width(QStringLiteral("ab")));
}
