#include "analyser.h"
#include "analyser_tables.h"
#include "markup.h"

#include <array>
#include <span>

namespace controls {

namespace {

using analyser::Effect;
using analyser::Guard;
using analyser::KeywordRow;

// Rows of one first letter lie together; this finds them by character code.
struct RowRange {
    int begin = 0;
    int end = 0;
};
using RowIndex = std::array<RowRange, 128>;

template <std::size_t N>
constexpr RowIndex indexRows(const KeywordRow (&rows)[N])
{
    RowIndex index{};
    for (int i = 0; i < int(N); ++i) {
        RowRange &r = index[rows[i].first];
        if (r.end == 0)
            r.begin = i;
        r.end = i + 1;
    }
    return index;
}

constexpr RowIndex vbIndex = indexRows(analyser::vbRows);
constexpr RowIndex sqlIndex = indexRows(analyser::sqlRows);

constexpr int length(const char16_t *s)
{
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

bool contains(const char16_t *set, char16_t c)
{
    for (; *set; ++set) {
        if (*set == c)
            return true;
    }
    return false;
}

// Per-character upper case: the text keeps its length, unlike QString::toUpper.
QString upperPadded(QStringView line)
{
    QString up(line.size() + 2, QChar(u' '));
    QChar *dst = up.data();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c < 128)
            dst[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
        else
            dst[i] = line[i].toUpper();
    }
    return up;
}

// Working state of one line's scan.
class Scanner {
public:
    Scanner(QStringView source) : m_line(source), m_up(upperPadded(source))
    {
        m_out.reserve(source.size() + 24);
    }

    qsizetype size() const { return m_line.size(); }
    bool atEnd() const { return m_i >= m_line.size(); }
    char16_t upper() const { return m_up[m_i].unicode(); }
    char16_t source() const { return m_line[m_i].unicode(); }
    char16_t previous() const { return m_prev; }
    QString &out() { return m_out; }
    const QString &up() const { return m_up; }
    qsizetype position() const { return m_i; }

    bool matches(const char16_t *pattern, qsizetype at) const
    {
        const QChar *u = m_up.constData() + at;
        const qsizetype room = m_up.size() - at;
        for (qsizetype k = 0; pattern[k]; ++k) {
            if (k >= room || u[k].unicode() != pattern[k])
                return false;
        }
        return true;
    }
    bool matchesHere(const char16_t *pattern) const { return matches(pattern, m_i); }

    // Shared tail: append ch, remember the character that began the step.
    void copy(char16_t ch, char16_t began)
    {
        m_out.append(QChar(ch));
        m_prev = began;
        ++m_i;
    }
    void appendRest() { m_out.append(m_line.mid(m_i)); }
    void emitKeyword(const KeywordRow &row)
    {
        m_out.append(QStringView(row.emitted, length(row.emitted)));
        m_prev = row.resetsPrevious ? u' ' : row.first;
        m_i += row.consumed;
    }
    void openBracket()
    {
        m_out.append(u'(');
        m_out.append(markup::OpenBlock);
        m_prev = u'(';
        ++m_i;
    }

private:
    QStringView m_line;
    QString m_up;
    QString m_out;
    qsizetype m_i = 0;
    char16_t m_prev = u' ';
};

// What a keyword search decided for the character at the scan position.
struct KeywordHit {
    const KeywordRow *row = nullptr;   // row to emit; nullptr = copy the character
    Effect effect = Effect::None;      // also set for copy rows (End Sub)
};

bool guardHolds(Guard guard, const Scanner &s, const SqlState *sql)
{
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::NoOpenBefore: {
        const qsizetype open = s.up().indexOf(QLatin1String("OPEN "));
        return open < 0 || open > s.position();
    }
    case Guard::SqlCaseSet:
        return sql && sql->inCase;
    case Guard::SqlCaseClear:
        return !sql || !sql->inCase;
    }
    return true;
}

template <std::size_t N>
KeywordHit findKeyword(const Scanner &s, const KeywordRow (&rows)[N], const RowIndex &index,
                       const SqlState *sql)
{
    const char16_t c = s.upper();
    if (c >= 128)
        return {};
    const RowRange range = index[c];
    for (int r = range.begin; r < range.end; ++r) {
        const KeywordRow &row = rows[r];
        if (!s.matchesHere(row.pattern))
            continue;
        const qsizetype after = s.position() + length(row.pattern);
        const bool nextOk = !row.next || contains(row.next, s.up()[after].unicode());
        if (nextOk && guardHolds(row.guard, s, sql))
            return {row.emitted ? &row : nullptr, row.effect};
        if (row.stopsGroup)
            return {};
    }
    return {};
}

bool vbKeywordMayStart(char16_t prev)
{
    return prev == u' ' || prev == u':' || prev == u'#' || prev == u'\t';
}

bool sqlKeywordMayStart(char16_t prev)
{
    return prev == u' ' || prev == u'(' || prev == u'\\' || prev == u'=' || prev == u'+'
        || prev == u'\t';
}

// A Rem statement at the scan position: "REM" followed by a blank, a Tab or
// the line's end; the rest of the line is a comment, as after an apostrophe.
bool startsRemark(const Scanner &s)
{
    const char16_t after = s.up()[s.position() + 3].unicode();
    return s.matchesHere(u"REM") && (after == u' ' || after == u'\t');
}

// A Tab outside literals: four blanks now, the fifth through the tail.
void expandTab(Scanner &s, char16_t &ch, char16_t &c)
{
    if (ch != u'\t')
        return;
    s.out().append(QLatin1String("    "));
    ch = u' ';
    c = u' ';
}

} // namespace

AnalysedLine analyseVisualBasic(QStringView line)
{
    Scanner s(line);
    bool inLiteral = false;
    int oneLineIf = 0;   // 0 none, 1 a Then was seen, 2 a statement follows it
    bool endsProcedure = false;
    bool statementStart = true; // only blanks since the line's start or a ":"
    while (!s.atEnd()) {
        char16_t ch = s.source();
        char16_t c = s.upper();
        if (ch == u'"')
            inLiteral = !inLiteral;
        if (inLiteral) {
            s.copy(ch, c);
            continue;
        }
        expandTab(s, ch, c);
        if (c == u'\'' || (statementStart && startsRemark(s))) {
            if (oneLineIf == 2)
                s.out().append(markup::CloseBlock);
            s.appendRest();
            return {s.out(), endsProcedure};
        }
        if (c == u':')
            statementStart = true;
        else if (c != u' ')
            statementStart = false;
        if (oneLineIf == 1 && c >= 65)
            oneLineIf = 2;
        if (vbKeywordMayStart(s.previous())) {
            const KeywordHit hit = findKeyword(s, analyser::vbRows, vbIndex, nullptr);
            if (hit.effect == Effect::OneLineIf)
                oneLineIf = 1;
            else if (hit.effect == Effect::EndProcedure)
                endsProcedure = true;
            if (hit.row) {
                s.emitKeyword(*hit.row);
                continue;
            }
        }
        s.copy(ch, c);
    }
    if (oneLineIf == 2)
        s.out().append(markup::CloseBlock);
    return {s.out(), endsProcedure};
}

namespace {

// One SQL step outside literals and comments; false when the line has ended.
bool sqlStep(Scanner &s, char16_t ch, char16_t c, SqlState &state)
{
    if (s.matchesHere(u"/*")) {
        state.inComment = !s.up().contains(QLatin1String("*/"));
        s.appendRest();
        return false;
    }
    if (s.matchesHere(u"--")) {
        s.appendRest();
        return false;
    }
    if (c == u'(') {
        s.openBracket();
        return true;
    }
    if (c == u')')
        s.out().append(markup::CloseBlock);
    else if (sqlKeywordMayStart(s.previous())) {
        const KeywordHit hit = findKeyword(s, analyser::sqlRows, sqlIndex, &state);
        if (hit.row) {
            if (hit.effect == Effect::SqlCaseOn)
                state.inCase = true;
            else if (hit.effect == Effect::SqlCaseOff)
                state.inCase = false;
            s.emitKeyword(*hit.row);
            return true;
        }
    }
    s.copy(ch, c);
    return true;
}

} // namespace

AnalysedLine analyseSql(QStringView line, SqlState &state)
{
    QString source;
    if (state.inComment)
        source = QChar(markup::CommentContinued) + line.toString();
    Scanner s(state.inComment ? QStringView(source) : line);
    bool inLiteral = false;
    bool inSqlLiteral = false;
    while (!s.atEnd()) {
        char16_t ch = s.source();
        char16_t c = s.upper();
        if (state.inComment) {
            // Inside a block comment only its end counts: quotes and
            // apostrophes in the comment are not literals.
            expandTab(s, ch, c);
            if (s.matchesHere(u"*/"))
                state.inComment = false;
            s.copy(ch, c);
            continue;
        }
        if (ch == u'"')
            inLiteral = !inLiteral;
        if (inLiteral) {
            s.copy(ch, c);
            continue;
        }
        expandTab(s, ch, c);
        if (c == u'\'')
            inSqlLiteral = !inSqlLiteral;
        if (c == u'\'' || inSqlLiteral) {
            s.copy(ch, c);
            continue;
        }
        if (!sqlStep(s, ch, c, state))
            break;
    }
    return {s.out(), false};
}

bool rawLineEndsProcedure(QStringView line)
{
    QString up = upperPadded(line);
    up.chop(2);
    const qsizetype apostrophe = up.indexOf(u'\'');
    if (apostrophe >= 0)
        up.truncate(apostrophe);
    const qsizetype quote = up.indexOf(u'"');
    if (quote >= 0)
        up.truncate(quote);
    if (up.size() < 7)
        return false;
    return up.contains(QLatin1String("END SUB")) || up.contains(QLatin1String("END FUNCT"))
        || up.contains(QLatin1String("END PROPE"));
}

AnalysedLine analyseForStore(QStringView line, AnalyserSwitches switches, DisplayMode mode,
                             SqlState &state)
{
    if (line.isEmpty() || switches.noColor || line.startsWith(markup::RawPrefix))
        return {line.toString(), false};
    if (switches.yesColor)
        return {line.toString(), rawLineEndsProcedure(line)};
    if (mode == DisplayMode::Grid || mode == DisplayMode::Text)
        return {line.toString(), false};
    if (mode == DisplayMode::Sql)
        return analyseSql(line, state);
    return analyseVisualBasic(line);
}

} // namespace controls
