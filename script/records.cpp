#include "records.h"

#include "scripttext.h"

#include <runtime/conversions.h>

#include <QList>
#include <runtime/strings.h>

namespace script {

namespace {

bool fitsTwo(int n)
{
    return n >= -9 && n <= 99;
}

// A header field: digits with an optional leading "-" (blanks around allowed).
std::optional<int> readInt(QStringView s)
{
    if (s.isEmpty())
        return std::nullopt;
    if (s.front().isSpace() || s.back().isSpace())
        s = s.trimmed();
    return vb::shortWholeNumber(s);
}

// The common header: seven ASCII digits.
std::optional<RecordHeader> plainHeader(QStringView h)
{
    int digit[7];
    for (int i = 0; i < 7; ++i) {
        const char16_t c = h[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digit[i] = c - u'0';
    }
    return RecordHeader{digit[0] * 10 + digit[1], digit[2] * 10 + digit[3],
                        digit[4] * 100 + digit[5] * 10 + digit[6], 7};
}

std::optional<RecordHeader> parseLongHeader(QStringView code, qsizetype pos)
{
    const qsizetype end = code.indexOf(u';', pos);
    if (end < 0)
        return std::nullopt;
    const QStringView fields = code.mid(pos + 1, end - pos - 1);
    const auto parts = fields.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    const auto ee = readInt(parts[0]), pp = readInt(parts[1]), len = readInt(parts[2]);
    if (!ee || !pp || !len || *len < 0)
        return std::nullopt;
    return RecordHeader{*ee, *pp, *len, int(end - pos + 1)};
}

bool isInternalJump(const QString &statement)
{
    const QString u = vb::UCase(statement.left(5));
    return u.startsWith(QLatin1String("GO ")) || u.startsWith(QLatin1String("GOTB "))
        || u.startsWith(QLatin1String("GOTF ")) || u.startsWith(QLatin1String("GOTN "));
}

} // namespace

QString makeRecord(int ee, int pp, const QString &statement)
{
    const int len = int(statement.size());
    if (fitsTwo(ee) && fitsTwo(pp) && len <= 999)
        return formatTwoDigits(ee) + formatTwoDigits(pp)
            + QStringLiteral("%1").arg(len, 3, 10, QChar(u'0')) + statement;
    return kLongHeader + QString::number(ee) + u',' + QString::number(pp) + u','
        + QString::number(len) + u';' + statement;
}

std::optional<RecordHeader> parseRecordHeader(QStringView code, qsizetype pos)
{
    if (pos >= code.size())
        return std::nullopt;
    if (code[pos] == kLongHeader)
        return parseLongHeader(code, pos);
    if (code.size() - pos < 7)
        return std::nullopt;
    if (const auto plain = plainHeader(code.mid(pos, 7)))
        return plain;
    const auto ee = readInt(code.mid(pos, 2)), pp = readInt(code.mid(pos + 2, 2));
    const auto len = readInt(code.mid(pos + 4, 3));
    if (!ee || !pp || !len || *len < 0)
        return std::nullopt;
    return RecordHeader{*ee, *pp, *len, 7};
}

QString formatStatements(QString &records)
{
    QString out;
    while (records.size() >= 2) {
        qsizetype b = 0;
        while (b < records.size() && (records[b] == u' ' || records[b] == u':'))
            ++b;
        records.remove(0, b);
        if (records.size() < 2)
            break;
        if (records[0] == kLabelMark) {
            const qsizetype colon = records.indexOf(u':');
            if (colon < 1) {
                records.clear();
                return out + QStringLiteral(" Syntax Error");
            }
            const QString label = records.left(colon + 1);
            if (label.size() < 2 || label[1] != u'_')
                out += label + QStringLiteral("\r\n");
            records.remove(0, colon + 1);
            continue;
        }
        const auto h = parseRecordHeader(records);
        if (!h) {
            records.clear();
            break;
        }
        const QString statement = records.mid(h->headerLength, h->length);
        if (!isInternalJump(statement))
            out += statement + QStringLiteral("\r\n");
        records.remove(0, qMin<qsizetype>(records.size(), h->headerLength + h->length));
    }
    return out;
}

} // namespace script
