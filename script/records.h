#pragma once
// Intermediate records: the chunk format written by the translator and read by
// the interpreter, the error box listing and the debugger.
//
// A record is EE(2) PP(2) LLL(3) and LLL characters of statement ending in ":".
// A statement whose fields do not fit (3-digit EE/PP or 1,000+ characters)
// gets the long header "~" EE "," PP "," LEN ";" so that nothing is misread.
// A label marker is Chr(1) NAME ":".

#include <QString>
#include <optional>

namespace script {

inline constexpr QChar kLabelMark = QChar(1);
inline constexpr QChar kValueSep = QChar(2);
inline constexpr QChar kValueQuote = QChar(4);
inline constexpr QChar kLongHeader = u'~';

inline const QString kEndIfRecord = QStringLiteral("0000007END IF:");
inline const QString kElseRecord = QStringLiteral("0000005ELSE:");
inline const QString kEndSubRecord = QStringLiteral("0000008END SUB:");

struct RecordHeader {
    int ee = 0;
    int pp = 0;
    int length = 0;
    int headerLength = 7; // characters before the statement
};

// Builds a record (header and statement).
QString makeRecord(int ee, int pp, const QString &statement);

// Reads the header at `pos`; nothing when it is no header (not a number).
std::optional<RecordHeader> parseRecordHeader(QStringView code, qsizetype pos = 0);

// FormatStatements: the readable listing of records (jump records and internal
// labels left out), each line ending in CR LF. Consumes `records`.
QString formatStatements(QString &records);

} // namespace script
