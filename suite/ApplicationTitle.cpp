// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"

#include "core/DefaultTitle.h"

#include <QCoreApplication>

namespace tavrix::ui {

namespace {
QString& storedTitle()
{
    static QString title;
    return title;
}
} // namespace

void setApplicationTitle(const QString& title)
{
    storedTitle() = title;
}

QString applicationTitle()
{
    if (!storedTitle().isEmpty())
        return storedTitle();
    return QString::fromStdString(
        defaultApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
}

} // namespace tavrix::ui
