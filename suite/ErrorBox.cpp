// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "Dialogs.h"
#include "QtText.h"
#include "core/Error.h"

#include <QString>

namespace tavrix::ui {

void showErrorBox(QWidget* parent, std::string_view message)
{
    const std::string text = errorBoxText(message);
    dialogs().errorBox(parent, applicationTitle(), toQString(text));
}

} // namespace tavrix::ui
