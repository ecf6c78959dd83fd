// Files keep every byte through a load and a save: each line's own end (CR LF, LF, lone
// CR, none at the end of the file), Windows-1252 bytes and trailing blanks; and code
// lines handed out stay valid and independent of the module they came from.
#include <vbide/filelines.h>
#include <vbide/projectfiles.h>

#include <tempdir.h>

#include <gtest/gtest.h>

using namespace vbide;

namespace {

QByteArray every1252Byte()
{
    QByteArray bytes = "' ";
    for (int b = 0x80; b <= 0xff; ++b)
        bytes += char(b);
    return bytes;
}

struct Loaded {
    VBE vbe;
    VBComponent *component = nullptr;
};

// Loads a one-component project holding bytes as file.
void load(Loaded &loaded, const testsupport::TempDir &dir, const char *key, const char *file, const QByteArray &bytes)
{
    dir.write("P.vbp", QByteArray("Type=Exe\r\n") + key + "=" + file + "\r\nName=\"P\"\r\n");
    dir.write(file, bytes);
    ASSERT_TRUE(loadProjectOrGroup(loaded.vbe, dir.file("P.vbp")));
    ASSERT_TRUE(loaded.vbe.loadMessages.isEmpty()) << qPrintable(loaded.vbe.loadMessages.front().toString());
    loaded.component = loaded.vbe.ActiveVBProject()->VBComponents().Item(1);
}

const QByteArray kClassHeader = "VERSION 1.0 CLASS\r\nBEGIN\n  MultiUse = -1  'True\rEND\r\n"
                                "Attribute VB_Name = \"C\"\nAttribute VB_Exposed = False\r";

TEST(LineEnds, EveryLineKeepsItsOwnEndAndBytes)
{
    struct Case { const char *what; const char *key; const char *file; QByteArray bytes; };
    const Case cases[] = {
        {"ends of every kind", "Module", "M.bas",
         "Attribute VB_Name = \"M\"\r\nA = 1\nB = 2\rC = 3\r\n\r\n\n\r"},
        {"CR before CR LF, LF before CR", "Module", "M.bas", "Attribute VB_Name = \"M\"\r\nA\r\r\nB\n\rC\r\n"},
        {"ends in a lone CR", "Module", "M.bas", "Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub\r"},
        {"no end, trailing blanks", "Module", "M.bas", "Attribute VB_Name = \"M\"\r\nA = 1   \r\n\t \r\n   "},
        {"1252 bytes", "Module", "M.bas", "Attribute VB_Name = \"M\"\n" + every1252Byte() + "\r\nx = \"\x80\x81\x8d\"\r"},
        {"hidden attributes with their own ends", "Class", "C.cls",
         kClassHeader + "Public Property Get Name() As String\n"
                        "Attribute Name.VB_UserMemId = 0\r"
                        "Attribute Name.VB_Description = \"caf\xe9\"\r\n"
                        "End Property\r\nSub B()\r\nEnd Sub\nAttribute B.VB_Description = \"last\""},
        {"designer block with mixed ends", "Form", "F.frm",
         "VERSION 5.00\nBegin VB.Form F \r\n   Caption         =   \"F \x96\"   \r"
         "   BeginProperty Font \n      Name            =   \"Arial\"\r\n   EndProperty\r"
         "   Begin VB.TextBox T \n      Text            =   \"a\"  'x  \r\n   End\r\nEnd\n"
         "Attribute VB_Name = \"F\"\r\nPrivate Sub T_Change()\rEnd Sub"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        testsupport::TempDir out;
        Loaded loaded;
        load(loaded, dir, c.key, c.file, c.bytes);
        EXPECT_EQ(componentFileBytes(*loaded.component), c.bytes);
        saveProjectCopy(*loaded.vbe.ActiveVBProject(), out.path(), true);
        EXPECT_EQ(out.read(c.file), c.bytes);
        // The lines handed out are the lines the module reads.
        CodeModule *code = loaded.component->CodeModule();
        const std::vector<CodeLine> lines = code->codeLines();
        ASSERT_EQ(int(lines.size()), code->CountOfLines());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].text, code->Lines(int(i) + 1, 1));
    }
}

TEST(LineEnds, ProjectFileKeepsItsEnds)
{
    testsupport::TempDir dir;
    const QByteArray vbp = "Type=Exe\nModule=M; M.bas\r\nName=\"P \xe9\"\r[Section]\r\n  Key=1  ";
    dir.write("P.vbp", vbp);
    dir.write("M.bas", "Attribute VB_Name = \"M\"\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    EXPECT_EQ(projectFileBytes(*vbe.ActiveVBProject()), vbp);
}

TEST(LineEnds, EditsKeepTheEndsOfTheLinesAround)
{
    testsupport::TempDir dir;
    Loaded loaded;
    load(loaded, dir, "Module", "M.bas", "Attribute VB_Name = \"M\"\r\nA\rB\nC\r\nD");
    CodeModule *code = loaded.component->CodeModule();
    code->ReplaceLine(1, QStringLiteral("A2"));
    code->ReplaceLine(2, QStringLiteral("B2\r\nB3"));
    EXPECT_EQ(componentFileBytes(*loaded.component), "Attribute VB_Name = \"M\"\r\nA2\rB2\r\nB3\nC\r\nD");
    code->DeleteLines(5);
    EXPECT_EQ(componentFileBytes(*loaded.component), "Attribute VB_Name = \"M\"\r\nA2\rB2\r\nB3\nC");
    // Many edits in a row (their old texts are dropped on the way) leave the right text.
    for (int round = 0; round < 150; ++round)
        code->ReplaceLine(1 + round % 4, QStringLiteral("L%1").arg(round));
    EXPECT_EQ(code->Lines(1, 4), QStringLiteral("L148\r\nL149\r\nL146\r\nL147"));
    EXPECT_EQ(componentFileBytes(*loaded.component), "Attribute VB_Name = \"M\"\r\nL148\rL149\r\nL146\nL147");
}

TEST(LineEnds, LinesPutBackFromACopyGiveTheSameFile)
{
    testsupport::TempDir dir;
    Loaded loaded;
    const QByteArray bytes = kClassHeader + "Sub A()\nAttribute A.VB_Description = \"d\"\r\n  x = 1  \rEnd Sub";
    load(loaded, dir, "Class", "C.cls", bytes);
    CodeModule *code = loaded.component->CodeModule();
    std::vector<CodeLine> copy = code->codeLines();
    code->DeleteLines(1, 2);
    code->InsertLines(1, QStringLiteral("' other"));
    code->setCodeLines(std::move(copy));
    EXPECT_EQ(componentFileBytes(*loaded.component), bytes);
}

TEST(LineEnds, LineTextsOutliveTheirModuleAndChangeAlone)
{
    QString first;
    QString second;
    {
        testsupport::TempDir dir;
        Loaded loaded;
        load(loaded, dir, "Module", "M.bas", "Attribute VB_Name = \"M\"\r\nFirst\r\nSecond\r\nThird");
        CodeModule *code = loaded.component->CodeModule();
        first = code->codeLines()[0].text;
        second = code->Lines(2, 1);
        QString changed = code->codeLines()[0].text;
        changed += QLatin1String(" changed");
        changed[0] = u'f';
        EXPECT_EQ(code->Lines(1, 3), QStringLiteral("First\r\nSecond\r\nThird"));
    }
    EXPECT_EQ(first, QStringLiteral("First"));
    EXPECT_EQ(second, QStringLiteral("Second"));
    second.clear();
    first += QLatin1String(" and more text than the line had");
    EXPECT_EQ(first, QStringLiteral("First and more text than the line had"));
}

TEST(LineEnds, FileLinesSplit)
{
    const FileLines lines(QStringLiteral("a\r\nbb\rccc\n\r\nlast"));
    ASSERT_EQ(lines.size(), 5u);
    const LineEnd ends[] = {LineEnd::CrLf, LineEnd::Cr, LineEnd::Lf, LineEnd::CrLf, LineEnd::None};
    const char *texts[] = {"a", "bb", "ccc", "", "last"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.eol(i), ends[i]);
        EXPECT_EQ(lines.text(i), QLatin1String(texts[i]));
        EXPECT_EQ(lines.textOf(lines.stored(i)), QLatin1String(texts[i]));
    }
    EXPECT_TRUE(FileLines(QString()).empty());
}

// Every text over a small alphabet of line-end characters splits as a plain
// character-by-character reading does: CR LF is one end, a lone CR or LF another.
TEST(LineEnds, FileLinesSplitLikeAReadingCharacterByCharacter)
{
    struct Line {
        QString text;
        LineEnd eol;
        bool operator==(const Line &) const = default;
    };
    const auto reference = [](const QString &t) {
        std::vector<Line> lines;
        QString current;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] != u'\r' && t[i] != u'\n') {
                current += t[i];
                continue;
            }
            const bool crlf = t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n';
            lines.push_back({current, crlf ? LineEnd::CrLf : t[i] == u'\r' ? LineEnd::Cr : LineEnd::Lf});
            current.clear();
            i += crlf ? 1 : 0;
        }
        if (!current.isEmpty())
            lines.push_back({current, LineEnd::None});
        return lines;
    };
    const auto split = [](const QString &t) {
        const FileLines fileLines(t);
        std::vector<Line> lines;
        for (size_t i = 0; i < fileLines.size(); ++i)
            lines.push_back({fileLines.text(i), fileLines.eol(i)});
        return lines;
    };
    QStringList texts = {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\n\r"),
                         QStringLiteral("a\r"), QStringLiteral("\r\r\n"), QStringLiteral("a\n\r"), QStringLiteral("\ra"),
                         QString(40, u'x') + QStringLiteral("\r") + QString(40, u'y') + QStringLiteral("\n\r")};
    // Random texts, long runs included, so that scans cross many characters.
    quint32 seed = 12345;
    const auto random = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    const QString alphabet = QStringLiteral("ab\r\n\u00e9\u2028");
    for (int n = 0; n < 2000; ++n) {
        QString t;
        const quint32 length = random(n % 10 == 0 ? 300 : 12);
        for (quint32 i = 0; i < length; ++i)
            t += random(4) == 0 ? QString(int(random(30)), u'z') : QString(alphabet[random(alphabet.size())]);
        texts.append(t);
    }
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(split(t) == reference(t));
    }
}

TEST(LineEnds, TextBeyondWindows1252KeepsItsCode)
{
    // Text handed in (not read from a file) may hold characters no byte stands for.
    VBE vbe;
    VBProject project(&vbe);
    QList<LoadMessage> messages;
    const QString text = QStringLiteral("Attribute VB_Name = \"M\"\r\n' \u4e2d\u6587\r\nx = \"\u20ac\"\r\n");
    auto c = componentFromText(project.VBComponents(), text, ComponentType::StdModule, messages);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->CodeModule()->Lines(1, 2), QStringLiteral("' \u4e2d\u6587\r\nx = \"\u20ac\""));
}

} // namespace
