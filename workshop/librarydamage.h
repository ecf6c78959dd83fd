#pragma once
// What a full load of the library could not place: index entries whose key
// has no key line in the code part (the file cut short, a body deleted by
// hand), script or menu bodies whose blocks are not all closed (a "}"
// missing), keys with more than one item (only the first is reached) and
// items no index entry lists, and items that hold binary data (bytes another
// program wrote into them). The workshop names them once when it opens the
// library.
#include <QString>
#include <QStringList>

namespace workshop {

struct LibraryDamage {
    QStringList withoutBody;  // "caption {KEY}" of each index entry
    QStringList cutShort;     // "caption {KEY}", or the key line alone
    QStringList twice;        // "caption {KEY} (n items)" of each key with more than one item
    QStringList withoutEntry; // "{KEY}" of each item no index entry lists
    QStringList binaryItems;  // "caption {KEY} (n control characters)" of each item of binary data
    qsizetype controlChars = 0; // control characters of a file that is binary data (0: it is text)
    qsizetype fileChars = 0;    // and all its characters
    bool noIndex = false;     // the file holds text but no index line
    bool isEmpty() const
    {
        return withoutBody.isEmpty() && cutShort.isEmpty() && twice.isEmpty() && withoutEntry.isEmpty()
               && binaryItems.isEmpty() && controlChars == 0 && !noIndex;
    }
};

// Whether a whole file's text (as the full load read it; `indexed`: it gave
// index lines) is no library at all: binary data (control characters other
// than tab, line ends, form feed and end-of-file make up a twentieth of it or
// more), or text without an index line (nothing of it reaches the tree). A
// text shorter than 4 characters, or of blanks and line ends alone, is an
// empty library.
void notLibraryDamage(LibraryDamage &damage, const QString &fileText, bool indexed);

// Over the index lines as read and the normalised code part. An item is binary
// data by the rule a whole file is (its lines up to the next key line). An item without
// an index entry is no damage when it is the common block or one of
// `listedElsewhere` ("{KEY}", upper case: keys the favourite and pop-up lists
// start).
LibraryDamage damageOf(const QString &indexText, const QString &codeText, const QStringList &listedElsewhere = {});

// The message naming them, or "" when there is nothing to say.
QString damageMessage(const LibraryDamage &damage, const QString &path);

} // namespace workshop
