// What a full load of a damaged library could not place, and how it is named.
#include <workshop/librarydamage.h>
#include <workshop/libraryfile.h>

#include <runtime/textcodec.h>

#include <gtest/gtest.h>

using workshop::LibraryDamage;

namespace {

const QString CrLf = QStringLiteral("\r\n");

LibraryDamage damageOfFile(const QStringList &lines)
{
    const workshop::LibraryLoad load = workshop::parseLibrary(lines);
    return workshop::damageOf(load.indexText, load.codeText);
}

const QStringList Whole = {
    "+Code templates", "++Props{PROPS}!", "++Menu{FILEMENU}!", "+About{ABOUT}", "",
    "{COMMON}", "$A=x", "}",
    "{PROPS}", "FIND: property", "EXEC{", "CODE{", "p", "}", "}",
    "{FILEMENU}", "MENU{", "&File,mnuFile", "}",
    "{ABOUT}", "plain text with a { brace", "CODE{ in plain text is not looked into"};

} // namespace

TEST(LibraryDamage, NamesWhatTheLoadCouldNotPlace)
{
    struct Case {
        const char *what;
        QStringList lines;
        QStringList withoutBody;
        QStringList cutShort;
    };
    const Case cases[] = {
        {"a whole library", Whole, {}, {}},
        {"cut in the middle of an item", Whole.mid(0, Whole.indexOf("p") + 1),
         {"Menu {FILEMENU}", "About {ABOUT}"}, {"Props {PROPS}"}},
        {"one closing brace missing", QStringList(Whole).mid(0, Whole.indexOf("{FILEMENU}") - 1) + Whole.mid(Whole.indexOf("{FILEMENU}")),
         {}, {"Props {PROPS}"}},
        {"a menu without its brace, last in the file", Whole.mid(0, Whole.indexOf("&File,mnuFile") + 1),
         {"About {ABOUT}"}, {"Menu {FILEMENU}"}},
        {"a key line written by hand in another case", QStringList(Whole).replaceInStrings("{ABOUT}", "{about}"), {}, {}},
        {"a body with no index entry is named by its key",
         Whole + QStringList{"{LOOSE}", "EXEC{", "CODE{", "x", "}"}, {}, {"{LOOSE}"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LibraryDamage damage = damageOfFile(c.lines);
        EXPECT_EQ(damage.withoutBody, c.withoutBody);
        EXPECT_EQ(damage.cutShort, c.cutShort);
    }
}

TEST(LibraryDamage, MessageNamesTheItemsAndCountsTheRest)
{
    EXPECT_EQ(workshop::damageMessage({}, "/a/LibCode.txt"), "");
    LibraryDamage damage;
    for (int i = 1; i <= 14; ++i)
        damage.withoutBody << QStringLiteral("Item %1 {K%1}").arg(i);
    damage.cutShort << "Props {PROPS}";
    const QString text = workshop::damageMessage(damage, "/a/LibCode.txt");
    EXPECT_TRUE(text.startsWith("The wizard library \"/a/LibCode.txt\" holds items that cannot be shown whole:"));
    EXPECT_TRUE(text.contains("    Item 12 {K12}\r\n    and 2 more\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Item 13"));
    EXPECT_TRUE(text.contains("Cut short (a block without its closing \"}\"):\r\n    Props {PROPS}\r\n"));
}

// A key with two items, and items no index entry lists; the common block and
// an item the favourite or pop-up list starts need no entry.
TEST(LibraryDamage, NamesKeysTwiceAndItemsNoEntryLists)
{
    const QStringList lines = Whole + QStringList{"{PROPS}", "second props", "{LOOSE}", "x", "{FAVOURITE}", "y"};
    const workshop::LibraryLoad load = workshop::parseLibrary(lines);
    const LibraryDamage damage = workshop::damageOf(load.indexText, load.codeText, {"{FAVOURITE}"});
    EXPECT_EQ(damage.twice, QStringList{"Props {PROPS} (2 items)"});
    EXPECT_EQ(damage.withoutEntry, QStringList{"{LOOSE}"});
    EXPECT_TRUE(damage.withoutBody.isEmpty());
    const QString text = workshop::damageMessage(damage, "/a/LibCode.txt");
    EXPECT_TRUE(text.startsWith("The wizard library \"/a/LibCode.txt\" holds items that the index does not reach "
                                "one by one:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Items that no index entry lists (not in the tree):\r\n    {LOOSE}\r\n"));
}

// An item into which another program wrote binary data (2,000 random bytes,
// NULs among them) is named with its caption; a stray control character in
// an item's text, or one in the common block's neighbour, is no damage.
TEST(LibraryDamage, NamesAnItemOfBinaryData)
{
    QByteArray random(2000, '\0');
    quint32 seed = 2000;
    for (char &byte : random) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    random.replace('{', '('); // no key lines among the bytes
    ASSERT_TRUE(random.contains('\0'));
    const QByteArray whole = Whole.join(CrLf).toLatin1() + "\r\n";
    struct Case { const char *what; QByteArray file; QStringList named; };
    const Case cases[] = {
        {"random bytes inside an item", QByteArray(whole).replace("plain text with", QByteArray(random + "plain text with")),
         {"About {ABOUT}"}},
        {"random bytes inside an item no entry lists", whole + "{LOOSE}\r\nx\r\n" + random + "\r\n", {"{LOOSE}"}},
        {"a stray NUL in an item's text", QByteArray(whole).replace("plain text", QByteArray("plain\0text", 10)), {}},
        {"a whole library", whole, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const workshop::LibraryLoad load = workshop::parseLibrary(vb::decode1252(c.file));
        const LibraryDamage damage = workshop::damageOf(load.indexText, load.codeText);
        QStringList named;
        for (const QString &item : damage.binaryItems)
            named << item.section(QStringLiteral(" ("), 0, 0);
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(damage.isEmpty(), c.named.isEmpty() && damage.withoutEntry.isEmpty());
        EXPECT_TRUE(damage.withoutBody.isEmpty() && damage.cutShort.isEmpty());
        if (!c.named.isEmpty()) {
            const QString text = workshop::damageMessage(damage, "/a/LibCode.txt");
            EXPECT_TRUE(text.contains("Holding binary data, not text (NUL and other control characters, written into "
                                      "them by another program):\r\n    " + c.named.first() + " ("))
                << text.toStdString();
        }
    }
}

// A file that is no library: binary data (control characters a twentieth of
// it or more), or text without an index line. An empty file, one of blanks and
// line ends, or a library with a stray control character is no damage.
TEST(LibraryDamage, AFileThatIsNoLibrary)
{
    const QString nul(QChar(0));
    struct Case { const char *what; QString text; qsizetype controlChars; bool noIndex; };
    const Case cases[] = {
        {"a whole library", Whole.join(CrLf) + CrLf, 0, false},
        {"binary data", "ab" + nul + nul + "c\x01+x{K}\r\n", 3, false},
        {"a stray NUL in a library", Whole.join(CrLf) + nul + CrLf, 0, false},
        {"tabs, form feeds and end-of-file marks are text", "+x{K}\t\f\x1a\r\n", 0, false},
        {"text without an index", "{K}\r\nbody\r\n", 0, true},
        {"blank lines alone", "\r\n\r\n  \r\n", 0, false},
        {"too short to count", "ab", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LibraryDamage damage;
        workshop::notLibraryDamage(damage, c.text, workshop::parseLibrary(c.text).titles.size() > 1);
        EXPECT_EQ(damage.controlChars, c.controlChars);
        EXPECT_EQ(damage.noIndex, c.noIndex);
        EXPECT_EQ(damage.isEmpty(), c.controlChars == 0 && !c.noIndex);
    }
    LibraryDamage binary;
    binary.controlChars = 7000;
    binary.fileChars = 65536;
    const QString text = workshop::damageMessage(binary, "/a/LibCode.txt");
    EXPECT_TRUE(text.startsWith("The wizard library \"/a/LibCode.txt\" is damaged")) << text.toStdString();
    EXPECT_TRUE(text.contains("7000 of its 65536 characters are control characters")) << text.toStdString();
}
