// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/SoundDevices.h"
#include "core/StationSettings.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace tavrix {

/// The Sound Device dialog: the playback device and level the announcements use, with a Test
/// button that sounds a short tone on the choice shown. It stores nothing; the caller takes
/// output() after OK.
class SoundDeviceDialog : public QDialog
{
    Q_OBJECT

public:
    /// Plays a short tone on an output; nothing when it played, else one line naming the device
    /// and the fault.
    using Tester = std::function<std::optional<std::string>(const SoundOutput&)>;

    /// `stored` is selected when the dialog opens, even when `devices` lacks its device (it is
    /// then listed as not found, so that the operator's choice survives an unplugged card).
    SoundDeviceDialog(const SoundOutput& stored, const std::vector<SoundDevice>& devices, Tester tester,
                      QWidget* parent = nullptr);

    /// The device and level shown now.
    SoundOutput output() const;

    /// How a device reads in the list: "Description (name)", or the name alone.
    static QString itemText(const SoundDevice& device);
    /// How a stored device that ALSA no longer names reads in the list.
    static QString missingItemText(const std::string& name);

    QListWidget* deviceList = nullptr;
    QSlider* levelSlider = nullptr;
    QLabel* levelValue = nullptr;
    QPushButton* testButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void listDevices(const std::vector<SoundDevice>& devices, const std::string& storedDevice);
    void startTest();
    /// The end of a test, the only place that reports on one: a tester that plays elsewhere
    /// can call it later, on the window's thread.
    void finishTest(const std::optional<std::string>& fault);

    Tester m_tester;
    std::string m_storedDevice;
};

} // namespace tavrix
