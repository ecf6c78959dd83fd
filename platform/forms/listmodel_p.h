#pragma once
// The items of a list or combo box: text and ItemData, with sorted insertion.

#include <QAbstractListModel>
#include <QList>
#include <functional>
#include <vector>

namespace forms {

class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A list box shows no text after a long run of blanks: VB lists were
    // narrow enough that such a tail stayed out of view.
    bool hidesTails = false;
    // Items show check boxes (a list box of style 1); a user's toggle calls back.
    bool checkable = false;
    std::function<void(int row)> checkToggled;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Inserts at index (-1 appends, or the sort position when sorted); returns the row.
    int insert(const QString &text, int index, bool sorted);
    // While quiet, insertions tell the views nothing row by row: they learn of
    // them all at once, as a reset, when the quiet ends.
    void beginQuiet();
    void endQuiet();
    void remove(int row);
    void clear();
    int count() const { return int(m_rows.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    const QString &text(int row) const { return item(row).text; }
    void setText(int row, const QString &text);
    long itemData(int row) const { return item(row).data; }
    void setItemData(int row, long value) { m_items[size_t(m_rows[row])].data = value; }
    bool checked(int row) const { return item(row).checked; }
    void setChecked(int row, bool value);

private:
    struct Item {
        QString text;
        long data = 0;
        // Its text counts when later items find their place: added non-blank to a
        // sorted list and never set blank since; other items count as blank.
        bool keyed = false;
        bool checked = false;
        QStringView sortText() const { return keyed ? QStringView(text) : QStringView(); }
    };
    const Item &item(int row) const { return m_items[size_t(m_rows[row])]; }
    // Rows hold slots of m_items: inserting moves 4-byte slots, not whole items.
    std::vector<Item> m_items;
    std::vector<int> m_freeSlots;
    QList<int> m_rows;
    bool m_quiet = false;
};

} // namespace forms
