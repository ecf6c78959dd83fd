#pragma once
// The texts the copy and paste dialogs share: control entries and choices, property
// lines, the exclusion string of unchecked lines, the copy record and the MENU{ block.
//
//   control entry   "CommandButton  cmdOK"  (class, two blanks, name; "(i)" for an array element)
//   choice          a control entry, "Events of cmdOK", or the header entry
//   property line   "Caption = OK"
//   exclusion key   choice from after its first blank, ".", item, "="   (" cmdOK.Caption=")
//   copy record     "+Form1{CommandButton  cmdOK,Events of cmdOK,}[ cmdOK.Caption=0,]"
#include <QString>
#include <QStringList>
#include <optional>

namespace tools {

// Item 0 of the copy dialog's control list: the choice that lists orphan handlers.
inline QString headerEntry() { return QStringLiteral("   Unusable Event Handlers"); }
inline bool isHeaderEntry(const QString &text) { return text.contains(QLatin1String("   ")); }

// A control named with its index when it is an element of a control array.
struct ControlRef {
    QString name;
    int index = -1;
};

QString controlEntry(const QString &className, const ControlRef &control);
// The class of an entry: the text before its first blank ("" when that blank is missing
// or first).
QString entryClass(const QString &entry);
// The name part of an entry: the text from two characters after its first blank, trimmed;
// "" when the blank is missing or first.
QString entryName(const QString &entry);
// "cmdAction(2)" gives {cmdAction, 2}; "cmdOK" gives {cmdOK, -1}.
ControlRef parseControlRef(const QString &nameText);

QString eventsChoice(const QString &controlName);
bool isEventsChoice(const QString &choice);
// The control named by an "Events of" choice.
QString eventsChoiceControl(const QString &choice);

// Property lines: "Name = value".
QString propertyLine(const QString &name, const QString &value);
struct PropertyAssignment {
    QString name;
    QString value;
};
// Split at the first "=", which must stand at position 3 or later.
std::optional<PropertyAssignment> splitPropertyLine(const QString &line);
// Whether a property is offered for copying: not "Name", not one of the fixed names
// (a case-sensitive substring test of the list, so "Tab" and "Help" are left out too),
// and only with a value.
bool isCopiedProperty(const QString &name, const QString &value);

// The lines of the property view are properties under a control choice and event
// procedures under an "Events of" choice; their exclusion items differ.
enum class LineKind { Property, Handler };
// The item of a line: the procedure line up to and including its first "(" (the whole line
// without one), or the property name before " ="; "" when a property line has no " =" at
// position 2 or later.
QString exclusionItem(const QString &line, LineKind kind);
// "" when the choice has no blank at position 2 or later.
QString exclusionKey(const QString &choice, const QString &item);
// The key prefix of a control choice's properties: " cmdOK." for "CommandButton  cmdOK".
QString propertyKeyPrefix(const QString &choice);

// The exclusion string: one "key0," per unchecked line.
class Exclusions {
public:
    Exclusions() = default;
    explicit Exclusions(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }
    void uncheck(const QString &key);
    void check(const QString &key);
    // A check mark of the view changed: the line's key under the choice is removed
    // (checked) or added (unchecked). Nothing for a choice without a key.
    void markLine(const QString &choice, const QString &line, bool checked);
    bool propertyExcluded(const QString &keyPrefix, const QString &propertyName) const;
    bool handlerExcluded(const QString &line) const;
    void clear() { m_text.clear(); }

private:
    QString m_text;
};

// "+" component "{" choices (header entry left out), each with "," "}" and "[...]" when the
// exclusion string is longer than one character. "" when there are no choices.
QString buildCopyRecord(const QString &component, const QStringList &choices, const QString &exclusions);

struct CopyRecord {
    QString component;
    QStringList choices;
    QString exclusions; // the text after the "}", brackets included
};
// nullopt for a text that is no copy record by the reader's rules.
std::optional<CopyRecord> parseCopyRecord(const QString &text);

bool isMenuBlock(const QString &text);
struct MenuBlock {
    QString from;       // the text before the "{"
    QStringList lines;  // trimmed, longer than two characters
    bool menuMode = false; // the body holds a line break
};
// nullopt when the "}" is missing or directly follows the "{".
std::optional<MenuBlock> parseMenuBlock(const QString &text);
struct MenuLine {
    QString caption;
    QString parent; // "" for a top-level menu
    QString name;
};
// nullopt when the caption is empty or the line has no ",".
std::optional<MenuLine> parseMenuLine(const QString &line);

} // namespace tools
