// The Quick Reminder window (palette and information page) and the About box.
#include <navigator/frmabout.h>
#include <navigator/frmquick.h>

#include <runtime/app.h>
#include <runtime/colors.h>
#include <tempdir.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs a step once the modal window is up.
void whenShown(std::function<void()> step)
{
    QTimer::singleShot(50, std::move(step));
}

TEST(QuickReminder, PaletteHasSixteenLinesEachInItsColour)
{
    const std::vector<navigator::QuickLine> page = navigator::quickPage(1);
    ASSERT_EQ(page.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(page[i].text, QStringLiteral("QBColor(%1)").arg(i));
        EXPECT_EQ(page[i].color, i);
    }
    EXPECT_TRUE(navigator::quickPage(3).empty());
}

TEST(QuickReminder, InformationPageLayout)
{
    const std::vector<navigator::QuickLine> page = navigator::quickPage(2);
    ASSERT_GE(page.size(), 8u);
    EXPECT_EQ(page[1].text, QString(24, u' ') + "Tolvan ver 1.0");
    EXPECT_EQ(page[1].color, 1);
    const auto url = std::find_if(page.begin(), page.end(), [](auto &l) { return l.text.startsWith("URL:  "); });
    ASSERT_NE(url, page.end());
    EXPECT_TRUE(url->underline);
    EXPECT_EQ(url->color, 9);
    EXPECT_EQ(url->indent, 300);
    EXPECT_FALSE((url + 1)->underline);
    EXPECT_EQ(page.back().text, QString(40, u' ') + "Good luck.");
}

TEST(QuickReminder, InformationPageKeepsItsSizeFromShowingToShowing)
{
    navigator::frmQuick q;
    std::vector<double> widths;
    size_t printed = 0;
    for (int round = 0; round < 2; ++round) {
        whenShown([&] {
            widths.push_back(q.Width());
            printed = q.printed.size();
            QTest::mouseClick(q.cmdCancel.widget(), Qt::LeftButton);
        });
        q.WhoIam(QString());
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(printed, navigator::quickPage(2).size());
    EXPECT_FALSE(q.isLoaded());
}

class AboutBox : public ::testing::Test {
protected:
    testsupport::TempDir addinDir;
    QString oldPath = vb::App::Path();
    void SetUp() override { vb::App::setPath(addinDir.path()); }
    void TearDown() override { vb::App::setPath(oldPath); }

    // Opens the box, clicks ReadMe.txt and reports what it then shows.
    // Whether the text covers OK or the notice.
    bool covers = true;

    void readMe(QString &text, bool &buttonVisible, bool &boxVisible, double &height)
    {
        navigator::frmAbout about;
        whenShown([&] {
            QTest::mouseClick(about.cmdSysInfo.widget(), Qt::LeftButton);
            const auto globalRect = [](forms::Control &c) {
                return QRect(c.widget()->mapToGlobal(QPoint(0, 0)), c.widget()->size());
            };
            covers = globalRect(about.txtRead).intersects(globalRect(about.cmdOK))
                     || globalRect(about.txtRead).intersects(globalRect(about.lblDisclaimer));
            text = about.txtRead.Text();
            buttonVisible = about.cmdSysInfo.Visible();
            boxVisible = about.txtRead.Visible();
            height = about.Height();
            QTest::mouseClick(about.cmdOK.widget(), Qt::LeftButton);
        });
        about.Show(forms::vbModal);
        EXPECT_FALSE(about.isLoaded());
    }
};

TEST_F(AboutBox, ReadMeShowsTheFileOnce)
{
    addinDir.write("readme.txt", "Tolvan\r\nread me");
    QString text;
    bool button = true, box = false;
    double height = 0;
    readMe(text, button, box, height);
    EXPECT_EQ(text, "Tolvan\r\nread me");
    EXPECT_FALSE(button) << "one use per showing";
    EXPECT_TRUE(box);
    EXPECT_NEAR(height, 7000, 15) << "twips round to pixels";
    EXPECT_FALSE(covers) << "OK and the notice stay in view below the text";
}

TEST_F(AboutBox, MissingReadMeGivesAnEmptyBoxAndNoFile)
{
    QString text = "x";
    bool button = true, box = false;
    double height = 0;
    readMe(text, button, box, height);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(box);
    EXPECT_FALSE(addinDir.exists("readme.txt"));
}

// The box looks finished: the icon fills its frame, the title's run of blanks
// ends its first line, and the readme's lines need no sideways scrolling
// while the box stays on the screen.
TEST_F(AboutBox, IconTitleAndReadMeFitTheirPlaces)
{
    const QString longLine = QStringLiteral("  Copy and paste control properties and event handlers between forms, declare it.");
    addinDir.write("readme.txt", (QStringLiteral("Tolvan\r\n") + longLine + QStringLiteral("\r\n")).toLatin1());
    navigator::frmAbout about;
    whenShown([&] {
        EXPECT_EQ(about.picIcon.Picture().pixmap().width(), 32);
        const QFontMetrics fm(about.lblTitle.widget()->font());
        const int titleWidth = about.lblTitle.widget()->width();
        EXPECT_GE(titleWidth, fm.horizontalAdvance(QStringLiteral("For Visual Basic Programmers")));
        EXPECT_LT(titleWidth, fm.horizontalAdvance(QStringLiteral("Tolvan  (version 1.0)") + QString(31, u' ') + u'F'))
            << "the second part starts a line of its own";

        QTest::mouseClick(about.cmdSysInfo.widget(), Qt::LeftButton);
        QApplication::processEvents();
        auto *area = qobject_cast<QAbstractScrollArea *>(about.txtRead.widget());
        ASSERT_TRUE(area);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "every line fits";
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(about.window()->frameGeometry().topLeft()));
        EXPECT_LE(about.window()->frameGeometry().right(), screen.right() + 1);
        QTest::mouseClick(about.cmdOK.widget(), Qt::LeftButton);
    });
    about.Show(forms::vbModal);
}

} // namespace
