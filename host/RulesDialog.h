// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IdRules.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QPushButton;

namespace tavrix {

/// Settings > Rules...: whose rules for identifying the station the host follows, each choice
/// with a line saying what it means. It stores nothing: the caller takes choice() after OK.
class RulesDialog : public QDialog
{
    Q_OBJECT

public:
    /// `chosen`: the stored choice, checked as the dialog opens; nothing checks none, and OK
    /// waits for one.
    explicit RulesDialog(std::optional<Administration> chosen, QWidget* parent = nullptr);

    std::optional<Administration> choice() const;
    /// What Custom means, as the dialog says it.
    static QString customMeaning();

    QButtonGroup* choices = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace tavrix
