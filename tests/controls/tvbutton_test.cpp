#include <controls/tvbutton.h>

#include <forms/form.h>
#include <runtime/colors.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using controls::TvButton;

namespace {

// A host window with one 80 x 22 pixel button (1200 x 330 twips).
class Host : public forms::Form {
public:
    Host() : Form(QStringLiteral("frmHost")) {}
    TvButton button{this, QStringLiteral("button")};
    TvButton other{this, QStringLiteral("other")};

protected:
    void build() override
    {
        Move(1500, 1500, 4500, 1500);
        button.Move(300, 300, 1200, 330);
        button.setPropertyBag(TvButton::designBag({QStringLiteral("Forms"), {}, {}, 0}));
        other.Move(1800, 300, 1200, 330);
    }
};

class TvButtonTest : public ::testing::Test {
protected:
    Host host;
    TvButton &button = host.button;
    int clicks = 0;

    void SetUp() override
    {
        host.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
        // The window gave the first button the focus; its dotted frame is the
        // keyboard test's, the drawing tests look at a button without it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
        host.other.SetFocus();
        button.onClick = [this] { ++clicks; };
        QCursor::setPos(QPoint(0, 0));
    }
    void TearDown() override { host.Unload(); }

    QWidget *face() const { return button.face().widget(); }
    QImage image() const { return button.faceImage().copy(0, 0, face()->width(), face()->height()); }
    static QRgb rgb(long vbColor) { return vb::toQColor(vbColor).rgb(); }

    struct Frame {
        QRgb left, top, right, bottom;
    };
    Frame frame() const
    {
        const QImage im = image();
        const int w = im.width(), h = im.height();
        return {im.pixel(0, h / 2), im.pixel(w / 2, 0), im.pixel(w - 1, h / 2), im.pixel(w / 2, h - 1)};
    }

    // Dark pixels (caption text) right of the image, inside the frame.
    int captionPixels() const
    {
        const QImage im = image();
        int n = 0;
        for (int y = 1; y < im.height() - 1; ++y)
            for (int x = 22; x < im.width() - 1; ++x)
                n += qGray(im.pixel(x, y)) < 100;
        return n;
    }

    void hoverFace()
    {
        QCursor::setPos(face()->mapToGlobal(QPoint(40, 10)));
        QTest::mouseMove(face(), QPoint(40, 10));
        QTest::qWait(1);
    }
    void leaveFace() { QCursor::setPos(host.window()->mapToGlobal(QPoint(280, 80))); }
};

TEST_F(TvButtonTest, FrameColoursFollowStateAndBorderStyle)
{
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    const QRgb back = rgb(0x8000000F), shadow = rgb(0x80000010);
    struct Case {
        const char *what;
        int borderStyle;
        bool enabled;
        QRgb topLeft, bottomRight;
    };
    const Case cases[] = {
        {"raised", 0, true, white, black},
        {"raised, disabled", 0, false, white, shadow},
        {"flat while running", 1, true, back, back},
        {"flat, style 2", 2, true, back, back},
        {"flat and disabled", 1, false, back, back},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        button.setEnabled(c.enabled);
        button.setBorderStyle(c.borderStyle);
        const Frame f = frame();
        EXPECT_EQ(f.left, c.topLeft);
        EXPECT_EQ(f.top, c.topLeft);
        EXPECT_EQ(f.right, c.bottomRight);
        EXPECT_EQ(f.bottom, c.bottomRight);
    }
}

TEST_F(TvButtonTest, ImageSitsInASquareAtTheLeft)
{
    // Left and top 30 twips; the square is the face height less 60 twips.
    EXPECT_EQ(button.image().Left(), 30);
    EXPECT_EQ(button.image().Top(), 30);
    EXPECT_EQ(button.image().Width(), 270);
    EXPECT_EQ(button.image().Height(), 270);
}

TEST_F(TvButtonTest, DisabledButtonIgnoresTheMouseAndShowsTheShadowFill)
{
    button.setBorderStyle(1);
    button.setEnabled(false);
    const QImage before = image();

    QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(image(), before) << "no sunken frame";
    QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(40, 10));
    hoverFace();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.hoverTimerActive());
    EXPECT_EQ(button.BorderStyle(), 1);
    EXPECT_FALSE(button.image().Visible());

    // Filled from corner (30, 30) to corner (W - 60, H - 60) twips: pixels 2..76 x 2..18.
    const QImage im = image();
    const QRgb shadow = rgb(0x80000010);
    EXPECT_EQ(im.pixel(2, 2), shadow);
    EXPECT_EQ(im.pixel(76, 18), shadow);
    EXPECT_NE(im.pixel(1, 1), shadow);
    EXPECT_NE(im.pixel(77, 19), shadow);
    EXPECT_GT(captionPixels(), 0) << "the caption is still printed";
}

TEST_F(TvButtonTest, EnablingAgainClearsTheFillAndShowsTheImage)
{
    button.setEnabled(false);
    button.setEnabled(true);
    EXPECT_TRUE(button.image().Visible());
    EXPECT_TRUE(button.image().Enabled());
    EXPECT_EQ(image().pixel(76, 18), rgb(0x8000000F));
}

TEST_F(TvButtonTest, PressShowsASunkenFrameAndReleaseClicksOnce)
{
    QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(40, 10));
    Frame f = frame();
    EXPECT_EQ(f.left, qRgb(0, 0, 0));
    EXPECT_EQ(f.right, qRgb(255, 255, 255));
    EXPECT_EQ(clicks, 0);

    QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(40, 10));
    f = frame();
    EXPECT_EQ(f.left, qRgb(255, 255, 255));
    EXPECT_EQ(f.right, qRgb(0, 0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TvButtonTest, FlatButtonRisesOnHoverAndFlattensAfterLeaving)
{
    for (int style : {1, 2}) {
        SCOPED_TRACE(style);
        button.setBorderStyle(style);
        EXPECT_EQ(frame().left, rgb(0x8000000F));

        hoverFace();
        EXPECT_EQ(button.BorderStyle(), 0);
        EXPECT_TRUE(button.hoverTimerActive());
        EXPECT_EQ(frame().left, qRgb(255, 255, 255));
        EXPECT_EQ(frame().right, qRgb(0, 0, 0));
        QTest::qWait(250);
        EXPECT_EQ(button.BorderStyle(), 0) << "still over the face";

        leaveFace();
        EXPECT_TRUE(QTest::qWaitFor([&] { return button.BorderStyle() == 1; }, 1000));
        EXPECT_FALSE(button.hoverTimerActive());
        EXPECT_EQ(frame().left, rgb(0x8000000F));
    }
}

TEST_F(TvButtonTest, FaceLooksTheSameAfterAnyNumberOfRedraws)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        button.setEnabled(enabled);
        button.setBorderStyle(1);
        button.setCaption(QStringLiteral("Modules"));
        if (enabled)
            button.SetFocus(); // as the first click gives it
        const QImage once = image();
        for (int i = 0; i < 6; ++i) {
            button.setBorderStyle(0); // hovered
            QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(40, 10));
            QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(40, 10));
            button.setBorderStyle(1); // left
        }
        EXPECT_EQ(image(), once);
    }
}

TEST_F(TvButtonTest, RaisedButtonNeverStartsTheTimer)
{
    hoverFace();
    EXPECT_FALSE(button.hoverTimerActive());
    EXPECT_EQ(button.BorderStyle(), 0);
}

TEST_F(TvButtonTest, PictureAndForeColorDoNotRepaintButCaptionDoes)
{
    const QImage before = image();
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    button.setPicture(forms::Picture(picture));
    button.setForeColor(0xFF);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(button.ForeColor(), 0xFF);
    EXPECT_FALSE(button.Picture().isEmpty());

    button.setCaption(QStringLiteral("Classes"));
    EXPECT_NE(image(), before);
}

TEST_F(TvButtonTest, EmptyCaptionDrawsOnlyImageAndFrame)
{
    EXPECT_GT(captionPixels(), 0);
    button.setCaption(QString());
    EXPECT_EQ(captionPixels(), 0);
    EXPECT_EQ(frame().right, qRgb(0, 0, 0));
}

TEST_F(TvButtonTest, CaptionRowIsCentredButNeverAboveTheTop)
{
    button.setCaption(QStringLiteral("T"));
    struct Case {
        const char *what;
        double height;
        bool atTop;
    };
    const Case cases[] = {{"tall face: centred", 600, false}, {"low face: top edge", 150, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        button.setHeight(c.height);
        button.setCaption(QStringLiteral("T"));
        const QImage im = image();
        int firstDark = -1;
        for (int y = 1; y < im.height() - 1 && firstDark < 0; ++y)
            for (int x = 1; x < im.width() - 1; ++x)
                if (qGray(im.pixel(x, y)) < 100) {
                    firstDark = y;
                    break;
                }
        const double textHeight = button.face().TextHeight(QStringLiteral("A"));
        const int row = forms::toPixels(std::max(0.0, (c.height - textHeight) / 2));
        if (c.atTop) {
            EXPECT_EQ(row, 0);
        }
        EXPECT_GE(firstDark, row);
        EXPECT_LE(firstDark, row + forms::toPixels(textHeight));
    }
}

TEST_F(TvButtonTest, PropertiesReportTheirKeysAndRoundTripThroughTheBag)
{
    QStringList keys;
    button.onPropertyChanged = [&keys](const QString &key) { keys << key; };
    button.setToolTip(QStringLiteral("Open Component"));
    button.setBackColor(0xC0C0C0);
    button.setBorderStyle(1);
    button.setEnabled(false);
    EXPECT_EQ(keys, (QStringList{"ToolTip", "BackColor", "BorderStyle", "Enabled"}));
    EXPECT_EQ(button.image().ToolTipText(), QStringLiteral("Open Component"));

    const forms::PropertyBag bag = button.saveProperties();
    EXPECT_EQ(bag.ReadProperty("ToolTip").toString(), QStringLiteral("Open Component"));
    EXPECT_EQ(bag.ReadProperty("Caption").toString(), QStringLiteral("Forms"));
    host.other.setPropertyBag(bag);
    host.Unload();
    host.Load();
    EXPECT_EQ(host.other.Caption(), QStringLiteral("Forms"));
    EXPECT_EQ(host.other.BackColor(), 0xC0C0C0);
    EXPECT_EQ(host.other.BorderStyle(), 1);
    EXPECT_FALSE(host.other.Enabled());
    EXPECT_EQ(host.other.ToolTip(), QStringLiteral("Open Component"));
}

TEST_F(TvButtonTest, NewInstanceTakesItsDefaults)
{
    EXPECT_EQ(host.other.Caption(), QStringLiteral("other"));
    EXPECT_EQ(host.other.BorderStyle(), 0);
    EXPECT_TRUE(host.other.Enabled());
    EXPECT_EQ(host.other.ForeColor(), 0);
    EXPECT_EQ(host.other.BackColor(), 0x8000000F);
}

} // namespace

namespace {

// One Tab stop: the face never takes the focus, Space and Enter click, and a dotted
// frame inside the edges shows the focus; a disabled button is passed by.
TEST_F(TvButtonTest, TheKeysReachAndClickItAndItsFocusShows)
{
    const QImage unfocused = image();
    const int plain = captionPixels();
    button.SetFocus();
    QWidget *surface = QApplication::focusWidget();
    ASSERT_EQ(surface, button.widget());
    EXPECT_TRUE(button.hasFocusMark());
    EXPECT_GT(captionPixels(), plain);
    EXPECT_EQ(image().pixel(image().width() / 2, 0), unfocused.pixel(unfocused.width() / 2, 0)) << "edge kept";
    QTest::keyClick(surface, Qt::Key_Space);
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(surface, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), host.other.widget());
    EXPECT_FALSE(button.hasFocusMark());
    EXPECT_EQ(image(), unfocused);
    // A click gives the focus to the button, not to its face.
    QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(QApplication::focusWidget(), button.widget());
    EXPECT_EQ(clicks, 3);

    button.setEnabled(false);
    EXPECT_EQ(button.widget()->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button.hasFocusMark()) << "no mark on a disabled face";
    QTest::keyClick(button.widget(), Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
    button.setEnabled(true);
    EXPECT_TRUE(button.widget()->focusPolicy() & Qt::TabFocus);
}

} // namespace

namespace {

// In a dialog, an Escape on a focused button closes the dialog as on any control.
TEST(TvButtonDialog, EscapeOnAFocusedButtonClosesTheDialog)
{
    Host host;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.window()));
        host.button.SetFocus();
        QTest::keyClick(host.button.widget(), Qt::Key_Escape);
        stillOpen = host.isLoaded() && host.Visible();
        if (stillOpen)
            host.Hide(); // ends the wait
    });
    host.Show(forms::vbModal);
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(host.isLoaded());
}

} // namespace
