// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTables.h"

namespace tavrix::tables {

std::vector<Cell> fillOrder(int columns, int rows)
{
    std::vector<Cell> order;
    if (columns <= 0 || rows <= 0)
        return order;
    order.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int column = 0; column < columns; ++column)
        order.push_back({column, 0});
    for (int row = 1; row < rows; ++row)
        order.push_back({0, row});
    for (int row = 1; row < rows; ++row)
        for (int column = 1; column < columns; ++column)
            order.push_back({column, row});
    return order;
}

} // namespace tavrix::tables
