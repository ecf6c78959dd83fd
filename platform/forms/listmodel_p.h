#pragma once
// The items of a list or combo box: text and ItemData, with sorted insertion.
// A row is an item of the list's own or a row of a shared block (ListRows),
// which becomes an item of the list's own when it is changed.

#include <forms/listrows.h>

#include <QAbstractListModel>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A list box shows no text after a long run of blanks: VB lists were
    // narrow enough that such a tail stayed out of view. Its items show on one
    // row each: a line break in an item (a multi-line Text) shows as a mark.
    bool hidesTails = false;
    static QString oneRow(const QString &text);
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
    // Every row of a block (see ListBox::AddRows); count rows of another model from first on.
    void insertRows(std::shared_ptr<const ListRows> rows, bool sorted);
    void insertFrom(const ListModel &source, int first, int count, bool sorted);
    void remove(int row);
    void removeRows(int first, int count);
    void clear();
    int count() const { return int(m_rows.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    QString text(int row) const;
    bool startsWith(int row, QStringView prefix) const;
    void setText(int row, const QString &text);
    long itemData(int row) const;
    void setItemData(int row, long value) { ownItem(row).data = value; }
    bool checked(int row) const;
    void setChecked(int row, bool value);
    const ListRows *sharedRows(int row, int *index) const;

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
    // A block that rows of this list show, with the number of those rows.
    struct Shared {
        std::shared_ptr<const ListRows> rows;
        qsizetype shown = 0;
    };
    // A row: the slot of an item of the list's own (m_items), or a block's row:
    // SharedBit, KeyedBit (as Item::keyed), the block's number in m_blocks
    // above the low 32 bits, the row within the block in them.
    using Row = quint64;
    static constexpr Row SharedBit = Row(1) << 63;
    static constexpr Row KeyedBit = Row(1) << 62;
    static bool isShared(Row r) { return r & SharedBit; }
    static int blockOf(Row r) { return int((r & ~(SharedBit | KeyedBit)) >> 32); }
    static int indexOf(Row r) { return int(quint32(r)); }

    const Item &item(Row r) const { return m_items[size_t(r)]; }
    const ListRows &block(Row r) const { return *m_blocks[size_t(blockOf(r))].rows; }
    QString textOf(Row r) const;
    QString sortTextOf(Row r) const;
    // The order of two rows as the list sorts them (<0, 0, >0).
    int compareRows(Row a, Row b) const;
    Item &ownItem(int row);
    Row addItem(Item item);
    int blockNumber(const std::shared_ptr<const ListRows> &rows);
    Row sharedRow(int number, int index, bool keyed);
    void release(Row r);
    int sortedPosition(QStringView key) const;
    int sortedPosition(Row r) const;
    void insertAt(int row, Row r);
    void insertAll(std::vector<Row> rows, bool sorted);

    // Rows hold slots of m_items: inserting moves 8-byte rows, not whole items.
    std::vector<Item> m_items;
    std::vector<int> m_freeSlots;
    std::vector<Shared> m_blocks;
    QList<Row> m_rows;
    bool m_quiet = false;
};

} // namespace forms
