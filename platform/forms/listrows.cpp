#include <forms/controls.h>
#include <forms/listrows.h>

#include <algorithm>
#include <numeric>

namespace forms {

int ListRows::compare(int a, int b) const
{
    return compareListKeys(text(a), text(b));
}

bool ListRows::startsWith(int row, QStringView prefix) const
{
    return text(row).startsWith(prefix);
}

std::vector<int> ListRows::listOrder() const
{
    std::vector<int> order(size_t(std::max(0, count())));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return compare(a, b) < 0; });
    return order;
}

} // namespace forms
