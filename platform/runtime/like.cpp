// VB's Like operator: * (any run), ? (one character), # (one digit),
// [list] / [!list] with ranges a-z; "[]" matches nothing (zero length).
#include "strings.h"

#include "vberror.h"

#include <QList>
#include <utility>

namespace vb {

namespace {

struct LikeToken {
    enum class Kind { Literal, AnyChar, Digit, Star, Set };
    Kind kind = Kind::Literal;
    QChar ch;
    bool negate = false;
    QList<std::pair<QChar, QChar>> ranges;
};

// Reads "[...]" starting after the "[" at pos; pos ends after the "]".
// Returns false for "[]", which matches a zero-length string.
bool readSet(const QString &pattern, qsizetype &pos, LikeToken &token)
{
    token.kind = LikeToken::Kind::Set;
    if (pos < pattern.size() && pattern.at(pos) == u'!') {
        token.negate = true;
        ++pos;
    }
    const qsizetype first = pos;
    while (pos < pattern.size() && pattern.at(pos) != u']') {
        const QChar lo = pattern.at(pos);
        QChar hi = lo;
        const bool isRange = lo != u'-' || pos == first;
        if (isRange && pos + 2 < pattern.size() && pattern.at(pos + 1) == u'-'
            && pattern.at(pos + 2) != u']') {
            hi = pattern.at(pos + 2);
            pos += 2;
            if (hi < lo)
                raiseError(93);
        }
        token.ranges.append({lo, hi});
        ++pos;
    }
    if (pos >= pattern.size())
        raiseError(93);
    ++pos;
    return !(token.ranges.isEmpty() && !token.negate);
}

QList<LikeToken> compile(const QString &pattern)
{
    QList<LikeToken> tokens;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern.at(pos++);
        LikeToken token;
        if (c == u'*') {
            if (!tokens.isEmpty() && tokens.last().kind == LikeToken::Kind::Star)
                continue;
            token.kind = LikeToken::Kind::Star;
        } else if (c == u'?') {
            token.kind = LikeToken::Kind::AnyChar;
        } else if (c == u'#') {
            token.kind = LikeToken::Kind::Digit;
        } else if (c == u'[') {
            if (!readSet(pattern, pos, token))
                continue;
        } else {
            token.ch = c;
        }
        tokens.append(token);
    }
    return tokens;
}

bool sameChar(QChar a, QChar b, bool ignoreCase)
{
    return a == b || (ignoreCase && a.toCaseFolded() == b.toCaseFolded());
}

bool inRanges(const LikeToken &token, QChar c)
{
    for (const auto &[lo, hi] : token.ranges) {
        if (c >= lo && c <= hi)
            return true;
    }
    return false;
}

bool matchesSet(const LikeToken &token, QChar c, bool ignoreCase)
{
    bool hit = inRanges(token, c);
    if (!hit && ignoreCase)
        hit = inRanges(token, c.toUpper()) || inRanges(token, c.toLower());
    return hit != token.negate;
}

bool matchesOne(const LikeToken &token, QChar c, bool ignoreCase)
{
    switch (token.kind) {
    case LikeToken::Kind::Literal:
        return sameChar(token.ch, c, ignoreCase);
    case LikeToken::Kind::AnyChar:
        return true;
    case LikeToken::Kind::Digit:
        return c >= u'0' && c <= u'9';
    case LikeToken::Kind::Set:
        return matchesSet(token, c, ignoreCase);
    case LikeToken::Kind::Star:
        break;
    }
    return false;
}

// Greedy match with one backtrack point per star (linear in practice).
bool match(const QString &s, const QList<LikeToken> &tokens, bool ignoreCase)
{
    qsizetype si = 0, ti = 0, starToken = -1, starText = 0;
    while (si < s.size()) {
        if (ti < tokens.size() && tokens.at(ti).kind == LikeToken::Kind::Star) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens.size() && matchesOne(tokens.at(ti), s.at(si), ignoreCase)) {
            ++ti;
            ++si;
        } else if (starToken >= 0) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens.at(ti).kind == LikeToken::Kind::Star)
        ++ti;
    return ti == tokens.size();
}

} // namespace

bool Like(const QString &s, const QString &pattern) { return match(s, compile(pattern), false); }

bool LikeText(const QString &s, const QString &pattern) { return match(s, compile(pattern), true); }

} // namespace vb
