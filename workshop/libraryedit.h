#pragma once
// The item commands' rewrites of the library file's lines (add, delete,
// rename an entry). Entries are found by their tree text, never by position,
// so a tree narrowed by a search still acts on the entry the user chose.
#include <QString>
#include <QStringList>
#include <optional>

namespace workshop {

// The library index lines are the leading lines beginning with "+".
int indexLineCount(const QStringList &lines);

// Position (0-based) of the index line whose tree entry has this text; -1 when
// none has it, -2 when several have it.
int indexLineOfTitle(const QStringList &lines, const QString &treeText);

// True when an index line, upper-cased, holds the key.
bool keyInIndex(const QStringList &lines, const QString &key);

struct NewItem {
    QString name;    // the key is "{" UCASE(TRIM(name)) "}"
    QString caption;
    QString file;
    bool executable = true;
    bool over = true; // before the entry, else after it
};
QString keyOfName(const QString &name);

// The new file text from the file's text: only the lines the command changes
// differ, new lines ending as the file's first line does; every other
// character stays as it was. Nothing when there is nothing to write (no line
// after the separator) or the entry has no key (delete, rename). `entry` is
// the index line the command acts on (-1: none, then an add writes no index
// line and only appends the body).
std::optional<QString> addItem(const QString &text, int entry, const NewItem &item);
std::optional<QString> deleteItem(const QString &text, int entry);
std::optional<QString> renameItem(const QString &text, int entry, const QString &caption);

// The caption of an index line (between its "+" run and its "{").
QString captionOfIndexLine(const QString &line);

// An item command as it applies to any text of the library file: the entry
// it acts on is the index line with that tree text.
struct ItemCommand {
    enum Kind { Add, Delete, Rename };
    Kind kind = Add;
    QString entry;   // the tree text of the entry
    NewItem item;    // Add
    QString caption; // Rename
};

// The lines of a file's text that the command changes: the entry's index
// line, and for Delete the lines of its item (its key line up to the next line
// beginning "{"). Nothing when the text holds the entry not once.
std::optional<QStringList> ownLines(const QString &text, const ItemCommand &command);
// The file's text with the command applied, as addItem, deleteItem and
// renameItem give it; nothing where they give nothing, or when the text holds
// the entry not once.
std::optional<QString> applied(const QString &text, const ItemCommand &command);

// The lines of the first item of a key ("{KEY}", upper case) in a file's text
// or code part: its key line up to the next line beginning "{". None when no
// item has the key.
QStringList itemLines(const QStringList &lines, const QString &key);
// The key a delete of the index line removes ("{KEY}", upper case); nothing
// for a line without one.
std::optional<QString> keyOfIndexLine(const QString &line);

// What a delete of an index entry leaves of its key in the file: the other
// entries of the key (their captions) and its items after the first.
struct LeftByDelete {
    QStringList entries;
    int items = 0;
    bool isEmpty() const { return entries.isEmpty() && items == 0; }
};
LeftByDelete leftByDelete(const QStringList &lines, int entry);

// The lines that one list holds more often than the other.
struct LinesChanged {
    QStringList added;   // in `now`
    QStringList removed; // in `was`
};
LinesChanged linesChanged(const QStringList &was, const QStringList &now);

} // namespace workshop
