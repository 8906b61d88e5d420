// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StringGrid.h"
#include "core/ReferenceTables.h"
#include "suite/QtText.h"

#include <QString>

#include <array>
#include <string_view>

namespace tavrix::quellor {

/// Writes a fixed table into a grid of its size: header row, header column, then the values.
template <std::size_t Columns, std::size_t Rows>
void fillGrid(StringGrid& grid, const std::array<std::array<std::string_view, Columns>, Rows>& table)
{
    for (const tables::Cell& cell : tables::fillOrder(static_cast<int>(Columns), static_cast<int>(Rows))) {
        const std::string_view text = table[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
        grid.setCell(cell.column, cell.row, ui::toQString(text));
    }
}

} // namespace tavrix::quellor
