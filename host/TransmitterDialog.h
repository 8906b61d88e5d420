// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationSettings.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tavrix {

/// The Transmitter dialog: how the transmitter is keyed, the rig and its ports, the lead and
/// tail around an announcement, and a test that keys it for one second. It stores nothing: the
/// caller takes settings() after OK.
class TransmitterDialog : public QDialog
{
    Q_OBJECT

public:
    /// Keys the transmitter that `settings` describe for a second, away from the window's
    /// thread; `done` gets nothing when it keyed and unkeyed, else what to show instead, from any
    /// thread. Returns what cuts the test short.
    using KeyingTest = std::function<std::function<void()>(
        const TransmitterSettings& settings, std::function<void(std::optional<std::string>)> done)>;

    /// Without `keyingTest`, a test keys through a transmitter of its own, on a worker thread.
    explicit TransmitterDialog(const TransmitterSettings& settings, QWidget* parent = nullptr,
                               KeyingTest keyingTest = {});
    /// A test still running unkeys at once and reports to nobody.
    ~TransmitterDialog() override;

    /// The choices as they stand; fields that do not apply to the method keep what they hold.
    TransmitterSettings settings() const;

    QComboBox* methodCombo = nullptr;
    QLineEdit* rigFilterEdit = nullptr;
    QListWidget* rigList = nullptr;
    QLineEdit* rigPortEdit = nullptr;
    QComboBox* baudCombo = nullptr;
    QLineEdit* pttPortEdit = nullptr;
    QSpinBox* leadSpin = nullptr;
    QSpinBox* tailSpin = nullptr;
    QPushButton* testButton = nullptr;
    QLabel* testResultLabel = nullptr;
    /// Why hamlib cannot be used, when it cannot; hidden otherwise.
    QLabel* hamlibLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    /// A test ended; `result` is what the result label now shows.
    void testFinished(const QString& result);

private:
    struct TestRun;

    void fillRigs(int storedModel);
    void showMatchingRigs(const QString& filter);
    int chosenModel() const;
    void enableWhatApplies();
    void startTest();
    void showTestResult(const QString& result);

    TransmitterSettings m_shown;
    KeyingTest m_keyingTest;
    std::shared_ptr<TestRun> m_testRun;
};

} // namespace tavrix
