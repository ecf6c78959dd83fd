#include "listmodel_p.h"

#include <forms/controls.h>

#include <algorithm>
#include <cstring>
#include <numeric>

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

quint32 listSortWeight(char16_t unit)
{
    return sortWeight(unit);
}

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

// A list box shows each item on one row, as VB's do: a line break shows as a mark.
QString ListModel::oneRow(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += u'\u00B6';
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row()))
        return {};
    if (role == Qt::DisplayRole && hidesTails) {
        static const QString tailStart(100, u' ');
        const QString text = this->text(index.row());
        const qsizetype tail = text.indexOf(tailStart);
        return oneRow(tail < 0 ? text : text.left(tail));
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row());
    if (role == Qt::CheckStateRole && checkable)
        return checked(index.row()) ? Qt::Checked : Qt::Unchecked;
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

QString ListModel::textOf(Row r) const
{
    return isShared(r) ? block(r).text(indexOf(r)) : item(r).text;
}

QString ListModel::sortTextOf(Row r) const
{
    if (isShared(r))
        return r & KeyedBit ? block(r).text(indexOf(r)) : QString();
    return item(r).keyed ? item(r).text : QString();
}

int ListModel::compareRows(Row a, Row b) const
{
    const Row keyedBlock = SharedBit | KeyedBit;
    if ((a & keyedBlock) == keyedBlock && (b & keyedBlock) == keyedBlock && blockOf(a) == blockOf(b))
        return block(a).compare(indexOf(a), indexOf(b));
    return compareListKeys(sortTextOf(a), sortTextOf(b));
}

QString ListModel::text(int row) const
{
    return textOf(m_rows[row]);
}

bool ListModel::startsWith(int row, QStringView prefix) const
{
    const Row r = m_rows[row];
    return isShared(r) ? block(r).startsWith(indexOf(r), prefix) : item(r).text.startsWith(prefix);
}

long ListModel::itemData(int row) const
{
    const Row r = m_rows[row];
    return isShared(r) ? block(r).itemData(indexOf(r)) : item(r).data;
}

bool ListModel::checked(int row) const
{
    const Row r = m_rows[row];
    return !isShared(r) && item(r).checked;
}

void ListModel::setChecked(int row, bool value)
{
    ownItem(row).checked = value;
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

const ListRows *ListModel::sharedRows(int row, int *index) const
{
    const Row r = m_rows[row];
    if (!isShared(r))
        return nullptr;
    if (index)
        *index = indexOf(r);
    return &block(r);
}

// A shared row becomes an item of the list's own, with the text, ItemData and
// place in the sort order it had.
ListModel::Item &ListModel::ownItem(int row)
{
    const Row r = m_rows[row];
    if (!isShared(r))
        return m_items[size_t(r)];
    QString text = textOf(r);
    const bool keyed = (r & KeyedBit) && !text.isEmpty();
    Item own{std::move(text), block(r).itemData(indexOf(r)), keyed, false};
    release(r);
    const Row mine = addItem(std::move(own));
    m_rows[row] = mine;
    return m_items[size_t(mine)];
}

ListModel::Row ListModel::addItem(Item item)
{
    if (m_freeSlots.empty()) {
        m_items.push_back(std::move(item));
        return Row(m_items.size() - 1);
    }
    const int slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_items[size_t(slot)] = std::move(item);
    return Row(slot);
}

int ListModel::blockNumber(const std::shared_ptr<const ListRows> &rows)
{
    size_t unused = m_blocks.size();
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].rows == rows)
            return int(i);
        if (!m_blocks[i].rows && unused == m_blocks.size())
            unused = i;
    }
    if (unused == m_blocks.size())
        m_blocks.emplace_back();
    m_blocks[unused].rows = rows;
    m_blocks[unused].shown = 0;
    return int(unused);
}

ListModel::Row ListModel::sharedRow(int number, int index, bool keyed)
{
    ++m_blocks[size_t(number)].shown;
    return SharedBit | (keyed ? KeyedBit : 0) | Row(quint32(number)) << 32 | quint32(index);
}

void ListModel::release(Row r)
{
    if (isShared(r)) {
        Shared &shared = m_blocks[size_t(blockOf(r))];
        if (--shared.shown == 0)
            shared.rows.reset();
        return;
    }
    m_items[size_t(r)] = Item();
    m_freeSlots.push_back(int(r));
}

// After every equal key: equal texts keep their order of arrival.
int ListModel::sortedPosition(QStringView key) const
{
    auto pos = std::upper_bound(m_rows.begin(), m_rows.end(), key, [this](QStringView k, Row r) {
        return compareListKeys(k, isShared(r) ? QStringView(sortTextOf(r)) : item(r).sortText()) < 0;
    });
    return int(pos - m_rows.begin());
}

int ListModel::sortedPosition(Row r) const
{
    return sortedPosition(sortTextOf(r));
}

void ListModel::insertAt(int row, Row r)
{
    if (m_quiet) {
        m_rows.insert(row, r);
        return;
    }
    beginInsertRows({}, row, row);
    m_rows.insert(row, r);
    endInsertRows();
}

int ListModel::insert(const QString &text, int index, bool sorted)
{
    int row = index;
    if (index < 0 && sorted)
        row = sortedPosition(QStringView(text));
    else if (index < 0 || index > count())
        row = count();
    insertAt(row, addItem(Item{text, 0, sorted && !text.isEmpty(), false}));
    return row;
}

// Rows added at the end, or in a sorted list each at its place as AddItem puts
// it; an empty sorted list takes them in the order given, which is its order.
void ListModel::insertAll(std::vector<Row> added, bool sorted)
{
    if (added.empty())
        return;
    if (sorted && !m_rows.isEmpty()) {
        for (Row r : added)
            insertAt(sortedPosition(r), r);
        return;
    }
    const int first = count();
    if (!m_quiet)
        beginInsertRows({}, first, first + int(added.size()) - 1);
    m_rows.reserve(m_rows.size() + qsizetype(added.size()));
    for (Row r : added)
        m_rows.append(r);
    if (!m_quiet)
        endInsertRows();
}

void ListModel::insertRows(std::shared_ptr<const ListRows> rows, bool sorted)
{
    if (!rows || rows->count() <= 0)
        return;
    const int number = blockNumber(rows);
    std::vector<int> order;
    if (sorted && m_rows.isEmpty()) {
        order = rows->listOrder();
    } else {
        order.resize(size_t(rows->count()));
        std::iota(order.begin(), order.end(), 0);
    }
    std::vector<Row> added;
    added.reserve(order.size());
    for (int i : order)
        added.push_back(sharedRow(number, i, sorted));
    insertAll(std::move(added), sorted);
}

void ListModel::insertFrom(const ListModel &source, int first, int count, bool sorted)
{
    std::vector<Row> added;
    added.reserve(size_t(std::max(0, count)));
    std::vector<int> numbers(source.m_blocks.size(), -1); // source's block number -> ours
    for (int i = first; i < first + count; ++i) {
        const Row r = source.m_rows[i];
        if (!isShared(r)) {
            const Item &it = source.item(r);
            added.push_back(addItem(Item{it.text, it.data, sorted && !it.text.isEmpty(), false}));
            continue;
        }
        int &number = numbers[size_t(blockOf(r))];
        if (number < 0)
            number = blockNumber(source.m_blocks[size_t(blockOf(r))].rows);
        added.push_back(sharedRow(number, indexOf(r), sorted));
    }
    if (sorted && m_rows.isEmpty()) {
        const auto before = [this](Row a, Row b) { return compareRows(a, b) < 0; };
        if (!std::is_sorted(added.begin(), added.end(), before))
            std::stable_sort(added.begin(), added.end(), before);
    }
    insertAll(std::move(added), sorted);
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
    removeRows(row, 1);
}

void ListModel::removeRows(int first, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, first, first + count - 1);
    for (int i = first; i < first + count; ++i)
        release(m_rows[i]);
    m_rows.remove(first, count);
    endRemoveRows();
}

void ListModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_freeSlots.clear();
    m_blocks.clear();
    m_rows.clear();
    endResetModel();
}

void ListModel::setText(int row, const QString &text)
{
    // In place: a sorted list is not re-sorted, as VB's List(i) = ... does.
    // The check mark and ItemData stay with the item.
    Item &changed = ownItem(row);
    changed.text = text;
    changed.keyed = changed.keyed && !text.isEmpty();
    emit dataChanged(index(row), index(row));
}

} // namespace forms
