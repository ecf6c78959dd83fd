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

} // namespace workshop
