#include "listmodel_p.h"

#include <forms/controls.h>

#include <algorithm>
#include <cstring>

namespace forms {

namespace {

// Sort classes: blank, punctuation (by code), digits, letters (case-insensitive).
ushort sortClass(QChar c)
{
    if (c.unicode() <= 0x20 || c.isSpace())
        return 1;
    if (c.isDigit())
        return 3;
    if (c.isLetter())
        return 4;
    return 2;
}

// The collation weight of one UTF-16 unit: its sort class above the unit,
// letters folded to lower case. Equal units always weigh the same.
quint32 sortWeight(char16_t u)
{
    if (u < 0x80) { // the common case without the Unicode tables
        if (u <= 0x20)
            return 1u << 16 | u;
        if (u >= '0' && u <= '9')
            return 3u << 16 | u;
        if (u >= 'a' && u <= 'z')
            return 4u << 16 | u;
        if (u >= 'A' && u <= 'Z')
            return 4u << 16 | char16_t(u + 32);
        return 2u << 16 | u;
    }
    const QChar c(u);
    const ushort cls = sortClass(c);
    return quint32(cls) << 16 | (cls == 4 ? c.toLower().unicode() : u);
}

} // namespace

QString listSortKey(const QString &text)
{
    QString key(text.size() * 2, Qt::Uninitialized);
    QChar *out = key.data();
    for (QChar c : text) {
        const quint32 weight = sortWeight(c.unicode());
        *out++ = QChar(char16_t(weight >> 16));
        *out++ = QChar(char16_t(weight));
    }
    return key;
}

// The order of listSortKey(a) against listSortKey(b), without building the keys:
// units are weighed only where the texts differ.
int compareListKeys(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    qsizetype i = 0;
    // Equal units weigh the same: the common start is skipped four units at a time.
    for (; i + 4 <= common; i += 4) {
        quint64 wordA, wordB;
        std::memcpy(&wordA, pa + i, sizeof wordA);
        std::memcpy(&wordB, pb + i, sizeof wordB);
        if (wordA != wordB)
            break;
    }
    for (; i < common; ++i) {
        if (pa[i] == pb[i])
            continue;
        const quint32 wa = sortWeight(pa[i]);
        const quint32 wb = sortWeight(pb[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row()))
        return {};
    if (role == Qt::DisplayRole && hidesTails) {
        static const QString tailStart(100, u' ');
        const QString &text = item(index.row()).text;
        const qsizetype tail = text.indexOf(tailStart);
        return tail < 0 ? text : text.left(tail);
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item(index.row()).text;
    if (role == Qt::CheckStateRole && checkable)
        return item(index.row()).checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkable || !index.isValid() || !valid(index.row()))
        return false;
    const bool on = value.toInt() == Qt::Checked;
    if (on == checked(index.row()))
        return true;
    setChecked(index.row(), on);
    if (checkToggled)
        checkToggled(index.row());
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (checkable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ListModel::setChecked(int row, bool value)
{
    m_items[size_t(m_rows[row])].checked = value;
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

int ListModel::insert(const QString &text, int index, bool sorted)
{
    Item added{text, 0, sorted && !text.isEmpty(), false};
    int row = index;
    if (index < 0 && sorted) {
        // After every equal key: equal texts keep their order of arrival.
        auto pos = std::upper_bound(m_rows.begin(), m_rows.end(), QStringView(text),
                                    [this](QStringView key, int slot) {
                                        return compareListKeys(key, m_items[size_t(slot)].sortText()) < 0;
                                    });
        row = int(pos - m_rows.begin());
    } else if (index < 0 || index > count()) {
        row = count();
    }
    int slot;
    if (m_freeSlots.empty()) {
        slot = int(m_items.size());
        m_items.push_back(std::move(added));
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_items[size_t(slot)] = std::move(added);
    }
    if (m_quiet) {
        m_rows.insert(row, slot);
        return row;
    }
    beginInsertRows({}, row, row);
    m_rows.insert(row, slot);
    endInsertRows();
    return row;
}

void ListModel::beginQuiet()
{
    if (m_quiet)
        return;
    beginResetModel();
    m_quiet = true;
}

void ListModel::endQuiet()
{
    if (!m_quiet)
        return;
    m_quiet = false;
    endResetModel();
}

void ListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    const int slot = m_rows.takeAt(row);
    m_items[size_t(slot)] = Item();
    m_freeSlots.push_back(slot);
    endRemoveRows();
}

void ListModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_freeSlots.clear();
    m_rows.clear();
    endResetModel();
}

void ListModel::setText(int row, const QString &text)
{
    // In place: a sorted list is not re-sorted, as VB's List(i) = ... does.
    // The check mark and ItemData stay with the item.
    Item &changed = m_items[size_t(m_rows[row])];
    changed.text = text;
    changed.keyed = changed.keyed && !text.isEmpty();
    emit dataChanged(index(row), index(row));
}

} // namespace forms
