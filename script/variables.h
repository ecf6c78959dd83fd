#pragma once
// The variable store: the text index sVarIndex ("<(_NAME=" Chr(2) slot, or an
// inline constant "<(_NAME=value") and the value slots vValues (1-based).
// The index text keeps its given format; behind it stand the entries as read
// when they were added and a hash from name to entries, so that look-ups do
// not search the text, and each value's text (CStr) until the value changes.

#include "numbers.h"

#include <runtime/variant.h>

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace script {

struct VarEntry {
    qsizetype offset = 0; // of "<(_"
    bool declared = false; // holds a slot (else an inline constant)
    int slot = 0;         // declared: the slot number
    QString inlineValue;  // constant: its text
};

// A look-up kept with its reader: valid while the store's version and the
// call depth are the ones it was made with.
struct VarLookup {
    quint64 version = 0; // 0: none made
    int depth = -1;
    std::optional<VarEntry> entry;
};

class VariableStore {
public:
    VariableStore() = default;
    VariableStore(const VariableStore &) = default;
    VariableStore(VariableStore &&) = default;
    // A store given a new content never takes a version it had before.
    VariableStore &operator=(const VariableStore &other);
    VariableStore &operator=(VariableStore &&other) noexcept;
    ~VariableStore() = default;

    // Changes whenever an entry is added or cut off (not when a value changes).
    quint64 version() const { return m_version; }

    const QString &indexText() const { return m_index; }
    int slotCount() const { return m_count; }

    // First entry of the name (declared or constant).
    std::optional<VarEntry> find(const QString &name) const;
    // First declared entry of the name ("<(_NAME=" Chr(2)).
    std::optional<VarEntry> findDeclared(const QString &name) const;

    // Appends a declared entry with a new slot holding Integer 0; returns the slot.
    int declare(const QString &name, const vb::Variant &initial);
    // Appends "<(_NAME=value".
    void addConstant(const QString &name, const QString &value);

    vb::Variant value(int slot) const;
    // CStr of the slot's value, kept until the slot changes.
    QString text(int slot) const;
    // text(slot) as kept (valid until the slot changes or a slot is added);
    // nothing for a value whose text is not kept (an object's).
    const QString *keptText(int slot) const
    {
        if (has(slot) && m_kept[size_t(slot)].known)
            return &m_kept[size_t(slot)].text;
        return keepText(slot);
    }
    // What text(slot) reads as, when it has been read since the slot changed.
    KnownNumber knownNumber(int slot) const
    {
        return has(slot) && m_kept[size_t(slot)].known ? m_kept[size_t(slot)].number : KnownNumber();
    }
    // Keeps the number read from `text` while the slot still holds that text.
    void rememberNumber(int slot, const QString &text, KnownNumber number) const;
    // `number`: what the value's text reads as, when the caller knows it.
    void setValue(int slot, const vb::Variant &value, KnownNumber number = {});
    // The slot's text followed by `tail`, as a String, appended in place when
    // nothing else shares the text (so that a text built up piece by piece
    // costs what its pieces cost). Gives the new text (shared).
    QString appendText(int slot, QStringView tail);

    // Return from a call: index cut back, slot count restored (values above stay).
    void truncate(qsizetype indexLength, int slotCount);
    void clear();

private:
    struct Stored {
        QString name;
        VarEntry entry; // as read from the index text
    };
    VarEntry entryAt(qsizetype offset, qsizetype nameLength, qsizetype end) const;
    const QString *keepText(int slot) const;
    void appendEntry(const QString &name, const QString &rest);

    QString m_index;
    struct Kept {
        QString text;       // CStr of the value once asked for
        bool known = false; // text holds it
        KnownNumber number; // what text reads as
    };
    bool has(int slot) const { return slot > 0 && size_t(slot) < m_values.size(); }

    std::vector<vb::Variant> m_values{vb::Variant()}; // slot 0 unused
    mutable std::vector<Kept> m_kept{Kept()};
    int m_count = 0;
    QHash<QString, QList<qsizetype>> m_byName; // name -> indexes in m_entries, ascending
    QList<Stored> m_entries;                   // every entry, in index order
    quint64 m_version = 1;
};

} // namespace script
