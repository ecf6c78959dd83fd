#pragma once
// A block of list rows that list boxes show without texts of their own: the
// rows' texts are made when asked for (a search's hits, for instance). A block
// never changes once made; every list box that shows its rows, and every list
// they are copied into, shares it.
#include <QString>

#include <vector>

namespace forms {

class ListRows {
public:
    virtual ~ListRows() = default;
    virtual int count() const = 0;
    virtual QString text(int row) const = 0;
    virtual long itemData(int row) const = 0;
    // compareListKeys of the two rows' texts; a block may know a quicker way.
    virtual int compare(int a, int b) const;
    virtual bool startsWith(int row, QStringView prefix) const;
    // Every row in the sorted lists' order; equal rows keep the block's order.
    virtual std::vector<int> listOrder() const;
};

} // namespace forms
