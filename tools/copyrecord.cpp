#include "copyrecord.h"
#include <runtime/strings.h>

namespace tools {

namespace {

const QString &fixedExclusions()
{
    // Geometry, tab order, help and the array index stay with the target.
    static const QString text = QStringLiteral(
        "Top,Left,WhatsThisHelpID,TabIndex,TabStop,HelpContextID,Default,Index,MousePointer,Cancel");
    return text;
}

// Removes the entry starting at `at` (its key, "0" and the ",").
void removeEntryAt(QString &text, qsizetype at)
{
    const qsizetype comma = text.indexOf(u',', at);
    text.remove(at, comma < 0 ? text.size() - at : comma - at + 1);
}

} // namespace

QString controlEntry(const QString &className, const ControlRef &control)
{
    QString entry = className + QLatin1String("  ") + control.name;
    if (control.index >= 0)
        entry += u'(' + QString::number(control.index) + u')';
    return entry;
}

QString entryClass(const QString &entry)
{
    const qsizetype blank = entry.indexOf(u' ');
    return blank >= 1 ? entry.left(blank) : QString();
}

QString entryName(const QString &entry)
{
    const qsizetype blank = entry.indexOf(u' ');
    return blank >= 1 ? entry.mid(blank + 2).trimmed() : QString();
}

ControlRef parseControlRef(const QString &nameText)
{
    const qsizetype open = nameText.indexOf(u'(');
    if (open > 0 && nameText.endsWith(u')')) {
        bool ok = false;
        const int index = nameText.mid(open + 1, nameText.size() - open - 2).toInt(&ok);
        if (ok)
            return {nameText.left(open), index};
    }
    return {nameText, -1};
}

QString eventsChoice(const QString &controlName) { return QLatin1String("Events of ") + controlName; }

bool isEventsChoice(const QString &choice) { return choice.contains(QLatin1String("Events of ")); }

QString eventsChoiceControl(const QString &choice)
{
    const qsizetype at = choice.indexOf(QLatin1String("Events of "));
    return at < 0 ? QString() : choice.mid(at + 10).trimmed();
}

QString propertyLine(const QString &name, const QString &value)
{
    return name + QLatin1String(" = ") + value;
}

std::optional<PropertyAssignment> splitPropertyLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 2)
        return std::nullopt;
    return PropertyAssignment{line.left(eq - 1), line.mid(eq + 2)};
}

bool isCopiedProperty(const QString &name, const QString &value)
{
    return !value.isEmpty() && name != QLatin1String("Name") && !fixedExclusions().contains(name);
}

QString exclusionItem(const QString &line, LineKind kind)
{
    if (kind == LineKind::Handler) {
        const qsizetype open = line.indexOf(u'(');
        return open < 0 ? line : line.left(open + 1);
    }
    const qsizetype eq = line.indexOf(QLatin1String(" ="));
    return eq >= 1 ? line.left(eq) : QString();
}

QString exclusionKey(const QString &choice, const QString &item)
{
    const qsizetype blank = choice.indexOf(u' ');
    if (blank < 1)
        return {};
    return choice.mid(blank + 1) + u'.' + item + u'=';
}

QString propertyKeyPrefix(const QString &choice)
{
    const qsizetype blank = choice.indexOf(u' ');
    return blank < 1 ? QString() : choice.mid(blank + 1) + u'.';
}

void Exclusions::uncheck(const QString &key)
{
    const qsizetype at = m_text.indexOf(key);
    if (at < 0) {
        m_text += key + QLatin1String("0,");
        return;
    }
    removeEntryAt(m_text, at);
    m_text.insert(at, key + QLatin1String("0,"));
}

void Exclusions::check(const QString &key)
{
    const qsizetype at = m_text.indexOf(key);
    if (at >= 0)
        removeEntryAt(m_text, at);
}

void Exclusions::markLine(const QString &choice, const QString &line, bool checked)
{
    const LineKind kind = isEventsChoice(choice) ? LineKind::Handler : LineKind::Property;
    const QString item = exclusionItem(line, kind);
    const QString key = exclusionKey(choice, item);
    if (item.isEmpty() || key.isEmpty())
        return;
    if (checked)
        check(key);
    else
        uncheck(key);
}

bool Exclusions::propertyExcluded(const QString &keyPrefix, const QString &propertyName) const
{
    return m_text.contains(keyPrefix + propertyName + QLatin1String("=0"));
}

bool Exclusions::handlerExcluded(const QString &line) const
{
    return m_text.contains(exclusionItem(line, LineKind::Handler) + QLatin1String("=0"));
}

QString buildCopyRecord(const QString &component, const QStringList &choices, const QString &exclusions)
{
    QString body;
    for (const QString &choice : choices) {
        if (!isHeaderEntry(choice))
            body += choice + u',';
    }
    // A record holding no choice takes nothing.
    if (body.isEmpty())
        return {};
    QString record = u'+' + component + u'{' + body + u'}';
    if (exclusions.size() > 1)
        record += u'[' + exclusions + u']';
    return record;
}

std::optional<CopyRecord> parseCopyRecord(const QString &text)
{
    const qsizetype open = text.indexOf(u'{');
    if (text.size() < 2 || open < 1)
        return std::nullopt;
    const QString rest = text.mid(open + 1);
    const qsizetype close = rest.indexOf(u'}');
    if (close < 1)
        return std::nullopt;
    CopyRecord record;
    record.component = text.mid(1, open - 1);
    record.exclusions = rest.mid(close + 1);
    QStringList pieces = rest.left(close).split(u',');
    pieces.removeLast(); // a last piece without "," is dropped
    for (const QString &piece : pieces) {
        if (!piece.isEmpty())
            record.choices << piece;
    }
    return record;
}

bool isMenuBlock(const QString &text)
{
    return vb::UCase(text.left(5)) == QLatin1String("MENU{");
}

std::optional<MenuBlock> parseMenuBlock(const QString &text)
{
    const qsizetype open = text.indexOf(u'{');
    if (text.size() < 2 || open < 1)
        return std::nullopt;
    const qsizetype close = text.indexOf(u'}', open + 1);
    if (close <= open + 1)
        return std::nullopt;
    const QString body = text.mid(open + 1, close - open - 1);
    MenuBlock block;
    block.from = text.left(open);
    block.menuMode = body.contains(QLatin1String("\r\n"));
    QStringList pieces = body.split(QLatin1String("\r\n"));
    pieces.removeLast(); // text after the last line break is ignored
    for (const QString &piece : pieces) {
        if (piece.trimmed().size() > 2)
            block.lines << piece.trimmed();
    }
    return block;
}

std::optional<MenuLine> parseMenuLine(const QString &line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 1 || line.left(comma).trimmed().isEmpty())
        return std::nullopt;
    MenuLine menu;
    menu.caption = line.left(comma).trimmed();
    const QString rest = line.mid(comma + 1).trimmed();
    const qsizetype dot = rest.indexOf(u'.');
    if (dot >= 1) {
        menu.parent = rest.left(dot);
        menu.name = rest.mid(dot + 1);
    } else {
        menu.name = rest;
    }
    return menu;
}

} // namespace tools
