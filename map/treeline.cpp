#include "treeline.h"

#include <forms/controls.h>

#include <algorithm>

namespace map {

void sortWorkList(WorkList &list)
{
    std::vector<std::pair<QString, WorkItem>> keyed;
    keyed.reserve(list.size());
    for (WorkItem &item : list)
        keyed.emplace_back(forms::listSortKey(item.text), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

} // namespace map
