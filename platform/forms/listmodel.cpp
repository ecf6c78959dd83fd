#include "listmodel_p.h"

#include <forms/controls.h>

#include <algorithm>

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

} // namespace

QString listSortKey(const QString &text)
{
    QString key;
    key.reserve(text.size() * 2);
    for (QChar c : text) {
        const ushort cls = sortClass(c);
        key += QChar(cls);
        key += cls == 4 ? c.toLower() : c;
    }
    return key;
}

int compareListKeys(const QString &a, const QString &b)
{
    return listSortKey(a).compare(listSortKey(b));
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_items[size_t(index.row())].text;
    return {};
}

int ListModel::insert(const QString &text, int index, bool sorted)
{
    Item item{text, sorted ? listSortKey(text) : QString(), 0};
    int row = index;
    if (index < 0 && sorted) {
        // After every equal key: equal texts keep their order of arrival.
        auto pos = std::upper_bound(m_items.begin(), m_items.end(), item.key,
                                    [](const QString &key, const Item &it) { return key < it.key; });
        row = int(pos - m_items.begin());
    } else if (index < 0 || index > count()) {
        row = count();
    }
    beginInsertRows({}, row, row);
    m_items.insert(m_items.begin() + row, std::move(item));
    endInsertRows();
    return row;
}

void ListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

void ListModel::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void ListModel::setText(int row, const QString &text)
{
    // In place: a sorted list is not re-sorted, as VB's List(i) = ... does.
    Item &item = m_items[size_t(row)];
    item.text = text;
    if (!item.key.isEmpty())
        item.key = listSortKey(text);
    emit dataChanged(index(row), index(row));
}

} // namespace forms
