// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrix {

/// The Beacon Time dialog: up to three digits of seconds for the user-defined interval.
class BeaconTimeDialog : public QDialog
{
    Q_OBJECT

public:
    /// `storedTime` gives the time the dialog proposes when it opens; `accept` takes the time
    /// the operator confirmed and may fail (the dialog then stays open).
    BeaconTimeDialog(std::function<int()> storedTime, std::function<void(int)> accept, QWidget* parent = nullptr);

    /// The text a stored time shows in the three-digit field: a time beyond the field's three
    /// digits shows as 999, one below zero as 0; nothing is stored before OK.
    static QString fieldText(int seconds);

    QLineEdit* secondsEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void proposeStoredTime();
    void confirm();

    std::function<int()> m_storedTime;
    std::function<void(int)> m_accept;
};

} // namespace tavrix
