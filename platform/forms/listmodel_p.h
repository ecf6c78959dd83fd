#pragma once
// The items of a list or combo box: text, sort key and ItemData, with sorted insertion.

#include <QAbstractListModel>
#include <vector>

namespace forms {

class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Inserts at index (-1 appends, or the sort position when sorted); returns the row.
    int insert(const QString &text, int index, bool sorted);
    void remove(int row);
    void clear();
    int count() const { return int(m_items.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    const QString &text(int row) const { return m_items[size_t(row)].text; }
    void setText(int row, const QString &text);
    long itemData(int row) const { return m_items[size_t(row)].data; }
    void setItemData(int row, long value) { m_items[size_t(row)].data = value; }

private:
    struct Item {
        QString text;
        QString key; // sort key, empty until the list sorts
        long data = 0;
    };
    std::vector<Item> m_items;
};

} // namespace forms
