#include "builtincases.h"

#include <runtime/dates.h>

#include <gtest/gtest.h>

using scripttest::EngineFixture;

namespace {

void expectCases(std::initializer_list<scripttest::BuiltinCase> cases)
{
    scripttest::expectBuiltinCases(cases);
}

} // namespace

TEST(NumberBuiltins, WholeNumbersAndRoots)
{
    expectCases({
        {"FIX(-2.5)", "-2"},
        {"INT(-2.5)", "-3"},
        {"ABS(-2.5)", "2.5"},
        {"FIX(\"x\")", ""},
        {"SQR(16)", "4"},
        {"SQR(2)", "1.4142135623731"},
        {"SQR(-1)", ""},
        {"ISNUMERIC(\"1e3\")", "True"},
        {"ISNUMERIC(\"&H1F\")", "True"},
        {"ISNUMERIC(\"12a\")", "False"},
    });
}

// A hexadecimal or octal literal reads as in an assignment, also as an argument.
TEST(NumberBuiltins, HexAndOctalLiteralsAsArguments)
{
    expectCases({
        {"INT(&H1F)", "31"},
        {"INT(&h1f)", "31"},
        {"ABS(&HFFFFFFFF)", "1"},
        {"INT(&O17)", "15"},
        {"INT(&H1F)+1", "32"},
        {"1+INT(&H10)", "17"},
        {"LEN(&H1F)", "2"},
        {"MID(\"abcdef\",&H2,&H3)", "bcd"},
        {"&H1F", "31"},
    });
}

// A hexadecimal literal is an Integer up to &HFFFF; the "&" suffix makes it a
// Long, as in VB.
TEST(NumberBuiltins, LongSuffixOfHexLiterals)
{
    EngineFixture f;
    f.run("Dim a, b, c, d\na=&HFFFF&\nb=&HFFFF\nc=&H8000& + 1\nd=INT(&HFFFF&)");
    EXPECT_EQ(f.value("A"), "65535");
    EXPECT_EQ(f.value("B"), "-1");
    EXPECT_EQ(f.value("C"), "32769");
    EXPECT_EQ(f.value("D"), "65535");
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join(u'|').toStdString();
}

TEST(NumberBuiltins, Dates)
{
    expectCases({
        {"ISDATE(\"2024-02-29\")", "True"},
        {"ISDATE(\"2023-02-29\")", "False"},
        {"YEAR(\"3/15/2024\")", "2024"},
        {"MONTH(\"3/15/2024\")", "3"},
        {"DAY(\"3/15/2024\")", "15"},
        {"DAY(\"no date\")", ""},
        {"FORMAT(\"3/15/2024\",\"yyyy-mm-dd\")", "2024-03-15"},
        {"FORMAT(\"1/1/2022\",\"ww\")", "1"},
        {"FORMAT(\"1/2/2022\",\"ww\")", "2"}, // weeks begin on Sunday
        {"FORMAT(\"3/15/2024\",\"Long Date\")", "Friday, March 15, 2024"},
    });
}

TEST(NumberBuiltins, Format)
{
    expectCases({
        {"FORMAT(5,\"0000000\")", "0000005"},
        {"FORMAT(1.5,\"0000000\")", "0000002"},
        {"FORMAT(1234.5,\"#,##0.00\")", "1,234.50"},
        {"FORMAT(0.25,\"0%\")", "25%"},
        {"FORMAT(\"abc\",\">\")", "ABC"},
        {"FORMAT(1,\"0\",2)", "1\x02" "0\x02" "2", "Bad parameters"},
    });
}

TEST(NumberBuiltins, NowIsAGeneralDate)
{
    EngineFixture f;
    f.engine.EvaluateExpression("NOW()");
    const auto serial = vb::parseDate(f.engine.resultText());
    ASSERT_TRUE(serial) << f.engine.resultText().toStdString();
    EXPECT_NEAR(*serial, vb::NowSerial(), 2.0 / 86400);
}
