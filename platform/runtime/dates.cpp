#include "dates.h"

#include "variant.h"
#include "vberror.h"

#include <QRegularExpression>
#include <cmath>

namespace vb {

namespace {

constexpr const char *kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
constexpr const char *kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Month 1..12 of a name or its first three letters, 0 when none.
int monthOfName(QStringView word)
{
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(kMonthNames[m]);
        if (word.size() >= 3 && name.startsWith(word, Qt::CaseInsensitive))
            return m + 1;
    }
    return 0;
}

struct DayParts {
    int year = 1899, month = 12, day = 30;
};

std::optional<double> daySerial(const DayParts &p)
{
    const QDate date(p.year, p.month, p.day);
    if (!date.isValid() || p.year < 100 || p.year > 9999)
        return std::nullopt;
    return double(QDate(1899, 12, 30).daysTo(date));
}

// "13:05", "1:05:07 PM", "3 PM"; the fraction of a day, nullopt when none.
std::optional<double> parseTime(QStringView text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*([AaPp][Mm]?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (!m.hasCaptured(2) && !m.hasCaptured(4)))
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt(), second = m.captured(3).toInt();
    if (m.hasCaptured(4)) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = m.captured(4).front().toUpper() == u'P';
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<DayParts> numericDate(const QRegularExpressionMatch &m, bool dayFirst)
{
    DayParts p;
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    p.year = fullYear(m.captured(3).toInt(), int(m.captured(3).size()));
    p.month = dayFirst ? b : a;
    p.day = dayFirst ? a : b;
    if (p.month > 12 && p.day <= 12)
        std::swap(p.month, p.day);
    return p;
}

std::optional<DayParts> namedDate(QStringView text)
{
    // "January 5, 2000", "Jan 5 2000", "5 January 2000", "5-Jan-2000".
    static const QRegularExpression monthFirst(
        QStringLiteral(R"(^([A-Za-z]{3,})[ .\-]+(\d{1,2}),?[ .\-]+(\d{2,4})$)"));
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})[ .\-]+([A-Za-z]{3,})\.?,?[ .\-]+(\d{2,4})$)"));
    int month = 0, day = 0;
    QString year;
    if (const auto m = monthFirst.match(text); m.hasMatch()) {
        month = monthOfName(m.capturedView(1));
        day = m.captured(2).toInt();
        year = m.captured(3);
    } else if (const auto d = dayFirst.match(text); d.hasMatch()) {
        month = monthOfName(d.capturedView(2));
        day = d.captured(1).toInt();
        year = d.captured(3);
    }
    if (month == 0)
        return std::nullopt;
    return DayParts{fullYear(year.toInt(), int(year.size())), month, day};
}

std::optional<DayParts> parseDay(QStringView text)
{
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})[\-/](\d{1,2})[\-/](\d{1,2})$)"));
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})[/\-](\d{1,2})[/\-](\d{2,4})$)"));
    static const QRegularExpression dotted(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2,4})$)"));
    if (auto m = iso.match(text); m.hasMatch())
        return DayParts{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    if (auto m = us.match(text); m.hasMatch())
        return numericDate(m, false);
    if (auto m = dotted.match(text); m.hasMatch())
        return numericDate(m, true);
    return namedDate(text);
}

// Drops a leading weekday name ("Monday, ").
QStringView withoutWeekday(QStringView text)
{
    for (const char *name : kDayNames) {
        const QString day = QString::fromLatin1(name);
        for (const QString &form : {day, day.left(3)}) {
            if (text.startsWith(form, Qt::CaseInsensitive) && text.size() > form.size()
                && !text[form.size()].isLetter()) {
                QStringView rest = text.mid(form.size());
                while (!rest.isEmpty() && (rest.front() == u',' || rest.front() == u' '))
                    rest = rest.mid(1);
                return rest;
            }
        }
    }
    return text;
}

std::optional<double> combine(QStringView dayText, QStringView timeText)
{
    const auto day = parseDay(dayText);
    if (!day)
        return std::nullopt;
    const auto serial = daySerial(*day);
    if (!serial)
        return std::nullopt;
    double time = 0;
    if (!timeText.isEmpty()) {
        const auto t = parseTime(timeText);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    return *serial >= 0 ? *serial + time : *serial - time;
}

} // namespace

std::optional<double> parseDate(QStringView text)
{
    const QStringView body = withoutWeekday(text.trimmed());
    if (body.isEmpty())
        return std::nullopt;
    if (const auto time = parseTime(body))
        return time;
    if (const auto whole = combine(body, {}))
        return whole;
    // Try every blank or "T" as the place where the time begins.
    for (qsizetype i = body.size() - 1; i > 0; --i) {
        if (body[i] != u' ' && body[i] != u'T')
            continue;
        if (const auto both = combine(body.left(i).trimmed(), body.mid(i + 1).trimmed()))
            return both;
    }
    return std::nullopt;
}

QString dateText(double serial)
{
    const QDateTime value = fromOleDate(serial);
    const QTime time = value.time();
    const QDate date = value.date();
    const QString dayText = QStringLiteral("%1/%2/%3")
                                .arg(date.month())
                                .arg(date.day())
                                .arg(date.year(), 4, 10, QLatin1Char('0'));
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString timeText = QStringLiteral("%1:%2:%3 %4")
                                 .arg(hour12)
                                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                 .arg(time.second(), 2, 10, QLatin1Char('0'))
                                 .arg(time.hour() < 12 ? u"AM" : u"PM");
    const bool hasDay = std::trunc(serial) != 0;
    const bool hasTime = time.msecsSinceStartOfDay() != 0;
    if (hasDay && !hasTime)
        return dayText;
    if (!hasDay)
        return timeText;
    return dayText + u' ' + timeText;
}

QDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

double NowSerial() { return toOleDate(Now()); }

double DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100)
        year = fullYear(year, 2);
    const int monthIndex = (year * 12 + (month - 1));
    const QDate first(monthIndex / 12, monthIndex % 12 + 1, 1);
    if (!first.isValid() || monthIndex < 0)
        raiseError(5);
    const QDate date = first.addDays(day - 1);
    if (date.year() < 100 || date.year() > 9999)
        raiseError(5);
    return double(QDate(1899, 12, 30).daysTo(date));
}

double TimeSerial(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

int Year(const QDateTime &value) { return value.date().year(); }

int Month(const QDateTime &value) { return value.date().month(); }

int Day(const QDateTime &value) { return value.date().day(); }

int Hour(const QDateTime &value) { return value.time().hour(); }

int Minute(const QDateTime &value) { return value.time().minute(); }

int Second(const QDateTime &value) { return value.time().second(); }

int Weekday(const QDateTime &value) { return value.date().dayOfWeek() % 7 + 1; }

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        raiseError(5);
    const QString name = QString::fromLatin1(kMonthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString WeekdayName(int weekday, bool abbreviate)
{
    if (weekday < 1 || weekday > 7)
        raiseError(5);
    const QString name = QString::fromLatin1(kDayNames[weekday - 1]);
    return abbreviate ? name.left(3) : name;
}

} // namespace vb
