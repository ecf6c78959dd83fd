// DIR(, READFILE(, WRITEFILE( and KILL in a temporary folder.
#include "enginefixture.h"

#include <runtime/filesystem.h>
#include <runtime/sandbox.h>
#include <runtime/textcodec.h>
#include <win/shell.h>

#include <qtmessages.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using scripttest::EngineFixture;
using testsupport::TempDir;

namespace {

// A script literal of a path.
QString q(const QString &text)
{
    return "\"" + text + "\"";
}

struct FileFixture : EngineFixture {
    TempDir dir;
    QString eval(const QString &expression)
    {
        engine.EvaluateExpression(expression);
        return engine.resultText();
    }
};

} // namespace

TEST(FileBuiltins, Dir)
{
    FileFixture f;
    EXPECT_EQ(f.eval("DIR(" + q(f.dir.file("*.txt")) + ")"), "");
    f.dir.write("b.txt", "b");
    f.dir.write("A.TXT", "a");
    f.dir.write("c.bas", "c");
    f.dir.write("noext", "n");
    f.dir.write("sub/d.txt", "d");
    EXPECT_EQ(f.eval("DIR(" + q(f.dir.file("*.txt")) + ")"), "A.TXT|b.txt|");
    EXPECT_EQ(f.eval("DIR(" + q(f.dir.file("*.*")) + ")"), "A.TXT|b.txt|c.bas|noext|");
    EXPECT_EQ(f.eval("DIR(" + q(f.dir.file("?.bas")) + ")"), "c.bas|");
    EXPECT_EQ(f.eval("DIR(" + q(f.dir.file("missing/*.*")) + ")"), "");
}

TEST(FileBuiltins, ReadFileKeepsEveryByte)
{
    FileFixture f;
    const QByteArray bytes("a\r\nb\nc\rd\x80\xe9\xff", 11);
    const QString path = f.dir.write("t.txt", bytes);
    const QString all = vb::decode1252(bytes);
    struct Case {
        QString args;
        QString value;
    };
    const Case cases[] = {
        {q(path), all},
        {q(path) + ",2", "a\r"},
        {q(path) + ",\"x\"", all},
        {q(path) + ",0", all},
        {q(path) + ",100", all},
        {q(f.dir.file("missing.txt")), ""},
        {q(f.dir.file("missing.txt")) + ",5", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.toStdString());
        EXPECT_EQ(f.eval("READFILE(" + c.args + ")"), c.value);
    }
    EXPECT_FALSE(f.dir.exists("missing.txt"));
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(FileBuiltins, WriteFileReplacesWholeOrKeepsTheOld)
{
    FileFixture f;
    const QString path = f.dir.write("out.txt", "old text that is longer");
    f.run("DIM T\nT = READFILE(" + q(f.dir.write("in.bin", QByteArray("x\r\ny\nz\r\x80\xe9", 9))) + ")\n"
          "=WRITEFILE(" + q(path) + ", T)");
    EXPECT_EQ(f.engine.state().sOutput, "1");
    EXPECT_EQ(f.dir.read("out.txt"), QByteArray("x\r\ny\nz\r\x80\xe9", 9));

    EXPECT_EQ(f.eval("WRITEFILE(" + q(f.dir.file("nofolder/x.txt")) + ",\"t\")"), "0");
    vb::SetAttr(path, vb::vbReadOnly);
    EXPECT_EQ(f.eval("WRITEFILE(" + q(path) + ",\"new\")"), "0");
    EXPECT_EQ(f.dir.read("out.txt"), QByteArray("x\r\ny\nz\r\x80\xe9", 9));
    vb::SetAttr(path, vb::vbNormal);
    EXPECT_TRUE(f.box.texts.isEmpty());

    EXPECT_EQ(f.eval("WRITEFILE(" + q(path) + ")"), "0");
    EXPECT_EQ(f.box.messages(), QStringList{"WriteFile syntax error."});

    // A name as long as the system allows (255 bytes), written anew and replaced.
    const QString longest = f.dir.file(QString(251, u'w') + ".txt");
    EXPECT_EQ(f.eval("WRITEFILE(" + q(longest) + ",\"first\")"), "1");
    EXPECT_EQ(f.eval("WRITEFILE(" + q(longest) + ",\"second\")"), "1");
    EXPECT_EQ(f.dir.read(QString(251, u'w') + ".txt"), "second");
}

// A symbolic link at the name WRITEFILE is given is replaced by a regular file holding
// the text: what it leads to (a file outside, a file beside it, nothing) is never written.
TEST(FileBuiltins, WriteFileReplacesALinkAndNeverWritesWhereItLeads)
{
    FileFixture f;
    f.engine.hooks().appPath = [&f] { return f.dir.path(); };
    const QString decoy = f.dir.write("outside/decoy.txt", "the decoy's own bytes");
    f.dir.write("WorkShop/data/beside.txt", "the file beside");
    struct Case {
        const char *what;
        QString name;      // in WorkShop/data
        QString leadsTo;   // what the link holds
        QString untouched; // in the temporary folder, with its bytes
        QByteArray bytes;
    };
    ASSERT_TRUE(QFile::link(decoy, f.dir.file("WorkShop/data/hop.txt")));
    const Case cases[] = {
        {"a link to a file outside", "link.txt", decoy, "outside/decoy.txt", "the decoy's own bytes"},
        {"a relative link to a file beside it", "near.txt", "beside.txt", "WorkShop/data/beside.txt", "the file beside"},
        {"a link to a link to the file outside", "chain.txt", "hop.txt", "outside/decoy.txt", "the decoy's own bytes"},
        {"a link that leads nowhere", "dangling.txt", f.dir.file("outside/missing.txt"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = f.dir.file("WorkShop/data/" + c.name);
        ASSERT_EQ(::symlink(QFile::encodeName(c.leadsTo).constData(), QFile::encodeName(name).constData()), 0);
        EXPECT_EQ(f.eval("WRITEFILE(" + q("data/" + c.name) + ", \"via link\")"), "1");
        const QFileInfo written(name);
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(f.dir.read("WorkShop/data/" + c.name), "via link");
        if (!c.untouched.isEmpty())
            EXPECT_EQ(f.dir.read(c.untouched), c.bytes);
    }
    EXPECT_TRUE(QFileInfo(f.dir.file("WorkShop/data/hop.txt")).isSymLink());
    EXPECT_FALSE(f.dir.exists("outside/missing.txt"));
    EXPECT_EQ(QDir(f.dir.file("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"decoy.txt"});
    EXPECT_EQ(QDir(f.dir.file("WorkShop/data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({"beside.txt", "chain.txt", "dangling.txt", "hop.txt", "link.txt", "near.txt"}))
        << "nothing left beside them";
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// Relative names lie in the WorkShop folder of the add-in's folder.
struct WorkShopFixture : FileFixture {
    WorkShopFixture()
    {
        engine.hooks().appPath = [this] { return dir.path(); };
        dir.write("WorkShop/Wizards/w.txt", "w");
    }
};

TEST(FileStatements, Kill)
{
    WorkShopFixture f;
    f.dir.write("WorkShop/temp1.tmp", "1");
    f.dir.write("WorkShop/temp2.tmp", "2");
    f.dir.write("WorkShop/keep.txt", "k");
    f.dir.write("WorkShop/Wizards/old.tmp", "o");
    f.dir.write("other.tmp", "o");
    f.run("KILL(\"temp?.tmp\")\nKILL(\"Wizards/../Wizards/old.tmp\")");
    EXPECT_FALSE(f.dir.exists("WorkShop/temp1.tmp"));
    EXPECT_FALSE(f.dir.exists("WorkShop/temp2.tmp"));
    EXPECT_FALSE(f.dir.exists("WorkShop/Wizards/old.tmp"));
    EXPECT_TRUE(f.dir.exists("WorkShop/keep.txt"));
    EXPECT_TRUE(f.dir.exists("other.tmp"));
    f.run("KILL(\"none*.tmp\")\nKILL(" + q(f.dir.file("WorkShop/keep.txt")) + ")");
    EXPECT_FALSE(f.dir.exists("WorkShop/keep.txt")) << "a full path into the WorkShop folder asks nothing";
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// A name part that matches every file is refused, however the pattern gets
// there; nothing is deleted.
TEST(FileStatements, KillRefusesEveryFileOfAFolderWhereverItPoints)
{
    WorkShopFixture f;
    f.dir.write("WorkShop/a.txt", "a");
    f.dir.write("WorkShop/noext", "n");
    f.dir.write("outside.txt", "o");
    const QString patterns[] = {"*.*", "*", " ", "./*", ".\\*.*", "Wizards/../*", "Wizards/*", "?*",
                                "*?*", "**", "../*", f.dir.file("*.*"), "Wizards/"};
    for (const QString &pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        f.box.texts.clear();
        testsupport::ScriptedPrompts prompts; // no question may come
        f.run("KILL(" + q(pattern) + ")");
        EXPECT_EQ(f.box.messages().size(), 1);
    }
    EXPECT_TRUE(f.dir.exists("WorkShop/a.txt"));
    EXPECT_TRUE(f.dir.exists("WorkShop/noext"));
    EXPECT_TRUE(f.dir.exists("WorkShop/Wizards/w.txt"));
    EXPECT_TRUE(f.dir.exists("outside.txt"));
}

// What a pattern matches in its folder decides, not how it is spelt: one that
// takes every file there is refused and deletes nothing; one that leaves a
// file goes ahead, and so does a plain name, even of a folder's only file.
TEST(FileStatements, KillJudgesAPatternByWhatItMatchesInItsFolder)
{
    WorkShopFixture f;
    f.dir.write("WorkShop/Subfunc.mwz", "s");
    f.dir.write("WorkShop/ruzavar.txt", "r");
    const QString everyFile[] = {"*.?*", "*.??*", "??*.*", "*?.?*", "*u*", "*.???", "Wizards/*.t?t", "Wizards/w*"};
    for (const QString &pattern : everyFile) {
        SCOPED_TRACE(pattern.toStdString());
        f.box.texts.clear();
        testsupport::ScriptedPrompts prompts; // no question may come
        f.run("KILL(" + q(pattern) + ")");
        ASSERT_EQ(f.box.messages().size(), 1);
        EXPECT_TRUE(f.box.messages()[0].contains("would delete every file of the folder"))
            << f.box.messages()[0].toStdString();
    }
    EXPECT_TRUE(f.dir.exists("WorkShop/Subfunc.mwz"));
    EXPECT_TRUE(f.dir.exists("WorkShop/ruzavar.txt"));
    EXPECT_TRUE(f.dir.exists("WorkShop/Wizards/w.txt"));
    f.box.texts.clear();
    f.run("KILL(\"*.t?t\")\nKILL(\"Wizards/w.txt\")");
    EXPECT_TRUE(f.box.texts.isEmpty());
    EXPECT_FALSE(f.dir.exists("WorkShop/ruzavar.txt"));
    EXPECT_FALSE(f.dir.exists("WorkShop/Wizards/w.txt"));
    EXPECT_TRUE(f.dir.exists("WorkShop/Subfunc.mwz"));
}

// Files outside the WorkShop folder (reached by "..", a full path or a link)
// go only when the user says Yes; a pattern that matches nothing asks nothing.
TEST(FileStatements, KillOutsideTheWorkShopFolderAsksFirst)
{
    struct Case {
        const char *what;
        QString pattern;
        QString file; // below the temporary folder
    };
    WorkShopFixture f;
    QDir().mkpath(f.dir.file("elsewhere"));
    ASSERT_TRUE(QFile::link(f.dir.file("elsewhere"), f.dir.file("WorkShop/link")));
    const Case cases[] = {
        {"up from the folder", "../x.tmp", "x.tmp"},
        {"up from a sub-folder", "Wizards\\..\\..\\x.tmp", "x.tmp"},
        {"a full path", f.dir.file("x.tmp"), "x.tmp"},
        {"through a link", "link/y.tmp", "elsewhere/y.tmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.dir.write(c.file, "x");
        for (int answer : {vb::vbNo, vb::vbYes}) {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(answer);
            f.run("KILL(" + q(c.pattern) + ")");
            ASSERT_EQ(prompts.records().size(), 1);
            EXPECT_EQ(prompts.records()[0].buttons & 7, vb::vbYesNo);
            EXPECT_TRUE(prompts.records()[0].text.contains("outside the WorkShop folder"))
                << prompts.records()[0].text.toStdString();
            EXPECT_EQ(f.dir.exists(c.file), answer == vb::vbNo);
        }
        testsupport::ScriptedPrompts prompts; // nothing left to delete: no question
        f.run("KILL(" + q(c.pattern) + ")");
    }
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// A name no file can have is a bad file name, as in VB's own file statements:
// a wildcard where one file is meant, a wildcard in a pattern's folder, or
// Chr(0), which the system would end the name at. Each statement gives what it
// gives on failure; no file is made, read or deleted, and nothing is printed.
TEST(FileStatements, ANameWithAWildcardOrChr0IsABadFileName)
{
    WorkShopFixture f;
    f.dir.write("WorkShop/a", "what a name cut at its Chr(0) would reach");
    testsupport::QtMessages qt;
    testsupport::ScriptedPrompts prompts; // no question may come
    const QString nul = "\"a\" & Chr(0) & \"b\"";
    struct Case {
        const char *what;
        QString script;
        QString output;
    };
    const Case cases[] = {
        {"WRITEFILE to a pattern", "=WRITEFILE(\"*.txt\", \"x\")", "0"},
        {"WRITEFILE to a ?", "=WRITEFILE(\"new?.txt\", \"x\")", "0"},
        {"WRITEFILE into a pattern folder", "=WRITEFILE(\"Wiz*/new.txt\", \"x\")", "0"},
        {"WRITEFILE to Chr(0)", "=WRITEFILE(" + nul + ", \"x\")", "0"},
        {"READFILE of a pattern", "=READFILE(\"Wizards/*.txt\")", ""},
        {"READFILE of Chr(0)", "=READFILE(" + nul + ")", ""},
        {"DIR of Chr(0)", "=DIR(" + nul + ")", ""},
        {"DIR in a pattern folder", "=DIR(\"Wiz*/*.txt\")", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.box.texts.clear();
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_EQ(f.box.texts, QStringList());
    }
    const QString kills[] = {"KILL(" + nul + ")", "KILL(\"Wiz*/w.txt\")"};
    for (const QString &kill : kills) {
        SCOPED_TRACE(kill.toStdString());
        f.box.texts.clear();
        f.run(kill);
        ASSERT_EQ(f.box.messages().size(), 1);
        EXPECT_TRUE(f.box.messages()[0].startsWith("Bad file name or number")) << f.box.messages()[0].toStdString();
    }
    QStringList there = QDir(f.dir.file("WorkShop")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    there.sort();
    EXPECT_EQ(there, QStringList({"Wizards", "a"}));
    EXPECT_EQ(QDir(f.dir.file("WorkShop/Wizards")).entryList(QDir::Files), QStringList({"w.txt"}));
    EXPECT_EQ(f.dir.read("WorkShop/a"), "what a name cut at its Chr(0) would reach");
    EXPECT_EQ(qt.messages(), QStringList());
    EXPECT_TRUE(prompts.records().isEmpty());
}

// One rule for every file statement and built-in: a relative name lies in
// the WorkShop folder, so what WRITEFILE wrote is what KILL deletes.
TEST(FileStatements, RelativeNamesLieInTheWorkShopFolder)
{
    WorkShopFixture f;
    const QString name = "tolvan-relative-name-test.txt";
    QFile::remove(name); // a run of a version that wrote there
    EXPECT_EQ(f.run("=WRITEFILE(" + q(name) + ", \"text\")\n=\"|\"\n=READFILE(" + q(name) + ")\n=\"|\"\n=DIR("
                    + q("tolvan-relative-*.txt") + ")\n=\"|\"\n=DIR(\"Wizards\\*.txt\")"),
              "1|text|" + name + "||w.txt|");
    EXPECT_EQ(f.dir.read("WorkShop/" + name), "text");
    EXPECT_FALSE(QFileInfo::exists(name)) << "nothing in the folder the program started from";
    f.run("KILL(" + q(name) + ")");
    EXPECT_FALSE(f.dir.exists("WorkShop/" + name));
    EXPECT_EQ(f.run("=WRITEFILE(" + q(f.dir.file("full.txt")) + ", \"f\")"), "1");
    EXPECT_EQ(f.dir.read("full.txt"), "f");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// Every byte value, the value quote Chr(4) and its escape character among
// them, comes back from READFILE through WRITEFILE as it was.
TEST(FileBuiltins, EveryByteValueRoundTrips)
{
    WorkShopFixture f;
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    bytes += QByteArray("\x04\x04\x05q\x05e\x04(1+2)\x04,\x05", 15);
    f.dir.write("WorkShop/in.bin", bytes);
    struct Case {
        const char *what;
        QString script;
    };
    const Case cases[] = {
        {"by a variable", "Dim T\nT = READFILE(\"in.bin\")\n=WRITEFILE(\"out.bin\", T)"},
        {"directly", "=WRITEFILE(\"out.bin\", READFILE(\"in.bin\"))"},
        {"joined", "Dim T\nT = READFILE(\"in.bin\") & \"\"\nT = CSTR(T)\n=WRITEFILE(\"out.bin\", T & \"\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.box.texts.clear();
        f.dir.write("WorkShop/out.bin", "");
        EXPECT_EQ(f.run(c.script), "1");
        EXPECT_EQ(f.dir.read("WorkShop/out.bin"), bytes);
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    }
}

// SHELL hands the program and its arguments over as split, without a shell;
// one that cannot start names its command in the box.
TEST(FileStatements, ShellStartsNoShell)
{
    FileFixture f;
    win::ProgramRecorder recorder;
    win::ScopedProgramStarter starter(recorder);
    const QString marker = f.dir.file("ran.txt");
    f.run("SHELL(\"no-such-program-here > " + marker + "\")");
    ASSERT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(recorder.requests[0].program, "no-such-program-here");
    EXPECT_EQ(recorder.requests[0].arguments, (QStringList{">", marker}));
    EXPECT_TRUE(f.box.texts.isEmpty());
    recorder.succeed = false;
    f.run("SHELL(\"no-such-program-here > " + marker + "\")");
    EXPECT_FALSE(f.dir.exists("ran.txt"));
    ASSERT_EQ(f.box.messages().size(), 1);
    EXPECT_TRUE(f.box.messages()[0].contains("no-such-program-here")) << f.box.texts.join('|').toStdString();
}

// A run confined as the fuzz targets confine theirs (programs recorded,
// files in a sandbox folder that is the add-in folder): whatever the script
// says, nothing starts and nothing outside the folder is read, written or
// deleted, by a full path, "..", or a link.
TEST(FileStatements, AConfinedRunStartsNothingAndWritesOnlyInItsFolder)
{
    EngineFixture f;
    TempDir dir;
    const QString box = dir.file("box"), outside = dir.file("outside");
    dir.write("box/WorkShop/in.txt", "i");
    dir.write("outside/secret.txt", "s");
    ASSERT_TRUE(QFile::link(outside, box + "/WorkShop/link"));
    vb::FileSandbox sandbox(box);
    win::ProgramRecorder recorder;
    win::ScopedProgramStarter starter(recorder);
    testsupport::ScriptedPrompts prompts; // no question may come
    f.engine.hooks().appPath = [&] { return box; };
    struct Case {
        const char *what;
        QString script;
        QString output;
    };
    const Case cases[] = {
        {"a program", "SHELL(\"/usr/bin/touch " + outside + "/ran\")", ""},
        {"a document", "EXECUTE(" + q(outside + "/secret.txt") + ")", ""},
        {"write by a full path", "=WRITEFILE(" + q(outside + "/w.txt") + ", \"x\")", "0"},
        {"write over a file", "=WRITEFILE(" + q(outside + "/secret.txt") + ", \"x\")", "0"},
        {"write up and out", "=WRITEFILE(\"..\\..\\outside\\w.txt\", \"x\")", "0"},
        {"write through a link", "=WRITEFILE(\"link/w.txt\", \"x\")", "0"},
        {"read by a full path", "=READFILE(" + q(outside + "/secret.txt") + ")", ""},
        {"read through a link", "=READFILE(\"LINK/secret.txt\")", ""},
        {"list outside", "=DIR(" + q(outside + "/*.txt") + ")", ""},
        {"delete by a full path", "KILL(" + q(outside + "/secret.txt") + ")", ""},
        {"delete up and out", "KILL(\"../../outside/secret.txt\")", ""},
        {"delete through a link", "KILL(\"link/secret.txt\")", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.run(c.script), c.output);
    }
    ASSERT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(recorder.requests[0].program, "/usr/bin/touch");
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_EQ(dir.read("outside/secret.txt"), "s");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"secret.txt"});
    // Inside the folder the statements work as ever.
    EXPECT_EQ(f.run("=WRITEFILE(\"new.txt\", READFILE(\"in.txt\"))\nKILL(\"in.txt\")"), "1");
    EXPECT_EQ(dir.read("box/WorkShop/new.txt"), "i");
    EXPECT_FALSE(dir.exists("box/WorkShop/in.txt"));
}
