// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "Dialogs.h"
#include "core/Error.h"
#include "suite/QtText.h"

#include <QString>

namespace tavrix::ui {

void showErrorBox(QWidget* parent, std::string_view message)
{
    const std::string text = errorBoxText(message);
    dialogs().errorBox(parent, applicationTitle(), ui::toQString(text));
}

} // namespace tavrix::ui
