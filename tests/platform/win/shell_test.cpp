#include <win/shell.h>

#include "qtprinters.h"
#include "tempdir.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char *line;
    QStringList want;
};

// Windows' documented examples of command-line parsing, plus the program rule.
TEST(Shell, SplitsCommandLinesByWindowsRules)
{
    const SplitCase cases[] = {
        {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
        {R"(prog "ab\"c" "\\" d)", {"prog", "ab\"c", "\\", "d"}},
        {R"(prog a\\\b d"e f"g h)", {"prog", "a\\\\\\b", "de fg", "h"}},
        {R"(prog a\\\"b c d)", {"prog", "a\\\"b", "c", "d"}},
        {R"(prog a\\\\"b c" d e)", {"prog", "a\\\\b c", "d", "e"}},
        {R"(prog a"b"" c d)", {"prog", "ab\" c d"}},
        {R"("C:\Program Files\x.exe" /s)", {"C:\\Program Files\\x.exe", "/s"}},
        {R"(C:\dir\x.exe)", {"C:\\dir\\x.exe"}},
        {R"(  notepad   file.txt  )", {"notepad", "file.txt"}},
        {R"(prog "")", {"prog", ""}},
        {"prog a\tb", {"prog", "a", "b"}},
        {R"(prog x;rm -rf /)", {"prog", "x;rm", "-rf", "/"}},
        {"", {}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(win::splitCommandLine(QString::fromLatin1(c.line)), c.want);
    }
}

TEST(Shell, StartsProgramsWithoutAShell)
{
    testsupport::TempDir dir;
    const QString spaced = dir.file("out file.txt");
    const QString shellText = dir.file("x;touch y");
    // Blanks in quotes and shell syntax reach the program as plain text.
    ASSERT_TRUE(win::startProgram(
        QStringLiteral("/usr/bin/touch \"%1\" \"%2\"").arg(spaced, shellText)));
    QElapsedTimer clock;
    clock.start();
    while (!(QFileInfo::exists(spaced) && QFileInfo::exists(shellText)) && clock.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(spaced));
    EXPECT_TRUE(QFileInfo::exists(shellText));
    EXPECT_FALSE(QFileInfo::exists(dir.file("y")));
    EXPECT_FALSE(win::startProgram(""));
    EXPECT_FALSE(win::startProgram(dir.file("no-such-program")));
}

class UrlRecorder : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

TEST(Shell, OpensThroughTheDesktopHandler)
{
    testsupport::TempDir dir;
    const QString file = dir.write("Docs/readme.txt", "x");
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    EXPECT_TRUE(win::shellOpen(dir.path() + "DOCS\\README.TXT"));
    EXPECT_TRUE(win::shellOpen("https://example.org/a?b=c"));
    EXPECT_FALSE(win::shellOpen(dir.path() + "missing.txt"));
    EXPECT_FALSE(win::shellOpen(""));
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(recorder.opened[1], QUrl("https://example.org/a?b=c"));
}

// With a recorder installed nothing starts and nothing opens: the requests
// are kept as startProgram and shellOpen would have made them.
TEST(Shell, ARecorderTakesStartsAndOpensInPlaceOfTheSystem)
{
    testsupport::TempDir dir;
    const QString doc = dir.write("Docs/readme.txt", "x");
    const QString marker = dir.file("ran");
    UrlRecorder handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    win::ProgramRecorder outer;
    {
        win::ScopedProgramStarter outerScope(outer);
        win::ProgramRecorder recorder;
        {
            win::ScopedProgramStarter scope(recorder);
            EXPECT_TRUE(win::startProgram("/usr/bin/touch \"" + marker + "\" b"));
            EXPECT_TRUE(win::shellOpen(dir.path() + "DOCS\\README.TXT"));
            EXPECT_FALSE(win::shellOpen(dir.path() + "missing.txt")) << "a missing file asks nothing";
            recorder.succeed = false;
            EXPECT_FALSE(win::startProgram("prog"));
        }
        EXPECT_TRUE(win::startProgram("other"));
        ASSERT_EQ(recorder.requests.size(), 3);
        EXPECT_EQ(recorder.requests[0].program, "/usr/bin/touch");
        EXPECT_EQ(recorder.requests[0].arguments, (QStringList{marker, "b"}));
        EXPECT_EQ(recorder.requests[1].url, QUrl::fromLocalFile(doc));
        EXPECT_TRUE(recorder.requests[1].program.isEmpty());
        EXPECT_EQ(recorder.requests[2].program, "prog");
        ASSERT_EQ(outer.requests.size(), 1) << "the starter before comes back";
        EXPECT_EQ(outer.requests[0].program, "other");
    }
    QDesktopServices::unsetUrlHandler("file");
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(handler.opened.isEmpty());
}

} // namespace

#include "shell_test.moc"
