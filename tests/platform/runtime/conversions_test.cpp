#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <cmath>
#include "qtprinters.h"

#include <gtest/gtest.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace vb;

namespace {

struct StrCase {
    const char *what;
    Variant value;
    QString want;
};

TEST(Conversions, CStrWritesVbText)
{
    const StrCase cases[] = {
        {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
        {"whole double", 3.0, "3"},
        {"negative", -2.5, "-2.5"},
        {"below one", 0.5, "0.5"},
        {"1E-04 stays fixed", 0.0001, "0.0001"},
        {"1E-05 goes scientific", 0.00001, "1E-05"},
        {"15 digits fixed", 123456789012345.0, "123456789012345"},
        {"1E+15", 1e15, "1E+15"},
        {"15 digits negative", -999999999999999.0, "-999999999999999"},
        {"single whole with 7 digits", Variant::single(1234567.0f), "1234567"},
        {"single whole with 8 digits", Variant::single(12345678.0f), "1.234568E+07"},
        {"single 1E+07", Variant::single(1e7f), "1E+07"},
        {"16 digits rounded", 1234567890123456.0, "1.23456789012346E+15"},
        {"large negative", -1.5e20, "-1.5E+20"},
        {"one third", 1.0 / 3.0, "0.333333333333333"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"long", 42, "42"},
        {"integer", Variant::integer(-7), "-7"},
        {"single has 7 digits", Variant::single(1.1f), "1.1"},
        {"single third", Variant::single(1.0f / 3.0f), "0.3333333"},
        {"currency", Variant::currency(12.5), "12.5"},
        {"true", true, "True"},
        {"false", false, "False"},
        {"empty", Variant(), ""},
        {"text", "abc", "abc"},
        {"error value", Variant::errorValue(2015), "Error 2015"},
    };
    for (const StrCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CStr(c.value), c.want);
    }
    EXPECT_EQ(errorOf([] { CStr(Variant::null()); }), 94);
}

struct LongCase {
    const char *what;
    Variant value;
    qint32 want;
};

TEST(Conversions, CLngRoundsHalfToEven)
{
    const LongCase cases[] = {
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},
        {"-3.5", -3.5, -4},
        {"2.51", 2.51, 3},
        {"0.5", 0.5, 0},
        {"1.5", 1.5, 2},
        {"text", " 12 ", 12},
        {"text with decimals", "2.5", 2},
        {"true", true, -1},
        {"empty", Variant(), 0},
        {"hex text", "&H10", 16},
        {"max", 2147483647.0, 2147483647},
        {"min", -2147483648.0, -2147483647 - 1},
    };
    for (const LongCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CLng(c.value), c.want);
    }
}

TEST(Conversions, OverflowAndTypeMismatchRaise)
{
    EXPECT_EQ(errorOf([] { CLng(2147483648.0); }), 6);
    EXPECT_EQ(errorOf([] { CLng(-2147483649.0); }), 6);
    EXPECT_EQ(errorOf([] { CInt(32768); }), 6);
    EXPECT_EQ(errorOf([] { CInt(32767.5); }), 6);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768), -32768);
    EXPECT_EQ(errorOf([] { CLng("abc"); }), 13);
    EXPECT_EQ(errorOf([] { CDbl("1,000"); }), 13);
    EXPECT_EQ(errorOf([] { CDbl(""); }), 13);
    EXPECT_EQ(errorOf([] { CBool("maybe"); }), 13);
    EXPECT_EQ(errorOf([] { CLng(Variant::null()); }), 94);
    EXPECT_EQ(errorOf([] { CSng(1e300); }), 6);
    EXPECT_EQ(errorOf([] { Sqr(-1); }), 5);
}

struct NumericCase {
    const char *text;
    bool numeric;
};

TEST(Conversions, IsNumericFollowsVbRulesNotTheLocale)
{
    const NumericCase cases[] = {
        {" 1e5 ", true},   {"1,000", false}, {"12", true},     {"-12", true},
        {"+1.5", true},    {".5", true},     {"5.", true},      {"1.5E-3", true},
        {"1D2", true},     {"&HFF", true},   {"&hff", true},    {"&O17", true},
        {"&H", false},     {"&HFG", false},  {"&O8", false},    {"", false},
        {"   ", false},    {".", false},     {"-", false},      {"1e", false},
        {"1e+", false},    {"12abc", false}, {"1 2", false},    {"\t7\t", true},
        {"1.2.3", false},  {"--1", false},   {"$5", false},     {"abc", false},
    };
    for (const NumericCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.text)), c.numeric);
    }
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(true));
    EXPECT_TRUE(IsNumeric(3.5));
    EXPECT_FALSE(IsNumeric(Variant::null()));
}

struct ValCase {
    const char *text;
    double want;
};

TEST(Conversions, ValReadsTheLeadingNumber)
{
    const ValCase cases[] = {
        {"12abc", 12},       {"", 0},          {"abc", 0},        {"  -3.5xyz", -3.5},
        {"1 2 3", 123},      {"1\t2\n3", 123}, {"&HFF", 255},     {"&HFFFF", -1},
        {"&H8000", -32768},  {"&H10000", 65536}, {"&O17", 15},    {"1e3", 1000},
        {"1e", 1},           {"2.5.6", 2.5},   {".5", 0.5},       {"1,000", 1},
        {"+7", 7},           {"24 and 57", 24}, {" 1615 198th Street N.E.", 1615198},
    };
    for (const ValCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.want);
    }
}

TEST(Conversions, CBoolAndCDblAndRounding)
{
    EXPECT_TRUE(CBool("True"));
    EXPECT_TRUE(CBool(" true "));
    EXPECT_FALSE(CBool("False"));
    EXPECT_TRUE(CBool("5"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_TRUE(CBool(-1));
    EXPECT_DOUBLE_EQ(CDbl(" 1.5e2 "), 150);
    EXPECT_DOUBLE_EQ(CDbl(true), -1);
    EXPECT_DOUBLE_EQ(Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Round(3.5), 4);
    EXPECT_DOUBLE_EQ(Round(2.345, 2), 2.34);
    EXPECT_DOUBLE_EQ(Round(-1.25, 1), -1.2);
    EXPECT_DOUBLE_EQ(CCur(1.23456), 1.2346);
}

TEST(Conversions, FixIntAbsKeepTheType)
{
    EXPECT_DOUBLE_EQ(Fix(-8.4).toDouble(), -8);
    EXPECT_DOUBLE_EQ(Int(-8.4).toDouble(), -9);
    EXPECT_DOUBLE_EQ(Fix(8.7).toDouble(), 8);
    EXPECT_DOUBLE_EQ(Int(8.7).toDouble(), 8);
    EXPECT_EQ(Int(Variant::integer(5)).type(), VarType::Integer);
    EXPECT_EQ(Fix("3.7").type(), VarType::Double);
    EXPECT_EQ(Abs(-3).type(), VarType::Long);
    EXPECT_EQ(Abs(-3).toLong(), 3);
    EXPECT_TRUE(Int(Variant::null()).isNull());
    EXPECT_DOUBLE_EQ(Sqr(16), 4);
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
    EXPECT_EQ(Hex(Variant::integer(-1)), "FFFF");
    EXPECT_EQ(Oct(8), "10");
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0.5), " .5");
}

TEST(Conversions, DatesConvertAndRead)
{
    const Variant day(QDateTime(QDate(1993, 1, 27), QTime(17, 4, 23)));
    EXPECT_EQ(day.type(), VarType::Date);
    EXPECT_EQ(CStr(day), "1/27/1993 5:04:23 PM");
    EXPECT_EQ(CStr(Variant(QDateTime(QDate(1993, 1, 27), QTime(0, 0)))), "1/27/1993");
    EXPECT_EQ(CDate("1/27/1993 5:04:23 PM"), day.toDateTime());
    EXPECT_EQ(CDate(CStr(day)), day.toDateTime());
    EXPECT_EQ(CDate(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(CDbl(Variant(QDateTime(QDate(1900, 1, 1), QTime(12, 0)))), 2.5);
    EXPECT_TRUE(IsDate("31.12.2024"));
    EXPECT_TRUE(IsDate("2024-12-31 23:59"));
    EXPECT_TRUE(IsDate(day));
    EXPECT_FALSE(IsDate("abc"));
    EXPECT_FALSE(IsDate("2024-02-30"));
    EXPECT_FALSE(IsDate(5));
    EXPECT_EQ(errorOf([] { CDate("abc"); }), 13);
}

TEST(Conversions, VariantEqualityIsVbEquals)
{
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant("abc") == Variant("abc"));
    EXPECT_FALSE(Variant("abc") == Variant("ABC"));
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant(true) == Variant(-1));
    EXPECT_TRUE(Variant(12) == Variant("12"));
    EXPECT_FALSE(Variant(12) == Variant("x"));
    EXPECT_FALSE(Variant::null() == Variant::null());
    EXPECT_EQ(Variant(5000000000LL).type(), VarType::Double);
    EXPECT_EQ(Variant(7L).type(), VarType::Long);
    EXPECT_EQ(Variant(4000000000U).type(), VarType::Double);
    EXPECT_EQ(Variant(7U).type(), VarType::Long);
}

} // namespace
