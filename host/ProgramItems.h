// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

class QMenu;
class QWidget;

namespace tavrix {

/// Adds the suite's program items to `menu`, in their order. Each starts its program from
/// `executableDirectory`; a program that is missing or cannot start is reported in the error
/// box over `owner`. Items are named after their program with `nameSuffix` ("swrItem").
void addProgramItems(QMenu* menu, QWidget* owner, const std::string& executableDirectory,
                     const QString& nameSuffix);

} // namespace tavrix
