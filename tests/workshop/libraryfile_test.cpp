#include <workshop/libraryfile.h>

#include <QStringList>
#include <gtest/gtest.h>

using workshop::TitleEntry;

namespace {

const QString Gap(200, QLatin1Char(' '));

TEST(LibraryFile, TitleEntriesOfIndexLines)
{
    struct Case { const char *what; QString line; TitleEntry want; };
    const Case cases[] = {
        {"top-level heading", "+First string", {"First string", 34, false}},
        {"second level with key", "++Second string{met2}", {"Second string" + Gap + "{MET2}", 35, true}},
        {"runnable mark and rest kept upper-cased", "+Run me {k1}! param",
         {"Run me " + Gap + "{K1}! PARAM", 34, false}},
        {"plus inside a caption", "+A+B{K}", {"B" + Gap + "{K}", 36, true}},
        {"brace first is not split", "+{K}", {"{K}", 34, false}},
        {"blanks trimmed", "+   Spaced  ", {"Spaced", 34, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::titleEntryOf(c.line), c.want);
    }
}

TEST(LibraryFile, NormalisedCodeLines)
{
    struct Case { const char *what; QString in; QString want; };
    const Case cases[] = {
        {"key with blanks, lower case and a tail", "  { met2 }  trailing", "{MET2}"},
        {"plain line trimmed", "   x = 1  ", "x = 1"},
        {"too short for a key", "{}", "{}"},
        {"closing brace at position 2", "{a}", "{A}"},
        {"brace not first", "a{b}", "a{b}"},
        {"block opener stays", "CODE{", "CODE{"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::normaliseCodeLine(c.in), c.want);
    }
}

TEST(LibraryFile, FullLoadKeepsIndexAndNormalisedCode)
{
    const QStringList lines{"+First string", "++Second string{met2}", "+Second string", "",
                            "{met2}", "  CODE{", "}"};
    const workshop::LibraryLoad load = workshop::parseLibrary(lines);
    ASSERT_EQ(load.titles.size(), 4);
    EXPECT_EQ(load.titles[0], workshop::qbColorTitle());
    EXPECT_EQ(load.titles[0].text, "     Using QBColor function");
    EXPECT_EQ(load.indexText, "+First string\r\n++Second string{met2}\r\n+Second string\r\n");
    // The separator line leads the code part; the last line is kept.
    EXPECT_EQ(load.codeText, "\r\n{MET2}\r\nCODE{\r\n}\r\n");
}

TEST(LibraryFile, FullLoadKeepsTheCodePartAsTheFileHoldsIt)
{
    const QString file = "+A{K}\n++B\r\n\r\n  { k }  tail\r\n    indented\r\n   \rlast";
    const workshop::LibraryLoad load = workshop::parseLibrary(file);
    EXPECT_EQ(load.indexText, "+A{K}\n++B\r\n");
    EXPECT_EQ(load.codeSource, "\r\n  { k }  tail\r\n    indented\r\n   \rlast");
    EXPECT_EQ(load.codeText, "\r\n{K}\r\nindented\r\n\r\nlast\r\n");
}

TEST(LibraryFile, SpansOfTheNormalisedCodeMapToTheSource)
{
    const QString source = "\r\n  {k}\r\n    one\r\n   \r\n\ttwo\n{NEXT}\r\nx";
    const QString code = workshop::normaliseCodePart(source);
    ASSERT_EQ(code, "\r\n{K}\r\none\r\n\r\n\ttwo\r\n{NEXT}\r\nx\r\n") << "Trim takes blanks only";
    using workshop::SourceSpan;
    struct Case { const char *what; qsizetype start, length; std::optional<SourceSpan> want; };
    const qsizetype body = code.indexOf("one");
    const Case cases[] = {
        {"a body up to the next key line", body, code.indexOf("\r\n{NEXT}") - body,
         SourceSpan{source.indexOf("    one"), source.indexOf("\n{NEXT}") - source.indexOf("    one")}},
        {"an empty span on a blank-only line stays empty", body + 5, 0, SourceSpan{source.indexOf("   \r\n"), 0}},
        {"empty line as an end keeps its blanks", body, 5,
         SourceSpan{source.indexOf("    one"), source.indexOf("\r\n\ttwo") - source.indexOf("    one")}},
        {"the last body runs to the end", code.indexOf("x"), 3, SourceSpan{source.indexOf("x"), 1}},
        {"empty span at the very end", code.size(), 0, SourceSpan{source.size(), 0}},
        {"a start inside a line", body + 1, 2, std::nullopt},
        {"an end inside a line ending", body, 4, std::nullopt},
        {"past the end", body, code.size(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::sourceSpanOf(code, source, c.start, c.length), c.want);
    }
}

TEST(LibraryFile, FileWithoutIndexLoadsNoCode)
{
    const workshop::LibraryLoad load = workshop::parseLibrary({"{A}", "text"});
    EXPECT_EQ(load.titles.size(), 1);
    EXPECT_TRUE(load.codeText.isEmpty());
    EXPECT_TRUE(load.indexText.isEmpty());
}

TEST(LibraryFile, ReloadReadsTheIndexOnly)
{
    const QList<TitleEntry> titles = workshop::parseIndex({"+A", "++B{b}", "", "{B}", "+not index"});
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[2].level, 35);
}

TEST(LibraryFile, FindItemMatchesRawKeyLines)
{
    const QStringList lines{"+A{ONE}", "+B{TWO}", "", "{ONE}", "CODE{", "  one", "}",
                            " {TWO}", "two", "{THREE}", "three"};
    const workshop::ItemLookup one = workshop::findItem(lines, "{ONE}");
    EXPECT_TRUE(one.found);
    // Body lines stay untrimmed; only a raw line beginning "{" ends a body, so
    // the indented key line of the next item runs on in this one.
    EXPECT_EQ(one.scriptText, "CODE{\r\n  one\r\n}\r\n {TWO}\r\ntwo\r\n");
    EXPECT_EQ(one.codeText, "{ONE}\r\n");
    const workshop::ItemLookup two = workshop::findItem(lines, "{TWO}");
    EXPECT_TRUE(two.found);
    EXPECT_EQ(two.scriptText, "two\r\n");
    EXPECT_EQ(two.codeText, "{ONE}\r\nCODE{\r\n  one\r\n}\r\n {TWO}\r\n");
}

TEST(LibraryFile, FindItemKeyRules)
{
    struct Case { const char *what; QStringList lines; QString key; bool found; QString script; };
    const Case cases[] = {
        {"one leading blank tolerated", {"+x", "", " {K}", "body"}, "{K}", true, "body\r\n"},
        {"two leading blanks not", {"+x", "", "  {K}", "body"}, "{K}", false, ""},
        {"case-sensitive", {"+x", "", "{k}", "body"}, "{K}", false, ""},
        {"no separator loses the first item", {"+x", "{K}", "body"}, "{K}", false, ""},
        {"empty body", {"+x", "", "{K}", "{L}", "body"}, "{K}", true, ""},
        {"missing file", {}, "{K}", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const workshop::ItemLookup item = workshop::findItem(c.lines, c.key);
        EXPECT_EQ(item.found, c.found);
        EXPECT_EQ(item.scriptText, c.script);
    }
}

TEST(LibraryFile, CommonDefinitions)
{
    const QString code = "\r\n{COMMON}\r\n$Lib=/lib/\r\n  $Indented=no\r\n$Empty=\r\n}\r\n{X}\r\n$Late=1\r\n";
    struct Case { const char *what; QString variable; std::optional<QString> want; };
    const Case cases[] = {
        {"defined, any case", "$LIB", QString("/lib/")},
        {"definition must start its line", "$Indented", std::nullopt},
        {"empty value", "$EMPTY", QString("")},
        {"after the block", "$Late", std::nullopt},
        {"undefined", "$Nope", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::commonDefinition(code, c.variable), c.want);
    }
}

TEST(LibraryFile, CommonBlockIsAWholeKeyLine)
{
    // A body line that mentions {COMMON} does not start the block.
    const QString code = "\r\n{A}\r\nsee {COMMON} below\r\n$X=/a/\r\n}\r\n{COMMON}\r\n$X=/b/\r\n}\r\n";
    EXPECT_EQ(workshop::commonDefinition(code, "$X"), QString("/b/"));
    EXPECT_EQ(workshop::commonDefinition("{COMMON}\r\n$X=/c/\r\n", "$X"), std::nullopt)
        << "a block without its closing line defines nothing";
}

} // namespace

namespace {

TEST(LibraryFile, RunnerReadsCommonConstants)
{
    struct Case { const char *what; QStringList lines; QString want; };
    const Case cases[] = {
        {"definitions stored with upper-case names",
         {"+A{COMMON}", "", "{COMMON}", "$Name=Value", "  $X=1", "X=1", "$=1", "$Y", "}", "$Z=9"},
         "<(_$NAME=Value<(_$X=1"},
        {"value keeps later equals signs and case", {"", "  {common} x", "$a=b=C", "}"}, "<(_$A=b=C"},
        {"index lines are skipped", {"+{COMMON}", "$A=1", "}"}, ""},
        {"no block", {"+A", "", "{K}", "$A=1"}, ""},
        {"block to the end of the file", {"{COMMON}", "$A=1"}, "<(_$A=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::commonStoreEntries(c.lines), c.want);
    }
}

} // namespace

namespace {

TEST(LibraryFile, ByteOrderMarkAndLineEnds)
{
    EXPECT_EQ(workshop::libraryText("\xEF\xBB\xBF+A\r\n\xE9"), QString("+A\r\n") + QChar(0xE9));
    EXPECT_EQ(workshop::libraryText("+A \xEF\xBB\xBF"), QString("+A ") + QChar(0xEF) + QChar(0xBB) + QChar(0xBF))
        << "only at the start";
    EXPECT_TRUE(workshop::hasByteOrderMark("\xEF\xBB\xBF"));
    EXPECT_FALSE(workshop::hasByteOrderMark("\xEF\xBB"));

    struct Case { const char *what; QString text; QString lineEnd; QString want; };
    const Case cases[] = {
        {"every kind to LF", "a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
        {"a final line end stays one", "a\n\n", "\r\n", "a\r\n\r\n"},
        {"no line end", "a", "\n", "a"},
        {"empty", "", "\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::withLineEnds(c.text, c.lineEnd), c.want);
    }
}

} // namespace
