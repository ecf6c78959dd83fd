#include <runtime/dates.h>
#include <runtime/format.h>

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

struct FormatCase {
    Variant value;
    const char *pattern;
    QString want;
};

void check(const FormatCase *begin, const FormatCase *end)
{
    for (const FormatCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(QStringLiteral("Format(%1, \"%2\")")
                         .arg(c->value.isNull() ? QStringLiteral("Null") : c->value.toString(),
                              QString::fromUtf8(c->pattern))
                         .toStdString());
        EXPECT_EQ(Format(c->value, QString::fromUtf8(c->pattern)), c->want);
    }
}

// The examples of VB's documentation of user-defined number formats, for
// 5, -5 and 0.5, plus the patterns scripts use.
TEST(Format, NumberPatterns)
{
    const FormatCase cases[] = {
        {5, "0", "5"},          {-5, "0", "-5"},          {0.5, "0", "1"},
        {5, "0.00", "5.00"},    {-5, "0.00", "-5.00"},    {0.5, "0.00", "0.50"},
        {5, "#,##0", "5"},      {-5, "#,##0", "-5"},      {0.5, "#,##0", "1"},
        {5, "#,##0.00;;;Nil", "5.00"}, {-5, "#,##0.00;;;Nil", "-5.00"},
        {0.5, "#,##0.00;;;Nil", "0.50"}, {Variant::null(), "#,##0.00;;;Nil", "Nil"},
        {5, "$#,##0;($#,##0)", "$5"}, {-5, "$#,##0;($#,##0)", "($5)"},
        {0.5, "$#,##0;($#,##0)", "$1"},
        {5, "0%", "500%"},      {-5, "0%", "-500%"},      {0.5, "0%", "50%"},
        {5, "0.00%", "500.00%"}, {0.5, "0.00%", "50.00%"},
        {5, "0.00E+00", "5.00E+00"}, {-5, "0.00E+00", "-5.00E+00"},
        {0.5, "0.00E+00", "5.00E-01"}, {5, "0.00E-00", "5.00E00"},
        {0.5, "0.00E-00", "5.00E-01"},
        {7, "00#", "007"},      {123, "00#", "123"},      {12345, "00#", "12345"},
        {7, "0000000", "0000007"}, {3, "0#", "03"},       {12, "0#", "12"},
        {123, "000", "123"},    {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234567, "#,#", "1,234,567"}, {0, "#", ""},      {0, "0", "0"},
        {1.5, "0.0#", "1.5"},   {1.25, "0.0#", "1.25"},   {1.2, "#.##", "1.2"},
        {5, "#.##", "5."},      {0.5, "#.00", ".50"},     {2.5, "0", "3"},
        {-2.5, "0", "-3"},      {0.125, "0.00", "0.13"},  {2.675, "0.00", "2.68"},
        {1234567, "#,##0,", "1,235"}, {1234567, "0,.0", "1234.6"}, {1234567, "#,##0,,", "1"},
        {1234, "00-00", "12-34"}, {5, "\"No.\" 0", "No. 5"}, {5, "\\#0", "#5"},
        {-0.001, "0.00", "0.00"}, {0, "0;-0;\"zero\"", "zero"},
        {-3, "0;(0)", "(3)"},   {1234567, "0.00E+00", "1.23E+06"},
        {0.000123, "0.0E+0", "1.2E-4"}, {9.99, "0.0", "10.0"},
        {"12", "000", "012"},   {"abc", "000", "abc"},    {true, "0", "-1"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(Format, NamedNumberFormats)
{
    const FormatCase cases[] = {
        {1234.5, "General Number", "1234.5"},   {1234.5, "Fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},       {0.5, "Percent", "50.00%"},
        {123456, "Percent", "12345600.00%"},    {1234567, "Scientific", "1.23E+06"},
        {1234.5, "Currency", "$1,234.50"},      {-1234.5, "Currency", "($1,234.50)"},
        {-3.14, "Yes/No", "Yes"},               {0, "Yes/No", "No"},
        {1, "True/False", "True"},              {0, "On/Off", "Off"},
        {0.5, "fixed", "0.50"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(Format, NoPatternWritesLikeStrWithoutTheBlank)
{
    const FormatCase cases[] = {
        {0.5, "", ".5"},   {-0.5, "", "-.5"}, {12, "", "12"},  {-12, "", "-12"},
        {"text", "", "text"}, {Variant(), "", ""}, {Variant::null(), "", ""},
        {true, "", "True"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(Format, DatePatternsAndNamedDates)
{
    const Variant day(QDateTime(QDate(1993, 1, 27), QTime(17, 4, 23)));
    const Variant morning(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 5)));
    const FormatCase cases[] = {
        {day, "h:m:s", "17:4:23"},
        {day, "hh:mm:ss AMPM", "05:04:23 PM"},
        {day, "dddd, mmm d yyyy", "Wednesday, Jan 27 1993"},
        {day, "yyyy-mm-dd", "1993-01-27"},
        {day, "dd.mm.yyyy", "27.01.1993"},
        {day, "hh:nn:ss", "17:04:23"},
        {day, "yyyymmdd_hhnnss", "19930127_170423"},
        {day, "mmmm", "January"},
        {day, "m/d/yy", "1/27/93"},
        {day, "h:nn a/p", "5:04 p"},
        {day, "h:nn AM/PM", "5:04 PM"},
        {morning, "h:nn am/pm", "9:08 am"},
        {day, "q", "1"},
        {day, "y", "27"},
        {day, "w", "4"},
        {day, "ww", "5"},
        {Variant(QDateTime(QDate(2022, 1, 1), QTime())), "ww", "1"},
        {Variant(QDateTime(QDate(2022, 1, 2), QTime())), "ww", "2"},
        {Variant(QDateTime(QDate(2022, 12, 31), QTime())), "ww", "53"},
        {day, "General Date", "1/27/1993 5:04:23 PM"},
        {day, "Long Date", "Wednesday, January 27, 1993"},
        {day, "Medium Date", "27-Jan-93"},
        {day, "Short Date", "1/27/1993"},
        {day, "Long Time", "5:04:23 PM"},
        {day, "Medium Time", "05:04 PM"},
        {day, "Short Time", "17:04"},
        {morning, "short date", "3/5/2024"},
        {"2024-03-05 09:08:05", "dd.mm.yyyy hh:nn", "05.03.2024 09:08"},
        {2, "yyyy-mm-dd", "1900-01-01"},
        {day, "\"Day\" d", "Day 27"},
        {day, "yyyy-mm-ddThh:nn:ss", "1993-01-27T17:04:23"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(Format, TextPatterns)
{
    const FormatCase cases[] = {
        {"abc", "@@@@@", "  abc"},   {"abc", "&&&&&", "abc"},     {"abc", "!@@@@@", "abc  "},
        {"abcdef", "@@", "abcdef"},  {"abc", ">", "ABC"},         {"ABC", "<", "abc"},
        {"5551234", "@@@-@@@@", "555-1234"}, {"abc", "(@@@)", "(abc)"},
        {123, "@@@@@", "  123"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(Dates, GeneralDateTextAndReading)
{
    EXPECT_EQ(dateText(0), "12:00:00 AM");
    EXPECT_EQ(dateText(1), "12/31/1899");
    EXPECT_EQ(dateText(0.5), "12:00:00 PM");
    struct Case {
        const char *text;
        QDateTime want;
    };
    const Case cases[] = {
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime())},
        {"3/5/2024", QDateTime(QDate(2024, 3, 5), QTime())},
        {"05.03.2024", QDateTime(QDate(2024, 3, 5), QTime())},
        {"13/1/2000", QDateTime(QDate(2000, 1, 13), QTime())},
        {"January 27, 1993", QDateTime(QDate(1993, 1, 27), QTime())},
        {"27-Jan-93", QDateTime(QDate(1993, 1, 27), QTime())},
        {"Wednesday, January 27, 1993", QDateTime(QDate(1993, 1, 27), QTime())},
        {"1/27/1993 5:04:23 PM", QDateTime(QDate(1993, 1, 27), QTime(17, 4, 23))},
        {"2024-03-05 09:08", QDateTime(QDate(2024, 3, 5), QTime(9, 8))},
        {"12:00:00 AM", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"17:04", QDateTime(QDate(1899, 12, 30), QTime(17, 4))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto serial = parseDate(QString::fromLatin1(c.text));
        ASSERT_TRUE(serial.has_value());
        EXPECT_EQ(fromOleDate(*serial), c.want);
    }
    for (const char *bad : {"", "abc", "2/30/2024", "25:00", "1.5", "12", "2024-13-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseDate(QString::fromLatin1(bad)).has_value());
    }
    // A written date reads back to the same value.
    const double serial = toOleDate(QDateTime(QDate(2026, 12, 14), QTime(17, 28, 32)));
    EXPECT_EQ(parseDate(dateText(serial)), serial);
}

TEST(Dates, SerialsAndParts)
{
    EXPECT_EQ(DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(DateSerial(2024, 13, 1), DateSerial(2025, 1, 1));
    EXPECT_EQ(DateSerial(2024, 3, 0), DateSerial(2024, 2, 29));
    EXPECT_EQ(DateSerial(99, 1, 1), DateSerial(1999, 1, 1));
    EXPECT_EQ(DateSerial(29, 1, 1), DateSerial(2029, 1, 1));
    EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
    EXPECT_EQ(fromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    const QDateTime day(QDate(1993, 1, 27), QTime(17, 4, 23));
    EXPECT_EQ(Weekday(day), 4);
    EXPECT_EQ(Year(day), 1993);
    EXPECT_EQ(MonthName(2), "February");
    EXPECT_EQ(WeekdayName(1, true), "Sun");
}

} // namespace
