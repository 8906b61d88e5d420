// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleNumberFormat.h"

#include <QLocale>

namespace tavrix::ui {

NumberFormat localeNumberFormat()
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    return NumberFormat{decimal.isEmpty() ? std::string(".") : decimal.toStdString(),
                        locale.groupSeparator().toStdString()};
}

} // namespace tavrix::ui
