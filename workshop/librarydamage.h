#pragma once
// What a full load of the library could not place: index entries whose key
// has no key line in the code part (the file cut short, a body deleted by
// hand), script or menu bodies whose blocks are not all closed (a "}"
// missing), keys with more than one item (only the first is reached) and
// items no index entry lists. The workshop names them once when it opens the
// library.
#include <QString>
#include <QStringList>

namespace workshop {

struct LibraryDamage {
    QStringList withoutBody;  // "caption {KEY}" of each index entry
    QStringList cutShort;     // "caption {KEY}", or the key line alone
    QStringList twice;        // "caption {KEY} (n items)" of each key with more than one item
    QStringList withoutEntry; // "{KEY}" of each item no index entry lists
    bool isEmpty() const
    {
        return withoutBody.isEmpty() && cutShort.isEmpty() && twice.isEmpty() && withoutEntry.isEmpty();
    }
};

// Over the index lines as read and the normalised code part. An item without
// an index entry is no damage when it is the common block or one of
// `listedElsewhere` ("{KEY}", upper case: keys the favourite and pop-up lists
// start).
LibraryDamage damageOf(const QString &indexText, const QString &codeText, const QStringList &listedElsewhere = {});

// The message naming them, or "" when there is nothing to say.
QString damageMessage(const LibraryDamage &damage, const QString &path);

} // namespace workshop
