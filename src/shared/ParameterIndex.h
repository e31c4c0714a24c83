#pragma once

#include <cstddef>
#include <string_view>

namespace korvale
{
// The row of a parameter table (rows with an `id`) whose id is id, worked out at compile time
// where the table is constexpr; the table's size when no row has it, which a static_assert
// next to the use catches.
template <typename Table>
constexpr std::size_t indexOfParameter(const Table& table, std::string_view id)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::string_view(table[i].id) == id)
            return i;
    return table.size();
}
} // namespace korvale
