#include "procscanner.h"

namespace vbide {
namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Reads words off the front of a statement.
class WordReader {
public:
    explicit WordReader(QStringView text) : m_text(text) {}
    QStringView next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        const qsizetype begin = m_pos;
        while (m_pos < m_text.size() && isWordChar(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(begin, m_pos - begin);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// word equals the all-letter keyword, ignoring case. ASCII is compared
// directly; anything else goes through Qt's case folding.
template <qsizetype N>
bool is(QStringView word, const char16_t (&keyword)[N])
{
    constexpr qsizetype length = N - 1;
    if (word.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 128)
            return word.compare(QStringView(keyword, length), Qt::CaseInsensitive) == 0;
        if ((c | 0x20) != (keyword[i] | 0x20))
            return false;
    }
    return true;
}

struct Header {
    bool isProc = false;
    QString name;
    ProcKind kind = ProcKind::Proc;
};

Header parseHeader(QStringView line)
{
    WordReader words(line);
    QStringView w = words.next();
    if (is(w, u"Public") || is(w, u"Private") || is(w, u"Friend"))
        w = words.next();
    if (is(w, u"Static"))
        w = words.next();
    Header h;
    if (is(w, u"Property")) {
        const QStringView k = words.next();
        if (is(k, u"Get"))
            h.kind = ProcKind::Get;
        else if (is(k, u"Let"))
            h.kind = ProcKind::Let;
        else if (is(k, u"Set"))
            h.kind = ProcKind::Set;
        else
            return {};
    } else if (!is(w, u"Sub") && !is(w, u"Function")) {
        return {};
    }
    const QStringView name = words.next();
    if (name.isEmpty())
        return {};
    h.isProc = true;
    h.name = name.toString();
    return h;
}

bool isEndLine(QStringView line)
{
    WordReader words(line);
    if (!is(words.next(), u"End"))
        return false;
    const QStringView w = words.next();
    return is(w, u"Sub") || is(w, u"Function") || is(w, u"Property");
}

bool continues(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.endsWith(u'_') && (t.size() == 1 || t[t.size() - 2].isSpace());
}

bool startsWithLetter(QStringView line)
{
    for (QChar c : line) {
        if (!c.isSpace())
            return c.isLetter();
    }
    return false;
}

} // namespace

bool isBlankOrComment(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.front() == u'\'')
        return true;
    return t.size() >= 3 && is(t.left(3), u"Rem") && (t.size() == 3 || t[3].isSpace());
}

ProcTable scanProcedures(int count, const LineAt &lineAt, ScanExtent extent)
{
    ProcTable table;
    int lastCode = 0;     // last non-blank, non-comment line outside procedures
    int previousEnd = -1; // End line of the previous procedure; -1 before the first
    bool inProc = false;
    for (int i = 1; i <= count; ++i) {
        const QString line = lineAt(i);
        int last = i;
        QString logical;
        if (continues(line)) {
            // Join the continued lines, each without its " _".
            logical = line.trimmed().chopped(1);
            while (last < count) {
                ++last;
                const QString next = lineAt(last);
                logical += u' ';
                if (!continues(next)) {
                    logical += next;
                    break;
                }
                logical += next.trimmed().chopped(1);
            }
        }
        const QStringView text = logical.isEmpty() ? QStringView(line) : QStringView(logical);
        const Header h = startsWithLetter(text) ? parseHeader(text) : Header{};
        if (h.isProc && extent == ScanExtent::Declarations) {
            table.declarationLines = lastCode;
            return table;
        }
        if (h.isProc) {
            if (inProc)
                table.procs.back().lastLine = i - 1; // header without an End
            const int start = table.procs.empty() ? lastCode + 1
                              : inProc            ? i
                                                  : previousEnd + 1;
            if (table.procs.empty())
                table.declarationLines = lastCode;
            table.procs.push_back({h.name, h.kind, start, i, count});
            inProc = true;
        } else if (inProc && isEndLine(text)) {
            table.procs.back().lastLine = last;
            previousEnd = last;
            inProc = false;
        } else if (table.procs.empty() && !isBlankOrComment(text)) {
            lastCode = last;
        }
        i = last;
    }
    if (table.procs.empty())
        table.declarationLines = lastCode;
    else
        table.procs.back().lastLine = count;
    table.byName.reserve(qsizetype(table.procs.size()));
    for (int p = 0; p < int(table.procs.size()); ++p) {
        const QString key = ProcTable::nameKey(table.procs[size_t(p)].name, table.procs[size_t(p)].kind);
        if (!table.byName.contains(key))
            table.byName.insert(key, p);
    }
    return table;
}

} // namespace vbide
