// The tolvan executable: opens a project, connects the add-in and writes a screenshot.
#include <qtprinters.h>
#include <tempdir.h>

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

TEST(App, ScreenshotOfTheSampleProject)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("shot.png"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // as in a bare session: no warning about it either
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOLVAN_APP),
            {QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp"), QStringLiteral("--screenshot"), file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString()) << "a normal run prints no warnings";
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("Screenshot: ") + file);
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
}

TEST(App, HelpAnswersWithoutADisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOLVAN_APP), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--screenshot"))) << out.toStdString();
}
