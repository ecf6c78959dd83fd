// Code text services: a text as a Visual Basic string expression and back,
// commented lines, lines as a "|" list.

#include "library.h"

#include <vector>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// How an operand of the built expression joins the one before it.
enum class Join { Plus, Spaced, Break };

struct Operand {
    bool literal = true;
    QString text; // a literal's content, else the code
    Join join = Join::Plus;
};

bool isTextParameter(const QString &name)
{
    const QString u = vb::UCase(name);
    if (u.contains(QLatin1String(".TEXT")))
        return true;
    return (u.startsWith(u'S') || u.startsWith(QLatin1String("TXT"))) && !u.contains(QLatin1String("INDEX"))
           && !u.contains(QLatin1String(".VALUE"));
}

// The name of a ":name" parameter at the start of `text`; it ends before the
// first ":", ",", ")", blank or line break.
QString parameterName(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !QStringView(u":,) \r\n").contains(text[i]))
        ++i;
    return i < text.size() ? text.left(i) : QString();
}

class VbStringBuilder {
public:
    explicit VbStringBuilder(bool sql) : m_sql(sql) {}

    std::vector<Operand> build(QString text)
    {
        while (!text.isEmpty()) {
            if (text.startsWith(kCrLf)) {
                text.remove(0, 2);
                endPiece(true, text.isEmpty());
                continue;
            }
            const QChar c = text[0];
            text.remove(0, 1);
            if (c == u':' && m_sql && m_outLength > 2 && parameter(text))
                continue;
            plain(c, text.isEmpty());
        }
        if (!m_closed)
            push({true, m_piece, m_join});
        return std::move(m_ops);
    }

private:
    bool parameter(QString &text)
    {
        const QString name = parameterName(text + u' ');
        if (name.isEmpty() || name.size() >= 17)
            return false;
        text.remove(0, name.size());
        push({true, m_piece, m_join});
        m_piece.clear();
        m_join = Join::Plus;
        const int added = int(name.size()) + (isTextParameter(name) ? 10 : 9);
        if (isTextParameter(name)) {
            push({true, QStringLiteral("'"), Join::Plus});
            // The standard safe form: apostrophes inside the value are doubled.
            push({false, QStringLiteral("Replace(") + name + QStringLiteral(",\"'\",\"''\")"), Join::Plus});
            push({true, QStringLiteral("'"), Join::Plus});
        } else {
            push({false, QStringLiteral("Cstr(") + name + u')', Join::Plus});
        }
        m_counter += added;
        m_outLength += added;
        return true;
    }

    void plain(QChar c, bool last)
    {
        m_piece += c;
        ++m_counter;
        m_outLength += c == u'"' ? 2 : 1;
        if (last)
            return;
        if ((m_counter >= 55 && (c == u' ' || c == u',')) || m_counter >= 66)
            endPiece(false, false);
    }

    // A piece ends at a line break of the text or where it was cut for length.
    void endPiece(bool lineBreak, bool textDone)
    {
        m_counter = 0;
        push({true, m_piece, m_join});
        m_piece.clear();
        if (textDone) {
            m_closed = true;
            return;
        }
        if (lineBreak)
            push({false, QStringLiteral("vbCrLf"), Join::Spaced});
        m_join = Join::Break;
        m_outLength += 16;
    }

    void push(Operand op) { m_ops.push_back(std::move(op)); }

    bool m_sql;
    std::vector<Operand> m_ops;
    QString m_piece;
    Join m_join = Join::Plus;
    int m_counter = 0;
    int m_outLength = 1; // the length the expression text has so far
    bool m_closed = false;
};

bool isLiteral(const Operand &op, const QString &content)
{
    return op.literal && op.text == content;
}

// Empty literals go (except a lone first one); the stronger join stays.
void dropEmptyLiterals(std::vector<Operand> &ops)
{
    for (size_t i = 1; i < ops.size();) {
        if (!isLiteral(ops[i], QString())) {
            ++i;
            continue;
        }
        if (i + 1 < ops.size())
            ops[i + 1].join = std::max(ops[i + 1].join, ops[i].join);
        ops.erase(ops.begin() + qsizetype(i));
    }
}

// The SQL apostrophes move into the literals beside them: x= + ' + v gives
// x=' + v, and v + ' + y gives v + 'y.
void mergeApostrophes(std::vector<Operand> &ops)
{
    for (size_t i = 0; i + 2 < ops.size(); ++i) {
        if (ops[i].literal && ops[i].text.endsWith(u'=') && isLiteral(ops[i + 1], QStringLiteral("'"))
            && ops[i + 1].join == Join::Plus && ops[i + 2].join == Join::Plus && !ops[i + 2].literal) {
            ops[i].text += u'\'';
            ops.erase(ops.begin() + qsizetype(i + 1));
        }
    }
    for (size_t i = 1; i + 1 < ops.size(); ++i) {
        if (!ops[i - 1].literal && isLiteral(ops[i], QStringLiteral("'")) && ops[i].join == Join::Plus
            && ops[i + 1].literal && ops[i + 1].join == Join::Plus) {
            ops[i + 1].text.prepend(u'\'');
            ops[i + 1].join = Join::Plus;
            ops.erase(ops.begin() + qsizetype(i));
        }
    }
}

QString render(const std::vector<Operand> &ops)
{
    QString out;
    for (size_t i = 0; i < ops.size(); ++i) {
        const Operand &op = ops[i];
        if (i > 0)
            out += op.join == Join::Plus ? QStringLiteral("+")
                   : op.join == Join::Spaced ? QStringLiteral(" + ")
                                             : QStringLiteral(" _\r\n+");
        if (op.literal)
            out += u'"' + QString(op.text).replace(u'"', QLatin1String("\"\"")) + u'"';
        else
            out += op.text;
    }
    return out;
}

} // namespace

QString BuildVbString(const QString &text, bool sql)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    std::vector<Operand> ops = VbStringBuilder(sql).build(text);
    dropEmptyLiterals(ops);
    mergeApostrophes(ops);
    return render(ops);
}

QString ParseVbString(const QString &code)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            if (quoted && i + 1 < code.size() && code[i + 1] == u'"') {
                out += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (quoted) {
            out += c;
        } else if (code.mid(i, 6).compare(QLatin1String("VBCRLF"), Qt::CaseInsensitive) == 0) {
            out += kCrLf;
            i += 5;
        } else if (c == u'_') {
            if (code.mid(i + 1, 2) == kCrLf)
                i += 2;
        } else if (c != u' ' && c != u'+' && c != u'&') {
            out += c;
        }
    }
    return out;
}

QString CommentLines(const QString &text)
{
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(kCrLf, from)) >= 0; from = at + 2)
        out += u'\'' + QStringView(text).mid(from, at + 2 - from);
    if (from < text.size())
        out += u'\'' + QStringView(text).mid(from) + kCrLf;
    return out;
}

QString ConvertLinesToList(const QString &text)
{
    return QString(text).replace(kCrLf, QStringLiteral("|"));
}

} // namespace script
