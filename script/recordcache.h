#pragma once
// Private to the engine: records read once. A record is looked up by the
// place of its first character in a code text that the cache keeps alive, so
// the same place always holds the same text. Parts that the interpreter reads
// from the statement alone (If parts, jump labels, the assignment's target and
// the plans of their expressions) are filled in on first use.

#include "variables.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace script {

struct ExprPlan;

struct IfParts {
    bool ok = false;   // a THEN was found
    QString condition;
    QString tail;      // the text after THEN
    std::shared_ptr<const ExprPlan> plan; // the condition's
};

struct AssignParts {
    QString statement; // a compound assignment written out in full
    qsizetype eq = 0;  // position of "=" in it
    QString name;      // the target, upper-cased
    bool plainName = false; // a variable's name as it stands (no VAR(, ".", RESULT)
    QString valueText; // the text after "="
    VarLookup target;  // the target's last look-up
    std::shared_ptr<const ExprPlan> plan; // the value's
    // NAME=NAME+STEP(n) of a For loop, n a whole number written plainly: n.
    std::optional<double> stepBy;
    VarLookup source; // the name's last look-up as an operand (stepBy only)
};

enum class JumpKind { None, Forward, Case, Back, ForwardEndIf, Conditional, GoTo };

struct JumpParts {
    JumpKind kind = JumpKind::None;
    QString label; // the marker searched for (GoTo: as written)
    // Back at the top level: the restart text the label was last found in
    // (kept alive here) and the place just past the label in it.
    QString foundIn;
    qsizetype foundAfter = -1;
};

// What a record without "=" or "(" and with no leading keyword of its own is.
enum class PlainKind : unsigned char { Unknown, Keyword, Passed, If, Other };

struct RecordInfo {
    bool label = false;
    qsizetype span = 0;  // characters of header and statement (or of the marker)
    int ee = 0;
    int pp = 0;
    QString statement;
    QString upper;       // the statement upper-cased
    QString where;       // the listing text from the record on (at most 60 characters)
    bool sub = false, endSub = false, exitSub = false, dim = false, call = false;
    std::optional<IfParts> ifParts;
    std::optional<AssignParts> assign;
    std::optional<JumpParts> jump;
    PlainKind plain = PlainKind::Unknown;
};

// The records keywordRecord acts on (upper-cased statement).
bool isKeywordRecord(const QString &upper);

// Reads the record (or label marker) at the front of the code; nothing for a
// marker without its ":". A text that is no record raises error 13.
std::shared_ptr<RecordInfo> readRecordText(QStringView front);
PlainKind plainKind(const QString &upper);
JumpParts readJump(const QString &statement);
IfParts readIfParts(const QString &statement);

// Records dropped from the cache stay alive until releaseRetired(): a record
// being run may be dropped by the code it runs.
class RecordCache {
public:
    RecordInfo *find(const QString &text, qsizetype pos) const
    {
        const quintptr key = quintptr(text.constData() + pos);
        const Recent &recent = m_recent[recentSlot(key)];
        if (recent.key == key && recent.entry.base == text.constData() && recent.entry.size == text.size())
            return recent.entry.info.get();
        return findInTable(text, pos);
    }
    void insert(const QString &text, qsizetype pos, std::shared_ptr<RecordInfo> info);
    void clear();
    // Frees the records dropped since the last call (none may be running).
    void releaseRetired() { m_retired.clear(); }

private:
    struct Entry {
        const QChar *base = nullptr;
        qsizetype size = 0;
        std::shared_ptr<RecordInfo> info;
    };
    // The records of the places a loop passes, found without hashing: a
    // small table in front of m_records, by the record's address.
    struct Recent {
        quintptr key = 0;
        Entry entry;
    };
    static constexpr size_t kRecentSize = 256;
    static size_t recentSlot(quintptr key) { return ((key >> 1) ^ (key >> 9)) & (kRecentSize - 1); }
    mutable std::array<Recent, kRecentSize> m_recent;
    void retireRecords();
    RecordInfo *findInTable(const QString &text, qsizetype pos) const;
    QHash<quintptr, Entry> m_records; // by the address of the record's first character
    std::vector<QHash<quintptr, Entry>> m_retired;
    QHash<quintptr, QString> m_texts; // the texts those addresses lie in, kept alive
    qsizetype m_textChars = 0;
};

} // namespace script
