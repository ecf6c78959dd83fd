#pragma once
// Dates and times. VB holds a date as a serial number: days since 30 December
// 1899, the fraction being the time of day. This run-time writes dates as an
// English (United States) system would: Short Date "m/d/yyyy", Long Time
// "h:nn:ss AM/PM", General Date both (the date alone at midnight, the time
// alone on 30 December 1899). Reading a date accepts those forms and also
// "yyyy-mm-dd", "dd.mm.yyyy", month names and 24-hour times.
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace vb {

// A date text as a serial number; nullopt when it is no date.
std::optional<double> parseDate(QStringView text);
// General Date text of a serial number.
QString dateText(double serial);

QDateTime Now();
double NowSerial();
double DateSerial(int year, int month, int day);    // out-of-range parts roll over
double TimeSerial(int hour, int minute, int second);
int Year(const QDateTime &value);
int Month(const QDateTime &value);
int Day(const QDateTime &value);
int Hour(const QDateTime &value);
int Minute(const QDateTime &value);
int Second(const QDateTime &value);
// 1 = Sunday ... 7 = Saturday.
int Weekday(const QDateTime &value);
QString MonthName(int month, bool abbreviate = false);
QString WeekdayName(int weekday, bool abbreviate = false);   // 1 = Sunday

} // namespace vb
