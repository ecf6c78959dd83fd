// tolvan-inspect: output, exit codes and the byte-identical rewrite.
#include <tempdir.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample");

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun inspect(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), args);
    p.waitForFinished(20000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Inspect, PrintsProjectComponentsAndProcedures)
{
    const ToolRun r = inspect({kSample + QStringLiteral("/Sample.vbp"), QStringLiteral("--procs")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("project\tSample\t") + kSample + QStringLiteral("/Sample.vbp"));
    EXPECT_EQ(lines.value(1), QStringLiteral("component\t5\tfrmMain\t77\t3\t22"));
    EXPECT_EQ(lines.value(2), QStringLiteral("proc\tForm_Load\t0\t4\t5\t6"));
    EXPECT_TRUE(lines.contains(QStringLiteral("proc\tName\t3\t16\t18\t5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("proc\tOrders\t2\t39\t40\t4")));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^component\t"))).size(), 7);
    const ToolRun plain = inspect({kSample + QStringLiteral("/Sample.vbp")});
    EXPECT_TRUE(plain.out.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("proc\t")).isEmpty());
}

TEST(Inspect, ArgumentsInAnyScriptReachTheProject)
{
    testsupport::TempDir dir;
    const QString folder = QStringLiteral("caf\u00e9 \u65e5\u672c");
    dir.write(folder + QStringLiteral("/P.vbp"), "Type=Exe\r\nModule=M; M.bas\r\nName=\"P\"\r\n");
    dir.write(folder + QStringLiteral("/M.bas"), "Attribute VB_Name = \"M\"\r\nSub S()\r\nEnd Sub\r\n");
    const QString project = dir.file(folder + QStringLiteral("/P.vbp"));
    const ToolRun r = inspect({project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("project\tP\t%1\ncomponent\t1\tM\t2\t0\t0\n").arg(project));
}

TEST(Inspect, FieldsThatWouldSplitARecordAreEscaped)
{
    testsupport::TempDir dir;
    const QString folder = QStringLiteral("two\nlines\tand\rmore");
    dir.write(folder + QStringLiteral("/P.vbp"), "Type=Exe\r\nModule=M; M.bas\r\nName=\"a\\b\"\r\n");
    dir.write(folder + QStringLiteral("/M.bas"), "Attribute VB_Name = \"M\"\r\nSub S()\r\nEnd Sub\r\n");
    const ToolRun r = inspect({dir.file(folder + QStringLiteral("/P.vbp"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString shown = dir.path() + QStringLiteral("two\\nlines\\tand\\rmore/P.vbp");
    EXPECT_EQ(r.out, QStringLiteral("project\ta\\\\b\t%1\ncomponent\t1\tM\t2\t0\t0\n").arg(shown));
}

TEST(Inspect, ExitCodes)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", "Type=Exe\r\nForm=Gone.frm\r\n");
    struct Case { const char *what; QStringList args; int code; QByteArray err; };
    const Case cases[] = {
        {"no arguments", {}, 2, "usage"},
        {"unknown option", {kSample + "/Sample.vbp", "--bogus"}, 2, "tolvan-inspect: unknown option --bogus\nusage"},
        {"unknown short option", {"-x", kSample + "/Sample.vbp"}, 2, "unknown option -x\nusage"},
        {"two projects", {kSample + "/Sample.vbp", dir.file("P.vbp")}, 2, "one project only, not also"},
        {"save-to without its folder", {kSample + "/Sample.vbp", "--save-to"}, 2, "--save-to needs a folder"},
        {"rewrite without save-to", {kSample + "/Sample.vbp", "--rewrite"}, 2,
         "tolvan-inspect: --rewrite rewrites the copy --save-to DIR writes: it needs --save-to\nusage"},
        {"missing project", {dir.file("none.vbp")}, 2, "none.vbp (no such file)\nusage"},
        {"a folder", {dir.path()}, 2, "(it is a folder)\nusage"},
        {"save-to naming a file", {kSample + "/Sample.vbp", "--save-to", dir.file("P.vbp")}, 2,
         "tolvan-inspect: --save-to " + dir.file("P.vbp").toLatin1() + " is a file, not a folder\nusage"},
        {"missing component", {dir.file("P.vbp")}, 0, "P.vbp(2): File not found: 'Gone.frm'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = inspect(c.args);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}

TEST(Inspect, HelpPrintsTheUsage)
{
    for (const char *option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolRun r = inspect({QLatin1String(option)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith(QLatin1String("usage: tolvan-inspect PROJECT"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("--save-to DIR")));
        EXPECT_TRUE(r.out.contains(QLatin1String("a tab as \\t")));
        EXPECT_TRUE(r.out.contains(QLatin1String("1 the run failed")) && r.out.contains(QLatin1String("2 the command line is wrong")));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(Inspect, SaveToWithRewriteIsByteIdentical)
{
    testsupport::TempDir out;
    const ToolRun r = inspect({kSample + QStringLiteral("/Sample.vbp"), QStringLiteral("--save-to"), out.path(),
                           QStringLiteral("--rewrite")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QDirIterator it(kSample, QDir::Files);
    int compared = 0;
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(u'.'))
            continue;
        SCOPED_TRACE(it.fileName().toStdString());
        QFile a(it.filePath());
        a.open(QIODevice::ReadOnly);
        EXPECT_EQ(out.read(it.fileName()), a.readAll());
        ++compared;
    }
    EXPECT_EQ(compared, 9);
}

// A project of several megabytes is held differently from a small one (in 2 MB pages);
// what the tool prints and writes must not change with it.
TEST(Inspect, AProjectOfSeveralMegabytesIsListedAndRewrittenWhole)
{
    testsupport::TempDir dir;
    QByteArray project = "Type=Exe\r\n";
    const int modules = 40;
    const int subs = 800;
    for (int m = 1; m <= modules; ++m) {
        const QByteArray name = "Mod" + QByteArray::number(m);
        project += "Module=" + name + "; " + name + ".bas\r\n";
        QByteArray code = "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n";
        for (int s = 1; s <= subs; ++s) {
            const QByteArray sub = "S" + QByteArray::number(s);
            code += "Public Sub " + sub + "(ByVal n As Long)\r\n"
                    "    ' caf\xe9: a comment long enough to make the file large\r\n"
                    "    Debug.Print \"" + sub + "\"; n * 2\r\n"
                    "End Sub\r\n";
        }
        dir.write(QString::fromLatin1(name + ".bas"), code);
    }
    project += "Name=\"Large\"\r\n";
    dir.write("Large.vbp", project);
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files))
        bytes += f.size();
    ASSERT_GT(bytes, qint64(4) << 20) << "the project must be large enough";

    testsupport::TempDir out;
    const ToolRun r = inspect({dir.file("Large.vbp"), QStringLiteral("--procs"), QStringLiteral("--save-to"),
                               out.path(), QStringLiteral("--rewrite")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^component\t"))).size(), modules);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^proc\t"))).size(), modules * subs);
    EXPECT_TRUE(lines.contains(QStringLiteral("component\t1\tMod40\t%1\t1\t0").arg(1 + 4 * subs)));
    EXPECT_TRUE(lines.contains(QStringLiteral("proc\tS800\t0\t%1\t%1\t4").arg(2 + 4 * (subs - 1))));
    for (int m = 1; m <= modules; ++m) {
        const QString name = QStringLiteral("Mod%1.bas").arg(m);
        EXPECT_EQ(out.read(name), dir.read(name)) << name.toStdString();
    }
    EXPECT_EQ(out.read(QStringLiteral("Large.vbp")), project);
}
