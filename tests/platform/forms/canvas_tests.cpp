// Persistent drawing on picture boxes, pictures, timers and DoEvents.

#include "gallery.h"

#include <runtime/app.h>
#include <runtime/colors.h>
#include <runtime/vberror.h>
#include <tempdir.h>
#include <testimages.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace forms;

namespace {

QByteArray imageBytes(const char *format)
{
    return testsupport::imageFile(format, qRgb(255, 0, 0));
}

} // namespace

TEST(PictureBoxCanvas, DrawingSurvivesARepaint)
{
    frmGallery f;
    f.Show();
    PictureBox &pic = f.picDraw;
    pic.setBackColor(vb::vbWhite);
    pic.setFillStyle(0);
    pic.setFillColor(vb::vbBlue);
    pic.Line(150, 150, 1200, 900, vb::vbRed, LineStyle::BoxFill);
    pic.Circle(1800, 900, 300);
    pic.setCurrentX(150);
    pic.setCurrentY(1200);
    pic.Print(QStringLiteral("Kept"));
    QApplication::processEvents();
    const QImage before = pic.widget()->grab().toImage();
    EXPECT_EQ(before.pixelColor(30, 30), QColor(Qt::red));
    pic.widget()->hide();
    pic.widget()->show();
    pic.widget()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(pic.widget()->grab().toImage(), before);
    pic.Cls();
    EXPECT_EQ(pic.image().pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(pic.CurrentY(), 0);
}

TEST(PictureBoxCanvas, PrintAdvancesOneTextLine)
{
    frmGallery f;
    PictureBox &pic = f.picDraw;
    pic.setFontName(QStringLiteral("Courier New"));
    pic.setFontSize(10);
    pic.setCurrentX(300);
    pic.Print(QStringLiteral("one"), false);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 300 + pic.TextWidth(QStringLiteral("one")));
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 0);
    pic.Print(QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(pic.CurrentY(), pic.TextHeight(QStringLiteral("two")));
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 0);
    EXPECT_GT(pic.TextHeight(), 0);
    // Line ends at its end point.
    pic.Line(0, 0, 600, 450);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 600);
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 450);
}

TEST(PictureBoxCanvas, MouseEventsCarryTwips)
{
    frmGallery f;
    f.Show();
    double x = -1, y = -1;
    int button = 0;
    f.picDraw.onMouseDown = [&](int Button, int, double X, double Y) {
        button = Button;
        x = X;
        y = Y;
    };
    QTest::mousePress(f.picDraw.widget(), Qt::RightButton, {}, QPoint(10, 20));
    EXPECT_EQ(button, vbRightButton);
    EXPECT_DOUBLE_EQ(x, 150);
    EXPECT_DOUBLE_EQ(y, 300);
}

namespace {

// A cursor file is an icon file whose header says type 2.
QByteArray cursorBytes()
{
    QByteArray bytes = imageBytes("ico");
    if (bytes.size() > 2)
        bytes[2] = 2;
    return bytes;
}

} // namespace

TEST(Pictures, LoadPictureReadsVbFormatsByContentAndKeepsTheFileBytes)
{
    testsupport::TempDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"face.bmp", imageBytes("bmp"), true},
        {"face.dib", imageBytes("bmp"), true},
        {"face.jpg", imageBytes("jpg"), true},
        {"face.gif", testsupport::tinyGif(), true},
        {"face.ico", imageBytes("ico"), true},
        {"face.cur", cursorBytes(), true},
        {"named.gif", imageBytes("bmp"), true},   // the content decides, not the name
        {"face.png", imageBytes("png"), false},   // VB's LoadPicture reads no PNG
        {"named.bmp", imageBytes("png"), false},
        {"notes.bmp", "not a picture", false},
        {"empty.bmp", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isEmpty() && QByteArray(c.name) != "empty.bmp")
            continue; // the image plug-in is not installed
        const QString path = dir.write(QString::fromLatin1(c.name), c.bytes);
        if (!c.loads) {
            EXPECT_EQ(errorOf([&] { LoadPicture(path); }), 481);
            continue;
        }
        const Picture picture = LoadPicture(path);
        EXPECT_FALSE(picture.isEmpty());
        EXPECT_DOUBLE_EQ(picture.widthTwips(), QImage::fromData(c.bytes).width() * 15);
        EXPECT_EQ(picture.data(), c.bytes);
    }
    EXPECT_TRUE(LoadPicture(QString()).isEmpty());
    EXPECT_EQ(errorOf([&] { LoadPicture(dir.file(QStringLiteral("missing.bmp"))); }), 53);
}

TEST(Pictures, ImageTakesThePictureSizeUnlessStretched)
{
    testsupport::TempDir dir;
    const Picture picture = LoadPicture(dir.write(QStringLiteral("a.bmp"), imageBytes("bmp")));
    frmGallery f;
    f.imgLogo.setPicture(picture);
    EXPECT_DOUBLE_EQ(f.imgLogo.Width(), 60);
    f.imgLogo.setStretch(true);
    f.imgLogo.Move(0, 0, 900, 900);
    EXPECT_DOUBLE_EQ(f.imgLogo.Width(), 900);
}

TEST(Timers, DoEventsInAHandlerLetsATimerFire)
{
    frmGallery f;
    f.Show();
    int ticks = 0;
    f.tmrTick.onTimer = [&] { ++ticks; };
    f.tmrTick.setInterval(10);
    bool sawTick = false;
    f.cmdOK.onClick = [&] {
        QElapsedTimer clock;
        clock.start();
        while (ticks == 0 && clock.elapsed() < 2000)
            vb::DoEvents();
        sawTick = ticks > 0;
    };
    QTest::mouseClick(f.cmdOK.widget(), Qt::LeftButton);
    EXPECT_TRUE(sawTick);
    f.tmrTick.setEnabled(false);
    const int after = ticks;
    QTest::qWait(40);
    EXPECT_EQ(ticks, after);
}
