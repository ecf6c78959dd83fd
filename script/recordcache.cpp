#include "recordcache.h"

#include "records.h"
#include "scripttext.h"

#include <runtime/vberror.h>

namespace script {

namespace {
constexpr qsizetype kMaxTexts = 256;
constexpr qsizetype kMaxTextChars = qsizetype(1) << 22;
constexpr qsizetype kMaxRecords = 1 << 16;
}

RecordInfo *RecordCache::findInTable(const QString &text, qsizetype pos) const
{
    const quintptr key = quintptr(text.constData() + pos);
    Recent &recent = m_recent[recentSlot(key)];
    const auto it = m_records.constFind(key);
    if (it == m_records.cend() || it->base != text.constData() || it->size != text.size())
        return nullptr;
    recent = {key, *it};
    return it->info.get();
}

void RecordCache::insert(const QString &text, qsizetype pos, std::shared_ptr<RecordInfo> info)
{
    const quintptr base = quintptr(text.constData());
    if (!m_texts.contains(base)) {
        if (m_texts.size() >= kMaxTexts || m_textChars > kMaxTextChars)
            clear();
        m_texts.insert(base, text);
        m_textChars += text.size();
    }
    if (m_records.size() >= kMaxRecords)
        retireRecords(); // the texts stay: their addresses stay theirs
    m_records.insert(quintptr(text.constData() + pos), {text.constData(), text.size(), std::move(info)});
}

// Every record the table in front holds is one of m_records'.
void RecordCache::retireRecords()
{
    m_recent.fill({});
    m_retired.push_back(std::move(m_records));
    m_records = {};
}

void RecordCache::clear()
{
    retireRecords();
    m_texts.clear();
    m_textChars = 0;
}

namespace {

// The first `lead` followed by THEN in any case.
qsizetype findThen(QStringView text, QChar lead)
{
    for (qsizetype i = text.indexOf(lead); i >= 0 && i + 5 <= text.size(); i = text.indexOf(lead, i + 1)) {
        if (startsWithNoCase(QStringView(text).mid(i + 1), QLatin1String("THEN")))
            return i;
    }
    return -1;
}

} // namespace

std::shared_ptr<RecordInfo> readRecordText(QStringView front)
{
    auto info = std::make_shared<RecordInfo>();
    if (front.startsWith(kLabelMark)) {
        const qsizetype colon = front.indexOf(u':');
        if (colon < 1)
            return nullptr;
        info->label = true;
        info->span = colon + 1;
        return info;
    }
    const auto header = parseRecordHeader(front);
    if (!header)
        vb::raiseError(13);
    info->ee = header->ee;
    info->pp = header->pp;
    info->span = header->headerLength + header->length;
    info->statement = front.mid(header->headerLength, header->length).toString();
    const QString &st = info->statement;
    info->upper = upperCased(st);
    const auto starts = [&st](const char *word) { return startsWithNoCase(st, QLatin1String(word)); };
    info->sub = starts("SUB ");
    info->endSub = starts("END SUB");
    info->exitSub = starts("EXIT SUB");
    info->dim = starts("DIM ");
    info->call = starts("CALL ");
    return info;
}

PlainKind plainKind(const QString &upper)
{
    if (isKeywordRecord(upper))
        return PlainKind::Keyword;
    if (upper == QLatin1String("ELSE:") || upper.startsWith(QLatin1String("ELSEIF "))
        || upper == QLatin1String("END IF:"))
        return PlainKind::Passed;
    if (upper.startsWith(QLatin1String("IF ")) || upper.startsWith(QLatin1String("IF(")))
        return PlainKind::If;
    return PlainKind::Other;
}

// The kind of jump a record is, read from its first five characters.
JumpParts readJump(const QString &statement)
{
    JumpParts j;
    if (statement.size() < 3 || (statement[0] != u'G' && statement[0] != u'g' && statement[0] != u'C'
                                 && statement[0] != u'c'))
        return j;
    const QString u = upperCased(QStringView(statement).left(5));
    if (u == QLatin1String("GOTF ")) {
        j = {JumpKind::Forward, kLabelMark + statement.mid(5)};
    } else if (u == QLatin1String("CASE ")) {
        j.kind = JumpKind::Case;
    } else if (u == QLatin1String("GOTB ")) {
        j = {JumpKind::Back, kLabelMark + statement.mid(5)};
    } else if (u == QLatin1String("GOTN ")) {
        j = {JumpKind::ForwardEndIf, QStringLiteral("END IF:") + kLabelMark + statement.mid(5)};
    } else if (u.startsWith(QLatin1String("GO "))) {
        j = {JumpKind::Conditional, kLabelMark + statement.mid(3)};
    } else if (u == QLatin1String("GOTO ")) {
        j = {JumpKind::GoTo, kLabelMark + statement.mid(5)};
    }
    return j;
}

IfParts readIfParts(const QString &statement)
{
    IfParts parts;
    const QStringView rest = QStringView(statement).mid(2);
    bool bracketForm = true;
    qsizetype p = findThen(rest, u')');
    if (p < 0) {
        bracketForm = false;
        p = findThen(rest, u' ');
    }
    if (p < 1)
        return parts;
    parts.ok = true;
    if (bracketForm) { // blanks go from the front only: ")" ends it
        QStringView head = rest.left(p);
        while (!head.isEmpty() && head.front() == u' ')
            head = head.mid(1);
        parts.condition.reserve(head.size() + 1);
        parts.condition.append(head);
        parts.condition.append(u')');
    } else {
        parts.condition = trimBlanks(rest.left(p));
    }
    parts.tail = trimBlanks(rest.mid(p + 5));
    return parts;
}

} // namespace script
