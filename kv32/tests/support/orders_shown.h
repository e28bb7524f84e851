// An orders window as the user sees it: sorted by the column of a title, and the order
// numbers in the order its rows show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kv32/logic/lists/orders_list.h"

namespace kv32test {

// Sorts the document by its column titled `title`; false when no column has the title.
inline bool SortByTitle(kvcore::CTGXDoc& doc, const std::string& title, bool ascending)
{
    for (int view = 1; view <= doc.GetColumnNumber(); ++view)
        if (doc.GetColumnTitle(view) == title) {
            doc.SetSortColumn(view, ascending ? 1 : 0);
            return true;
        }
    return false;
}

inline std::vector<std::uint32_t> ShownOrderNumbers(const COrdersDoc& doc)
{
    std::vector<std::uint32_t> numbers;
    for (int row = 1; row <= doc.GetRowCount(); ++row)
        numbers.push_back(doc.GetRowRecord(doc.MapRowView2Doc(row))->nOrderNo);
    return numbers;
}

} // namespace kv32test
