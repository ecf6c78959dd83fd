// Format's user-defined date sections (d m y h n s w q c ttttt AM/PM).
#include "dates.h"
#include "formatparts.h"
#include "variant.h"

#include <QDate>
#include <cmath>

namespace vb::formatting {

namespace {

struct DateContext {
    QDate date;
    QTime time;
    bool twelveHour = false;
    bool lastWasHour = false;
};

QString pad2(int n) { return QString::number(n).rightJustified(2, u'0'); }

// Week of the year: weeks begin on Sunday, the first holds 1 January.
int weekOfYear(const QDate &date)
{
    const int offset = QDate(date.year(), 1, 1).dayOfWeek() % 7;    // 0 = Sunday
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

int weekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

QString hourText(const DateContext &c, int width)
{
    int hour = c.time.hour();
    if (c.twelveHour)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    return width == 1 ? QString::number(hour) : pad2(hour);
}

QString dayToken(const DateContext &c, int count)
{
    switch (count) {
    case 1: return QString::number(c.date.day());
    case 2: return pad2(c.date.day());
    case 3: return WeekdayName(weekday(c.date), true);
    case 4: return WeekdayName(weekday(c.date), false);
    case 5: return formatDate(toOleDate(QDateTime(c.date, QTime())), QStringLiteral("m/d/yyyy"));
    default:
        return formatDate(toOleDate(QDateTime(c.date, QTime())),
                          QStringLiteral("dddd, mmmm d, yyyy"));
    }
}

QString monthToken(const DateContext &c, int count)
{
    if (c.lastWasHour && count <= 2)
        return count == 1 ? QString::number(c.time.minute()) : pad2(c.time.minute());
    switch (count) {
    case 1: return QString::number(c.date.month());
    case 2: return pad2(c.date.month());
    case 3: return MonthName(c.date.month(), true);
    default: return MonthName(c.date.month(), false);
    }
}

QString yearToken(const DateContext &c, int count)
{
    if (count == 1)
        return QString::number(c.date.dayOfYear());
    if (count == 2)
        return pad2(c.date.year() % 100);
    if (count == 3)
        return pad2(c.date.year() % 100) + QString::number(c.date.dayOfYear());
    return QString::number(c.date.year()).rightJustified(4, u'0');
}

// The AM/PM markers at pos, with their length; 0 when none.
int ampmLength(const QString &s, qsizetype pos)
{
    for (const char *marker : {"AM/PM", "A/P", "AMPM"}) {
        if (QStringView(s).mid(pos).startsWith(QLatin1String(marker), Qt::CaseInsensitive))
            return int(qstrlen(marker));
    }
    return 0;
}

QString ampmText(const DateContext &c, const QString &marker)
{
    const bool pm = c.time.hour() >= 12;
    if (marker.size() == 3) {   // A/P keeps the case of the letter used
        const QChar letter = pm ? marker.at(2) : marker.at(0);
        return QString(letter);
    }
    if (marker.compare(u"AMPM", Qt::CaseInsensitive) == 0)
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    const QString text = pm ? marker.mid(3, 2) : marker.left(2);
    return text;
}

int runLength(const QString &s, qsizetype pos)
{
    int n = 1;
    while (pos + n < s.size() && s.at(pos + n).toLower() == s.at(pos).toLower())
        ++n;
    return n;
}

bool hasAmPm(const QString &section)
{
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section.at(i) == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            i = end < 0 ? section.size() : end;
        } else if (section.at(i) == u'\\') {
            ++i;
        } else if (ampmLength(section, i) > 0) {
            return true;
        }
    }
    return false;
}

// One token at pos; appends its text and returns the characters it used.
qsizetype token(const QString &s, qsizetype pos, DateContext &c, QString &out)
{
    const QChar ch = s.at(pos).toLower();
    const int n = runLength(s, pos);
    bool hour = false;
    switch (ch.unicode()) {
    case u'd': out += dayToken(c, n); break;
    case u'm': out += monthToken(c, n); break;
    case u'y': out += yearToken(c, n); break;
    case u'h': out += hourText(c, n); hour = true; break;
    case u'n': out += n == 1 ? QString::number(c.time.minute()) : pad2(c.time.minute()); break;
    case u's': out += n == 1 ? QString::number(c.time.second()) : pad2(c.time.second()); break;
    case u'w':
        out += n == 1 ? QString::number(weekday(c.date)) : QString::number(weekOfYear(c.date));
        break;
    case u'q': out += QString::number((c.date.month() - 1) / 3 + 1); break;
    case u't':
        if (n < 5) {
            out += s.mid(pos, n);
            return n;
        }
        out += formatDate(toOleDate(QDateTime(QDate(1899, 12, 30), c.time)),
                          QStringLiteral("h:nn:ss AM/PM"));
        break;
    default:
        out += s.at(pos);
        return 1;
    }
    if (ch != u'm' || !c.lastWasHour || n > 2)
        c.lastWasHour = hour;
    else
        c.lastWasHour = false;
    return n;
}

} // namespace

QString formatDate(double serial, const QString &section)
{
    const QDateTime value = fromOleDate(serial);
    // Times show to the second, rounded.
    const QDateTime rounded = value.addMSecs(value.time().msec() >= 500 ? 1000 - value.time().msec()
                                                                        : -value.time().msec());
    DateContext c{rounded.date(), rounded.time(), hasAmPm(section), false};
    QString out;
    for (qsizetype i = 0; i < section.size();) {
        const QChar ch = section.at(i);
        if (ch == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out += section.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else if (ch == u'\\') {
            out += section.mid(i + 1, 1);
            i += 2;
        } else if (const int len = ampmLength(section, i)) {
            out += ampmText(c, section.mid(i, len));
            i += len;
        } else if (ch == u'c' || ch == u'C') {
            out += dateText(toOleDate(QDateTime(c.date, c.time)));
            ++i;
        } else {
            i += token(section, i, c, out);
        }
    }
    return out;
}

} // namespace vb::formatting
