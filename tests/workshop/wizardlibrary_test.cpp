#include "fakerunner.h"

#include <addin/codetext.h>
#include <runtime/clipboard.h>
#include <scriptedprompts.h>
#include <tempdir.h>
#include <workshop/wizardlibrary.h>

#include <gtest/gtest.h>

using workshop::WizardLibrary;
using workshoptest::FakeRunner;

namespace {

const QString CRLF = "\r\n";

QByteArray crlfLines(const QStringList &lines) { return lines.join(CRLF).toLatin1() + "\r\n"; }

class WizardLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { addin::sWizardParams.clear(); }
    void TearDown() override { addin::sWizardParams.clear(); }

    void writeLibrary(const QStringList &lines) { m_dir.write("LibCode.txt", crlfLines(lines)); }
    WizardLibrary library() { return WizardLibrary(m_dir.path()); }

    testsupport::TempDir m_dir;
};

TEST_F(WizardLibraryTest, ExecuteMatchesKeys)
{
    struct Case { const char *what; QStringList lines; QString key; QString script; };
    const Case cases[] = {
        {"key found, body untrimmed", {"+A{K}", "", "{K}", "CODE{", "  x", "}"}, "{K}", "CODE{\r\n  x\r\n}\r\n"},
        {"one leading blank", {"+A{K}", "", " {K}", "CODE{ 1"}, "{K}", "CODE{ 1\r\n"},
        {"two leading blanks", {"+A{K}", "", "  {K}", "CODE{ 1"}, "{K}", ""},
        {"key case differs", {"+A{K}", "", "{k}", "CODE{ 1"}, "{K}", ""},
        {"no separator line", {"+A{K}", "{K}", "CODE{ 1"}, "{K}", ""},
        {"empty body", {"+A{K}", "", "{K}", "{L}", "CODE{ 1"}, "{K}", ""},
        {"body of five characters", {"+A{K}", "", "{K}", "abc"}, "{K}", ""},
        {"blanks around the key are trimmed", {"+A{K}", "", "{K}", "CODE{ 1"}, "  {K}  ", "CODE{ 1\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeLibrary(c.lines);
        WizardLibrary lib = library();
        FakeRunner runner;
        runner.nextOutput = "out";
        const QString result = lib.Execute(c.key, runner);
        if (c.script.isEmpty()) {
            EXPECT_TRUE(runner.runs.isEmpty());
            EXPECT_EQ(result, "");
        } else {
            ASSERT_EQ(runner.runs.size(), 1);
            EXPECT_EQ(runner.runs[0].script, c.script);
            EXPECT_EQ(result, workshop::GoodThing);
        }
    }
}

TEST_F(WizardLibraryTest, ShortKeyRunsNothing)
{
    writeLibrary({"+A{K}", "", "{K}", "CODE{ 1"});
    WizardLibrary lib = library();
    FakeRunner runner;
    EXPECT_EQ(lib.Execute("{}", runner), "");
    EXPECT_TRUE(runner.runs.isEmpty());
    EXPECT_EQ(runner.menu, "MENU{stale") << "nothing is reset for a refused key";
}

TEST_F(WizardLibraryTest, ExecuteResults)
{
    writeLibrary({"+A{K}", "", "{K}", "CODE{", "}"});
    struct Case { const char *what; QString output; QString menu; QString want; QString clipboard; };
    const Case cases[] = {
        {"output of two characters", "ab", "MENU{x,y", workshop::GoodThing, "ab"},
        {"one character and a menu", "a", "MENU{x,y\r\n", "MENU{x,y\r\n", "keep"},
        {"menu of five characters", "", "MENU{", "", "keep"},
        {"nothing", "", "", "", "keep"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        vb::Clipboard::SetText("keep");
        WizardLibrary lib = library();
        FakeRunner runner;
        runner.nextOutput = c.output;
        runner.nextMenu = c.menu;
        EXPECT_EQ(lib.Execute("{K}", runner), c.want);
        EXPECT_EQ(vb::Clipboard::GetText(), c.clipboard);
    }
}

TEST_F(WizardLibraryTest, ExitFlagIsSetOnlyForLibraryItems)
{
    writeLibrary({"+A{K}", "", "{K}", "CODE{", "}"});
    FakeRunner runner;
    WizardLibrary lib = library();
    lib.Execute("{K}", runner);
    lib.Execute(QChar(1) + m_dir.file("w.txt"), runner);
    ASSERT_EQ(runner.runs.size(), 2);
    EXPECT_TRUE(runner.runs[0].exitFlag);
    EXPECT_FALSE(runner.runs[1].exitFlag);
    EXPECT_EQ(runner.prepareCount, 2);
}

TEST_F(WizardLibraryTest, WizardFileRunsWithoutALibrary)
{
    WizardLibrary lib = library(); // no LibCode.txt at all
    FakeRunner runner;
    lib.Execute(QChar(1) + QString("/x/Wizards/w.txt"), runner);
    ASSERT_EQ(runner.runs.size(), 1);
    EXPECT_EQ(runner.runs[0].script, "FILE:/x/Wizards/w.txt\r\n}\r\n");
}

TEST_F(WizardLibraryTest, ParameterHandOver)
{
    writeLibrary({"+A{K}", "", "{K}", "CODE{", "}"});
    const QString wizardFile = QChar(1) + m_dir.file("w.txt");
    struct Case { const char *what; QString st0; QString params; QString want; };
    const Case cases[] = {
        {"entry parameters lose their Chr(3)", "{K}", QChar(3) + QString("word"), "word"},
        {"other text is not taken for a key", "{K}", QChar(1) + QString("a") + QChar(1), ""},
        {"wizard file takes the text unchanged", wizardFile, QChar(1) + QString("a") + QChar(1),
         QChar(1) + QString("a") + QChar(1)},
        {"wizard file with Chr(3) keeps it", wizardFile, QChar(3) + QString("w"), QChar(3) + QString("w")},
        {"nothing given", "{K}", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        addin::sWizardParams = c.params;
        WizardLibrary lib = library();
        FakeRunner runner;
        lib.Execute(c.st0, runner);
        ASSERT_EQ(runner.runs.size(), 1);
        EXPECT_EQ(runner.runs[0].params, c.want);
        EXPECT_TRUE(addin::sWizardParams.isEmpty());
    }
}

TEST_F(WizardLibraryTest, PathExpressionsDuringARunSeeTheCodeUpToTheKey)
{
    writeLibrary({"+A{EARLY}", "+B{LATE}", "", "{COMMON}", "$LIB=/early/", "}", "{EARLY}", "CODE{ 1",
                  "{LATE}", "CODE{ 2", "{COMMON}", "$LATE=/late/", "}"});
    WizardLibrary lib = library();
    FakeRunner runner;
    QString early, late;
    runner.duringRun = [&] {
        early = lib.ResolvePath("$LIB+a.txt");
        late = lib.ResolvePath("$LATE+a.txt");
    };
    lib.Execute("{LATE}", runner);
    EXPECT_EQ(early, "/early/a.txt");
    EXPECT_EQ(late, "") << "a {COMMON} block after the item is not visible";
    EXPECT_FALSE(lib.bLoaded());
}

TEST_F(WizardLibraryTest, FullLoadKeepsTheLastLineWithoutLineEnd)
{
    m_dir.write("LibCode.txt", "+A{K}\r\n\r\n{k}\r\nEXEC{\r\n}");
    WizardLibrary lib = library();
    const QList<workshop::TitleEntry> titles = lib.LoadLibrary();
    EXPECT_EQ(titles.size(), 2);
    EXPECT_TRUE(lib.bLoaded());
    EXPECT_EQ(lib.txtCode(), "\r\n{K}\r\nEXEC{\r\n}\r\n");
    EXPECT_EQ(lib.sIndexText(), "+A{K}\r\n");
}

TEST_F(WizardLibraryTest, LoadOfMissingOrTinyLibrary)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("+A\r")}) {
        SCOPED_TRACE(bytes.constData());
        if (!bytes.isEmpty())
            m_dir.write("LibCode.txt", bytes);
        WizardLibrary lib = library();
        EXPECT_EQ(lib.LoadLibrary(), QList<workshop::TitleEntry>{workshop::qbColorTitle()});
        EXPECT_TRUE(lib.txtCode().isEmpty());
    }
}

TEST_F(WizardLibraryTest, ReloadReadsOnlyTheIndex)
{
    writeLibrary({"+A{K}", "", "{K}", "x"});
    WizardLibrary lib = library();
    lib.LoadLibrary();
    writeLibrary({"+A{K}", "+B{L}", "", "{K}", "changed"});
    const QList<workshop::TitleEntry> titles = lib.LoadLibrary();
    EXPECT_EQ(titles.size(), 3);
    EXPECT_EQ(lib.txtCode(), "\r\n{K}\r\nx\r\n") << "txtCode stays until a full load";
    EXPECT_EQ(lib.sIndexText(), "+A{K}\r\n");
}

TEST_F(WizardLibraryTest, SaveWritesTheWholeFileAndKeepsBytes)
{
    WizardLibrary lib = library();
    const QString text = QString("+Caf") + QChar(0xE9) + "{K}\r\n\r\n{K}\r\nx\r\n";
    ASSERT_TRUE(lib.SaveLibrary(text));
    EXPECT_EQ(m_dir.read("LibCode.txt"), QByteArray("+Caf\xe9{K}\r\n\r\n{K}\r\nx\r\n"));
}

// A UTF-8 byte-order mark that an editor put before the first line: every
// reader reads past it, and every writer keeps it.
TEST_F(WizardLibraryTest, ByteOrderMarkIsReadPastAndKept)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const QStringList lines = {"+Code templates", "++Props{PROPS}!", "+About{ABOUT}", "",
                               "{COMMON}", "$A=x", "}", "{PROPS}", "CODE{", "p", "}", "{ABOUT}", "about"};
    m_dir.write("LibCode.txt", mark + crlfLines(lines));
    WizardLibrary lib = library();
    const QList<workshop::TitleEntry> titles = lib.LoadLibrary();
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[1], (workshop::TitleEntry{"Code templates", 34, false})) << "a top-level entry, shown";
    EXPECT_EQ(lib.sIndexText(), "+Code templates\r\n++Props{PROPS}!\r\n+About{ABOUT}\r\n");
    EXPECT_EQ(lib.readFile().text, QString::fromLatin1(crlfLines(lines)));
    EXPECT_EQ(lib.LoadLibrary(), titles) << "a reload reads the index alike";
    EXPECT_EQ(lib.commonConstantsForRun(), QList<workshop::CommonConstant>({{"A", "x"}}));

    const auto about = lib.sourceOf(lib.txtCode().indexOf("about") + 1, 7);
    ASSERT_TRUE(about);
    ASSERT_TRUE(lib.saveSourceSpan(about->start, about->length, "edited\r\n"));
    QStringList edited = lines;
    edited.replace(edited.indexOf("about"), "edited");
    EXPECT_EQ(m_dir.read("LibCode.txt"), mark + crlfLines(edited)) << "an item saved";
    ASSERT_TRUE(lib.SaveLibrary(QString::fromLatin1(crlfLines(lines))));
    EXPECT_EQ(m_dir.read("LibCode.txt"), mark + crlfLines(lines)) << "the whole library saved";

    FakeRunner runner;
    lib.Execute("{PROPS}", runner);
    ASSERT_EQ(runner.runs.size(), 1);
    EXPECT_EQ(runner.runs[0].script, "CODE{\r\np\r\n}\r\n");
}

TEST_F(WizardLibraryTest, FailedSaveKeepsTheOldFileAndReports)
{
    // A folder in the way of the rename: the write fails, the folder stays.
    m_dir.write("LibCode.txt/keep.txt", "old");
    WizardLibrary lib = library();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EXPECT_FALSE(lib.SaveLibrary("new"));
    EXPECT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(m_dir.read("LibCode.txt/keep.txt"), "old");
}

} // namespace

namespace {

// The example add-in folder: every runnable index entry is found and holds
// a script or a menu; the {COMMON} block feeds path expressions.
TEST(ExampleLibrary, EveryRunnableEntryHasABody)
{
    const QString folder = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/addin");
    workshop::WizardLibrary lib(folder);
    const QList<workshop::TitleEntry> titles = lib.LoadLibrary();
    ASSERT_GT(titles.size(), 5);
    int runnable = 0;
    for (const workshop::TitleEntry &title : titles) {
        const qsizetype open = title.text.indexOf(QLatin1Char('{'));
        const qsizetype close = title.text.indexOf(QLatin1String("}!"));
        if (open < 0 || close < 0)
            continue;
        const QString key = title.text.mid(open, close - open + 1);
        SCOPED_TRACE(key.toStdString());
        workshoptest::FakeRunner runner;
        lib.Execute(key, runner);
        ASSERT_EQ(runner.runs.size(), 1);
        const QString script = runner.runs[0].script.toUpper();
        EXPECT_TRUE(script.contains(QLatin1String("CODE{")) || script.startsWith(QLatin1String("MENU{")));
        ++runnable;
    }
    EXPECT_GE(runnable, 5);
    EXPECT_EQ(workshop::commonDefinition(lib.txtCode(), "$AUTHOR"), QString("Tolvan user"))
        << "the {COMMON} block stands before the items";
    lib.setLoaded(false);
    lib.LoadLibrary();
    EXPECT_EQ(lib.damageReport(), "") << "every item whole";
}

} // namespace

#include <vbide/vbe.h>

namespace {

TEST(WizardLibraryIde, AppPathFollowsTheIdeObjectOfExecute)
{
    testsupport::TempDir dir;
    dir.write("LibCode.txt", "+A{K}\r\n\r\n{K}\r\nCODE{\r\n");
    workshop::WizardLibrary lib(dir.path());
    vbide::VBE vbe;
    workshoptest::FakeRunner runner;
    QString duringRun;
    runner.duringRun = [&] { duringRun = lib.ResolvePath("$APPPATH+notes.txt"); };
    lib.Execute("{K}", &vbe, runner);
    EXPECT_EQ(duringRun, "") << "no project";
    auto project = std::make_unique<vbide::VBProject>(&vbe);
    project->setFileName("/work/p/Sample.vbp");
    vbe.VBProjects().append(std::move(project));
    lib.Execute("{K}", &vbe, runner);
    EXPECT_EQ(duringRun, "/work/p/notes.txt");
    EXPECT_EQ(lib.VBInst(), &vbe);
}

} // namespace

namespace {

TEST(WizardLibraryCommon, MissingLibraryHasAnEmptyCommonBlock)
{
    testsupport::TempDir dir;
    workshop::WizardLibrary lib(dir.path());
    EXPECT_TRUE(lib.commonConstants().isEmpty());
    dir.write("LibCode.txt", "+A\r\n\r\n{COMMON}\r\n$Lib=/x/\r\n}\r\n");
    EXPECT_EQ(lib.commonConstants(), QList<workshop::CommonConstant>({{"LIB", "/x/"}}));
}

} // namespace
