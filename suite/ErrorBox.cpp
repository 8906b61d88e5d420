// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "Dialogs.h"
#include "QtText.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <cstdio>

namespace tavrix::ui {

namespace {
std::atomic<bool> g_toStandardError{false};
}

void showErrorBox(QWidget* parent, std::string_view message)
{
    const std::string text = errorBoxText(message);
    if (g_toStandardError) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), text.c_str());
        return;
    }
    dialogs().errorBox(parent, applicationTitle(), toQString(text));
}

void reportErrorsOnStandardError()
{
    g_toStandardError = true;
}

} // namespace tavrix::ui
