#include <workshop/libraryitems.h>

#include <runtime/textfile.h>

#include <QRegularExpression>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

std::optional<TitleKey> keyOfTitle(const QString &titleText)
{
    const qsizetype open = titleText.indexOf(u'{');
    if (open < 9)
        return std::nullopt;
    const qsizetype close = titleText.indexOf(u'}', open + 1);
    if (close < 0 || close == open + 1)
        return std::nullopt;
    TitleKey k;
    k.key = u'{' + titleText.mid(open + 1, close - open - 1).trimmed() + u'}';
    k.executable = titleText.mid(close, 2) == QLatin1String("}!");
    return k;
}

std::optional<ItemBody> findBody(const QString &codePart, const QString &key)
{
    const QString keyLine = CrLf + key + CrLf;
    qsizetype at = codePart.indexOf(keyLine);
    qsizetype bodyStart;
    if (codePart.startsWith(key + CrLf)) // a code part without its separator line
        bodyStart = key.size() + 2;
    else if (at >= 0)
        bodyStart = at + keyLine.size();
    else
        return std::nullopt;
    qsizetype end = codePart.indexOf(CrLf + u'{', bodyStart);
    if (end < 0)
        end = codePart.size();
    ItemBody body;
    body.start = int(bodyStart) + 1;
    body.length = int(end - bodyStart);
    body.text = codePart.mid(bodyStart, end - bodyStart);
    return body;
}

int itemsOfKey(const QString &codePart, const QString &key)
{
    int items = 0;
    for (const QStringView line : QStringView(codePart).split(CrLf))
        if (line == key)
            ++items;
    return items;
}

int findLineLength(const QString &body)
{
    if (!body.startsWith(QLatin1String("FIND:"), Qt::CaseInsensitive))
        return 0;
    const qsizetype end = body.indexOf(CrLf);
    return end < 0 ? int(body.size()) : int(end + 2);
}

QString withoutFindLine(const QString &body)
{
    return body.mid(findLineLength(body));
}

bool runsAsScript(const QString &body)
{
    return QStringLiteral("EXEC{FORM{CODE{").contains(vb::UCase(body.left(5)));
}

std::optional<QString> fileOfBody(const QString &body)
{
    const qsizetype at = body.left(25).indexOf(QLatin1String("FILE:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const QString rest = body.mid(at + 5);
    const qsizetype end = rest.indexOf(CrLf);
    return end < 0 ? rest : rest.left(end).trimmed();
}

QString linkTarget(const QString &line)
{
    if (!vb::UCase(line).startsWith(QLatin1String("<HREF=")))
        return {};
    const qsizetype close = line.indexOf(u'>');
    if (close < 7)
        return {};
    return line.mid(6, close - 6);
}

int lineStart(const QString &text, int line)
{
    qsizetype pos = 0;
    for (int n = 1; n < line; ++n) {
        const qsizetype end = text.indexOf(CrLf, pos);
        if (end < 0)
            return -1;
        pos = end + 2;
    }
    return int(pos);
}

int lineAt(const QString &text, int pos)
{
    return int(text.left(pos).count(CrLf)) + 1;
}

QString spliceItem(const QString &codePart, int start, int length, const QString &text)
{
    return codePart.left(start - 1) + text + codePart.mid(start - 1 + length);
}

} // namespace workshop

namespace workshop {

QList<EditorHit> searchEditor(const QString &text, const QString &word)
{
    QList<EditorHit> hits;
    if (text.isEmpty() || word.isEmpty())
        return hits;
    const QString upper = vb::UCase(text);
    const QString w = vb::UCase(word);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = upper.indexOf(w, pos);
        if (hit < 0)
            break;
        const qsizetype before = upper.lastIndexOf(QLatin1String("\r\n"), hit);
        const qsizetype start = before < 0 ? 0 : before + 2;
        const qsizetype after = upper.indexOf(QLatin1String("\r\n"), hit);
        const qsizetype end = after < 0 ? std::min<qsizetype>(hit + 10, text.size()) : after;
        hits.append({text.mid(start, end - start), int(start) + 1});
        if (after < 0)
            break;
        pos = after + 2;
    }
    return hits;
}

namespace {

// The operator the caret touches: the character before it, or else the one
// after it, with its partner when the two make "<=", ">=" or "<>".
QString operatorAt(const QString &text, int c)
{
    static constexpr QStringView kOperators = u"+-*/\\&=<>,";
    const auto isOperator = [&](qsizetype i) { return i >= 0 && i < text.size() && kOperators.contains(text[i]); };
    const qsizetype at = isOperator(c - 1) ? c - 1 : c;
    if (!isOperator(at))
        return {};
    for (const qsizetype from : {at - 1, at}) {
        const QString pair = from >= 0 ? text.mid(from, 2) : QString();
        if (pair == QLatin1String("<=") || pair == QLatin1String(">=") || pair == QLatin1String("<>"))
            return pair;
    }
    return text.mid(at, 1);
}

} // namespace

QString helpWordAt(const QString &text, int caret)
{
    const auto isWordChar = [](QChar c) {
        const QChar u = c.toUpper();
        return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    };
    int c = std::max(caret, 1); // 1-based: the character before the caret
    bool skipUsed = c < text.size() && text[c] == u'(';
    int p = c;
    while (p >= 1) {
        const QChar ch = text[p - 1];
        if (ch == u'(' && !skipUsed) {
            skipUsed = true;
            --p;
            continue;
        }
        if (!isWordChar(ch))
            break;
        --p;
    }
    QString word;
    for (qsizetype i = p; i < text.size() && isWordChar(text[i]); ++i)
        word += text[i].toUpper();
    return word.isEmpty() ? operatorAt(text, c) : word;
}

int topicLine(const QString &helpText, const QString &topic)
{
    if (topic.isEmpty())
        return 0;
    // "[INPUTBOX(]" and "[FILE:]" mark topics too: one sign may follow the name.
    const QRegularExpression marker(QStringLiteral("\\[%1[^A-Za-z0-9\\]]?\\]").arg(QRegularExpression::escape(topic)),
                                    QRegularExpression::CaseInsensitiveOption);
    const qsizetype at = helpText.indexOf(marker);
    if (at < 0)
        return 0;
    const QStringView before = QStringView(helpText).left(at);
    return int(before.count(u'\n') + before.count(u'\r') - before.count(u"\r\n")) + 1;
}

QString helpText(const QString &fileText)
{
    QStringList lines = vb::splitLines(fileText);
    if (fileText.endsWith(u'\n') || fileText.endsWith(u'\r'))
        lines << QString();
    return lines.join(CrLf);
}

} // namespace workshop
