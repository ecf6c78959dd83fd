// Reading a module's declarations: lines joined at " _" continuations, cut
// before comments, split into statements at ":" and read token by token.
#include "declarations.h"

#include <algorithm>
#include <runtime/strings.h>

namespace navigator {

namespace {

struct Token {
    QString text; // upper-cased word or a single character
    int offset = 0;
    bool word = false;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isTypeSuffix(QChar c)
{
    return QStringView(u"$%&!#@").contains(c);
}

// The code of a line: cut before its first quote outside string literals.
QString codePart(const QString &line)
{
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'"')
            inString = !inString;
        else if (line.at(i) == u'\'' && !inString)
            return line.left(i);
    }
    return line;
}

std::vector<Token> tokenize(QStringView text, int base)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            i = close < 0 ? text.size() : close + 1;
        } else if (isWordStart(c) || c.isDigit()) {
            const qsizetype start = i;
            while (i < text.size() && isWordChar(text.at(i)))
                ++i;
            if (isWordStart(c))
                out.push_back({vb::UCase(text.mid(start, i - start).toString()), int(base + start), true});
            while (i < text.size() && isTypeSuffix(text.at(i)))
                ++i;
        } else {
            out.push_back({QString(c), int(base + i), false});
            ++i;
        }
    }
    return out;
}

// Statements of a logical line: split at ":" outside string literals.
std::vector<std::vector<Token>> statements(const QString &logical)
{
    std::vector<std::vector<Token>> out;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= logical.size(); ++i) {
        if (i < logical.size() && logical.at(i) == u'"')
            inString = !inString;
        if (i == logical.size() || (logical.at(i) == u':' && !inString)) {
            out.push_back(tokenize(QStringView(logical).mid(start, i - start), int(start)));
            start = i + 1;
        }
    }
    return out;
}

// Procedures, Types, Enums and Declares are Public unless Private; variables
// and constants only when Public or Global.
struct Modifiers {
    size_t next = 0; // the first token after them
    bool isPrivate = false;
    bool explicitPublic = false;
};

Modifiers readModifiers(const std::vector<Token> &t)
{
    Modifiers m;
    for (; m.next < t.size(); ++m.next) {
        const QString &w = t[m.next].text;
        if (w == u"PRIVATE")
            m.isPrivate = true;
        else if (w == u"PUBLIC" || w == u"GLOBAL" || w == u"FRIEND")
            m.explicitPublic = true;
        else if (w != u"STATIC")
            break;
    }
    return m;
}

class Scanner {
public:
    explicit Scanner(const QStringList &lines) : m_lines(lines) {}
    ModuleDeclarations run();

private:
    enum class Block { None, Type, Enum };

    void statement(const std::vector<Token> &t);
    void blockMember(const std::vector<Token> &t);
    void procedureHeader(const std::vector<Token> &t, size_t name, DeclKind kind, bool isPublic);
    void variables(const std::vector<Token> &t, size_t i, bool isPublic);
    void constants(const std::vector<Token> &t, size_t i, bool isPublic);
    size_t afterType(const std::vector<Token> &t, size_t i, QString &type) const;
    size_t nextItem(const std::vector<Token> &t, size_t i) const;
    void add(const Token &name, DeclKind kind, bool isPublic, const QString &type = {});
    void closeProcedure(int lastLine);
    int lineAt(int offset) const;

    const QStringList &m_lines;
    ModuleDeclarations m_out;
    // Start offset and line number of each physical line in the logical line.
    std::vector<std::pair<int, int>> m_segments;
    Block m_block = Block::None;
    bool m_blockPublic = false;
    int m_open = -1; // procedure being read
};

ModuleDeclarations Scanner::run()
{
    QString logical;
    for (int n = 1; n <= m_lines.size(); ++n) {
        QString code = codePart(m_lines.at(n - 1));
        while (!code.isEmpty() && code.back().isSpace())
            code.chop(1);
        m_segments.emplace_back(int(logical.size()), n);
        const bool continued = code == u"_" || code.endsWith(u" _") || code.endsWith(u"\t_");
        if (continued) {
            code.chop(1);
            logical += code + u' ';
            continue;
        }
        logical += code;
        for (const std::vector<Token> &t : statements(logical))
            statement(t);
        logical.clear();
        m_segments.clear();
    }
    closeProcedure(int(m_lines.size()));
    return std::move(m_out);
}

int Scanner::lineAt(int offset) const
{
    int line = m_segments.empty() ? 0 : m_segments.front().second;
    for (const auto &[start, n] : m_segments)
        if (start <= offset)
            line = n;
    return line;
}

void Scanner::add(const Token &name, DeclKind kind, bool isPublic, const QString &type)
{
    const bool local = m_open >= 0 && kind != DeclKind::Procedure;
    if (local && kind != DeclKind::Parameter)
        kind = DeclKind::Local;
    m_out.items.push_back({name.text, lineAt(name.offset), kind, local ? false : isPublic,
                           local ? m_open : -1, type});
}

void Scanner::closeProcedure(int lastLine)
{
    if (m_open >= 0)
        m_out.procedures[size_t(m_open)].last = lastLine;
    m_open = -1;
}

void Scanner::statement(const std::vector<Token> &t)
{
    if (t.empty() || t[0].text == u"REM")
        return;
    if (m_block != Block::None) {
        blockMember(t);
        return;
    }
    if (t[0].text == u"END" && t.size() > 1
        && (t[1].text == u"SUB" || t[1].text == u"FUNCTION" || t[1].text == u"PROPERTY")) {
        closeProcedure(lineAt(t[0].offset));
        return;
    }
    const Modifiers m = readModifiers(t);
    const size_t i = m.next;
    if (i + 1 >= t.size())
        return;
    const QString &w = t[i].text;
    const bool pub = !m.isPrivate;
    const bool modified = i > 0;
    const bool explicitPublic = m.explicitPublic;
    if (w == u"DECLARE") {
        if (i + 2 < t.size() && t[i + 2].word)
            add(t[i + 2], DeclKind::Declare, pub);
    } else if (w == u"SUB" || w == u"FUNCTION") {
        procedureHeader(t, i + 1, DeclKind::Procedure, pub);
    } else if (w == u"PROPERTY") {
        procedureHeader(t, i + 2, DeclKind::Procedure, pub);
    } else if (w == u"EVENT" && t[i + 1].word) {
        add(t[i + 1], DeclKind::Event, pub);
    } else if ((w == u"TYPE" || w == u"ENUM") && m_open < 0 && t[i + 1].word) {
        add(t[i + 1], w == u"TYPE" ? DeclKind::TypeName : DeclKind::EnumName, pub);
        m_block = w == u"TYPE" ? Block::Type : Block::Enum;
        m_blockPublic = pub;
    } else if (w == u"CONST") {
        constants(t, i + 1, explicitPublic);
    } else if (w == u"DIM") {
        variables(t, i + 1, false);
    } else if (modified && t[i].word) {
        variables(t, i, explicitPublic);
    }
}

void Scanner::blockMember(const std::vector<Token> &t)
{
    if (t[0].text == u"END" && t.size() > 1 && (t[1].text == u"TYPE" || t[1].text == u"ENUM")) {
        m_block = Block::None;
        return;
    }
    if (!t[0].word)
        return;
    if (m_block == Block::Enum) {
        add(t[0], DeclKind::EnumMember, m_blockPublic);
        return;
    }
    QString type;
    afterType(t, 1, type);
    add(t[0], DeclKind::TypeMember, m_blockPublic, type);
}

void Scanner::procedureHeader(const std::vector<Token> &t, size_t name, DeclKind kind, bool isPublic)
{
    if (name >= t.size() || !t[name].word)
        return;
    closeProcedure(lineAt(t[0].offset) - 1); // a header without End before it
    add(t[name], kind, isPublic);
    m_out.procedures.push_back({lineAt(t[0].offset), int(m_lines.size())});
    m_open = int(m_out.procedures.size()) - 1;
    size_t i = name + 1;
    if (i >= t.size() || t[i].text != u"(")
        return;
    ++i;
    while (i < t.size() && t[i].text != u")") {
        while (i < t.size()
               && (t[i].text == u"OPTIONAL" || t[i].text == u"BYVAL" || t[i].text == u"BYREF"
                   || t[i].text == u"PARAMARRAY"))
            ++i;
        if (i < t.size() && t[i].word) {
            QString type;
            afterType(t, i + 1, type);
            add(t[i], DeclKind::Parameter, false, type);
        }
        i = nextItem(t, i);
        if (i < t.size() && t[i].text == u",")
            ++i;
    }
}

void Scanner::variables(const std::vector<Token> &t, size_t i, bool isPublic)
{
    while (i < t.size()) {
        if (t[i].text == u"WITHEVENTS")
            ++i;
        if (i >= t.size() || !t[i].word)
            return;
        QString type;
        afterType(t, i + 1, type);
        add(t[i], DeclKind::Variable, isPublic, type);
        i = nextItem(t, i);
        if (i >= t.size() || t[i].text != u",")
            return;
        ++i;
    }
}

void Scanner::constants(const std::vector<Token> &t, size_t i, bool isPublic)
{
    while (i < t.size() && t[i].word) {
        add(t[i], DeclKind::Constant, isPublic);
        i = nextItem(t, i);
        if (i >= t.size() || t[i].text != u",")
            return;
        ++i;
    }
}

// From just after a name: an optional "(...)" then "As [New] type"; the type's
// last dotted part goes to type. Returns the index after what was read.
size_t Scanner::afterType(const std::vector<Token> &t, size_t i, QString &type) const
{
    if (i < t.size() && t[i].text == u"(")
        for (int depth = 0; i < t.size(); ++i) {
            depth += t[i].text == u"(" ? 1 : t[i].text == u")" ? -1 : 0;
            if (depth == 0) {
                ++i;
                break;
            }
        }
    if (i >= t.size() || t[i].text != u"AS")
        return i;
    ++i;
    if (i < t.size() && t[i].text == u"NEW")
        ++i;
    while (i < t.size() && t[i].word) {
        type = t[i].text;
        if (i + 2 < t.size() && t[i + 1].text == u"." && t[i + 2].word)
            i += 2;
        else
            return i + 1;
    }
    return i;
}

// The next "," or ")" outside brackets from i on (or the end).
size_t Scanner::nextItem(const std::vector<Token> &t, size_t i) const
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        const QString &s = t[i].text;
        if (s == u"(")
            ++depth;
        else if (s == u")" && depth-- == 0)
            return i;
        else if (s == u"," && depth == 0)
            return i;
    }
    return i;
}

bool isModuleLevel(const Declaration &d)
{
    return d.procedure < 0;
}

bool isCallable(const Declaration &d)
{
    return d.kind == DeclKind::Procedure || d.kind == DeclKind::Declare || d.kind == DeclKind::Event;
}

} // namespace

int ModuleDeclarations::procedureAt(int line) const
{
    for (size_t p = 0; p < procedures.size(); ++p)
        if (procedures[p].first <= line && line <= procedures[p].last)
            return int(p);
    return -1;
}

const Declaration *ModuleDeclarations::visibleFrom(const QString &name, int line) const
{
    if (const int p = procedureAt(line); p >= 0)
        for (const Declaration &d : items)
            if (d.procedure == p && d.name == name)
                return &d;
    return moduleLevel(name, false);
}

const Declaration *ModuleDeclarations::moduleLevel(const QString &name, bool publicOnly) const
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const Declaration &d) {
        return isModuleLevel(d) && d.name == name && (d.isPublic || !publicOnly);
    });
    return it == items.end() ? nullptr : &*it;
}

const Declaration *ModuleDeclarations::procedure(const QString &name) const
{
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const Declaration &d) { return isCallable(d) && d.name == name; });
    return it == items.end() ? nullptr : &*it;
}

ModuleDeclarations scanDeclarations(const QStringList &lines)
{
    return Scanner(lines).run();
}

GoProcWord parseGoProcWord(const QString &wrd)
{
    GoProcWord w;
    QString bare;
    if (wrd.startsWith(u' ')) {
        w.declaration = true;
        w.key = wrd;
        const qsizetype open = wrd.indexOf(u'(');
        w.dkey = open >= 1 ? wrd.left(open) : wrd;
        bare = w.dkey;
    } else {
        w.key = u' ' + vb::UCase(wrd) + u'(';
        if (const qsizetype dot = w.key.indexOf(u'.'); dot >= 0) {
            w.object = w.key.left(dot).trimmed();
            w.key = w.key.mid(dot + 1);
        }
        bare = w.key.left(w.key.indexOf(u'('));
    }
    bare = vb::UCase(bare.trimmed());
    while (!bare.isEmpty() && isTypeSuffix(bare.back()))
        bare.chop(1);
    w.name = bare;
    return w;
}

bool entryListsProcedure(const QString &entry, const QString &key)
{
    const qsizetype q = entry.indexOf(key);
    if (q < 0)
        return false;
    qsizetype p = -1;
    for (const char16_t *keyword : {u"SUB ", u"FUNCTION ", u"PROPERTY "})
        if ((p = entry.indexOf(QStringView(keyword))) >= 0)
            break;
    return p >= 0 && p < q;
}

bool entryDeclares(const QString &entry, const QString &key, const QString &dkey)
{
    if (entry.contains(key + u" AS ") || entry.contains(u"CONST" + key + u" =")
        || entry.contains(dkey + u" LIB \""))
        return true;
    const qsizetype open = entry.indexOf(dkey + u'(');
    if (open < 0)
        return false;
    const qsizetype close = entry.indexOf(u')', open);
    return close >= 0 && QStringView(entry).mid(close).startsWith(u") AS ");
}

} // namespace navigator
