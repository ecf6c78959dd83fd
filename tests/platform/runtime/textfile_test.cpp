#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include "tempdir.h"

#include <QDir>
#include <QFile>
#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

TEST(TextCodec, AllBytesRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = decode1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encode1252(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(undefined).unicode(), undefined);
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
}

TEST(TextCodec, CharactersOutside1252BecomeQuestionMarks)
{
    const QString text = QStringLiteral("a\u0416\u20ACb\U0001F600");
    EXPECT_EQ(encode1252(text), QByteArray("a?\x80" "b??"));
    EXPECT_FALSE(fits1252(text));
    EXPECT_TRUE(fits1252(QStringLiteral("\u20AC\u00FF")));
    EXPECT_EQ(encode1252(QString(QChar(0x80))), QByteArray("?"));
}

TEST(TextCodec, OemToCharReadsCodePage437)
{
    EXPECT_EQ(oemToChar(QByteArray("\x81\x84\x94\xE1")), QStringLiteral("\u00FC\u00E4\u00F6\u00DF"));
    EXPECT_EQ(oemToChar(QByteArray("\xC4\xB3\xDA")), QStringLiteral("-|+"));
    EXPECT_EQ(oemToChar(QByteArray("abc\x01")), QStringLiteral("abc\x01"));
    EXPECT_EQ(OemToChar(QStringLiteral("\u00E1\u00C4")), QStringLiteral("\u00DF-"));   // 1252 E1 C4 as 437
    EXPECT_TRUE(fits1252(oemToChar(QByteArray::fromHex("808182838485868788898a8b8c8d8e8f"
                                                       "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"))));
}

struct LinesCase {
    const char *what;
    QByteArray bytes;
    QStringList want;
};

TEST(TextFile, ReadsLinesEndedByCrLfLfOrCr)
{
    const LinesCase cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final end", "a\r\nb", {"a", "b"}},
        {"blank lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"1252 text", "caf\xE9\r\n", {QStringLiteral("caf\u00E9")}},
    };
    testsupport::TempDir dir;
    for (const LinesCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.write("lines.txt", c.bytes);
        EXPECT_EQ(readLines(path), c.want);
    }
}

TEST(TextFile, LineEndsAreFoundAndWrittenAsCrLf)
{
    EXPECT_EQ(lineEndOf("a\nb\r\n"), "\n");
    EXPECT_EQ(lineEndOf("a\r\nb\n"), "\r\n");
    EXPECT_EQ(lineEndOf("a\rb"), "\r");
    EXPECT_EQ(lineEndOf("a"), "\r\n");
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(splitLines(joinLines({"a", "", "b"})), QStringList({"a", "", "b"}));
}

TEST(TextFile, MissingFileRaises53)
{
    testsupport::TempDir dir;
    try {
        readTextFile(dir.file("none.txt"));
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), "File not found");
    }
}

TEST(TextFile, WriteRoundTripsBytesAndReplacesWhole)
{
    testsupport::TempDir dir;
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString path = dir.write("all.bin", all);
    writeTextFile(path, readTextFile(path));
    EXPECT_EQ(dir.read("all.bin"), all);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ReadGroup);
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    writeTextFile(path, "short");
    EXPECT_EQ(dir.read("all.bin"), "short");
    EXPECT_EQ(QFile::permissions(path), permissions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"all.bin"}));
}

TEST(TextFile, FailedWriteLeavesTheOldFile)
{
    testsupport::TempDir dir;
    const QString old = dir.write("keep.txt", "old text");
    QDir().mkpath(dir.file("folder.txt"));
    struct Case {
        const char *what;
        QString path;
        int error;
    };
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    const Case cases[] = {
        {"target is a folder", dir.file("folder.txt"), 75},
        {"target is read-only", old, 75},
        {"folder missing", dir.file("missing/x.txt"), 76},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            writeTextFile(c.path, "new text");
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_TRUE(e.description().contains(c.path)) << e.what();
        }
    }
    EXPECT_EQ(dir.read("keep.txt"), "old text");
    EXPECT_TRUE(QFileInfo(dir.file("folder.txt")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep.txt"}));
}

TEST(Paths, ResolvesEachPartCaseInsensitively)
{
    testsupport::TempDir dir;
    const QString real = dir.write("forms/frmMain.frm", "x");
    EXPECT_EQ(resolvePath(dir.path() + "Forms\\FRMMAIN.FRM"), real);
    EXPECT_EQ(readTextFile(dir.path() + "FORMS\\frmmain.frm"), "x");
    EXPECT_EQ(resolvePath(dir.path() + "Forms\\New.frm"), dir.path() + "forms/New.frm");
    EXPECT_EQ(resolvePath(dir.path() + "None\\a.txt"), dir.path() + "None/a.txt");
    EXPECT_EQ(resolvePath("C:\\x\\y.txt"), "C:/x/y.txt");
    writeTextFile(dir.path() + "FORMS/FRMMAIN.FRM", "y");
    EXPECT_EQ(dir.read("forms/frmMain.frm"), "y");
}

TEST(Paths, SplitAndJoinAcceptBothSeparators)
{
    EXPECT_EQ(nativeSeparators("a\\b/c"), "a/b/c");
    EXPECT_EQ(fileNamePart("a\\b/c.txt"), "c.txt");
    EXPECT_EQ(fileNamePart("c.txt"), "c.txt");
    EXPECT_EQ(folderPart("a\\b\\c.txt"), "a/b/");
    EXPECT_EQ(folderPart("c.txt"), "");
    EXPECT_EQ(joinPath("/x/", "y"), "/x/y");
    EXPECT_EQ(joinPath("/x", "sub\\y"), "/x/sub/y");
    EXPECT_EQ(joinPath("", "y"), "y");
    EXPECT_TRUE(isFullPath("/x"));
    EXPECT_TRUE(isFullPath("\\\\server\\x"));
    EXPECT_TRUE(isFullPath("C:\\x"));
    EXPECT_FALSE(isFullPath("x/y"));
}

} // namespace
