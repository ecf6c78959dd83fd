#pragma once
// What a full load of the library could not place: index entries whose key
// has no key line in the code part (the file cut short, a body deleted by
// hand), and script or menu bodies whose blocks are not all closed (a "}"
// missing). The workshop names them once when it opens the library.
#include <QString>
#include <QStringList>

namespace workshop {

struct LibraryDamage {
    QStringList withoutBody; // "caption {KEY}" of each index entry
    QStringList cutShort;    // "caption {KEY}", or the key line alone
    bool isEmpty() const { return withoutBody.isEmpty() && cutShort.isEmpty(); }
};

// Over the index lines as read and the normalised code part.
LibraryDamage damageOf(const QString &indexText, const QString &codeText);

// The message naming them, or "" when there is nothing to say.
QString damageMessage(const LibraryDamage &damage, const QString &path);

} // namespace workshop
