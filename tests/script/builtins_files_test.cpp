// DIR(, READFILE(, WRITEFILE( and KILL in a temporary folder.
#include "enginefixture.h"

#include <runtime/filesystem.h>
#include <runtime/textcodec.h>

#include <tempdir.h>

#include <gtest/gtest.h>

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
}

TEST(FileStatements, Kill)
{
    FileFixture f;
    f.engine.hooks().appPath = [&f] { return f.dir.path(); };
    f.dir.write("WorkShop/temp1.tmp", "1");
    f.dir.write("WorkShop/temp2.tmp", "2");
    f.dir.write("WorkShop/keep.txt", "k");
    f.dir.write("other.tmp", "o");
    f.run("KILL(\"temp?.tmp\")");
    EXPECT_FALSE(f.dir.exists("WorkShop/temp1.tmp"));
    EXPECT_FALSE(f.dir.exists("WorkShop/temp2.tmp"));
    EXPECT_TRUE(f.dir.exists("WorkShop/keep.txt"));
    EXPECT_TRUE(f.dir.exists("other.tmp"));
    f.run("KILL(\"none*.tmp\")\nKILL(" + q(f.dir.file("other.tmp")) + ")");
    EXPECT_FALSE(f.dir.exists("other.tmp"));
    EXPECT_TRUE(f.box.texts.isEmpty());
    for (const char *bare : {"\"*.*\"", "\"*\"", "\" \""}) {
        f.box.texts.clear();
        f.run(QStringLiteral("KILL(%1)").arg(bare));
        EXPECT_EQ(f.box.messages().size(), 1) << bare;
    }
    EXPECT_TRUE(f.dir.exists("WorkShop/keep.txt"));
}

TEST(FileStatements, ShellStartsNoShell)
{
    FileFixture f;
    const QString marker = f.dir.file("ran.txt");
    // No shell reads the line: the redirection makes no file; the box names the command.
    f.run("SHELL(\"no-such-program-here > " + marker + "\")");
    EXPECT_FALSE(f.dir.exists("ran.txt"));
    ASSERT_EQ(f.box.messages().size(), 1);
    EXPECT_TRUE(f.box.messages()[0].contains("no-such-program-here")) << f.box.texts.join('|').toStdString();
}
