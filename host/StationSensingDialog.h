// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationSettings.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace tavrix {

/// What a source tells while the dialog is open: its state (on, off, or nothing when it cannot
/// tell), the level of an audio input in dBFS (NaN for a line), and why it cannot tell.
struct SenseReading
{
    std::optional<bool> on;
    double levelDb;
    QString problem;
};

/// One source watched for the Station Sensing dialog; it stops when destroyed.
class SenseProbe
{
public:
    virtual ~SenseProbe() = default;
    /// The slider or hang moved: applied live.
    virtual void setThreshold(int thresholdDb, int hangMs) = 0;
};

/// Starts watching `sense` for the dialog; `report` must be called on the dialog's (GUI) thread —
/// the host's factory queues it; nothing for a source without a live probe (None, Rig).
using SenseProbeFactory = std::function<std::unique_ptr<SenseProbe>(
    const SenseSettings& sense, std::function<void(const SenseReading&)> report)>;

/// A horizontal bar from -90 to 0 dBFS: the live level of an audio input, filled from the left,
/// and a line across it at the threshold. Its tooltip and accessible name give both in words.
class SenseLevelMeter : public QWidget
{
    Q_OBJECT

public:
    explicit SenseLevelMeter(QWidget* parent = nullptr);

    /// NaN when no level is known: the bar is then empty.
    void setLevel(double levelDb);
    void setThreshold(int thresholdDb);
    double level() const { return m_levelDb; }
    int threshold() const { return m_thresholdDb; }

    /// "Level -35 dBFS, threshold -40 dBFS", or "Level not known, threshold -40 dBFS".
    QString describe() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describeAnew();
    /// Where `db` falls across the bar, from 0 (the left end, -90 dBFS) to 1.
    static double across(double db);

    double m_levelDb;
    int m_thresholdDb = SenseSettings::kDefaultThresholdDb;
};

/// The Station Sensing dialog: where the host learns that the operator transmits and that the
/// channel is busy, each from nothing, the rig, an audio input or a serial input line, with a
/// lamp, a level meter and any problem shown live while it is open. It opens no device itself:
/// the probes it is given do. It stores nothing: the caller takes settings() after OK.
class StationSensingDialog : public QDialog
{
    Q_OBJECT

public:
    /// A capture device's ALSA name and its description (empty when it has none).
    using CaptureDevices = std::vector<std::pair<std::string, std::string>>;

    /// Without a rig chosen, the rig cannot be picked as a source (a source that is already the
    /// rig is shown as it is). Without `probes`, nothing is watched and the lamps stay unknown.
    StationSensingDialog(const SensingSettings& settings, bool rigChosen, CaptureDevices captureDevices,
                         SenseProbeFactory probes = {}, QWidget* parent = nullptr);
    /// Destroys the probes still running.
    ~StationSensingDialog() override;

    /// The choices as they stand, those shown for the sources not chosen included.
    SensingSettings settings() const;

    /// The lamp's words for each sensed thing and state.
    static QString lampText(bool transmit, std::optional<bool> on);

public slots:
    /// Destroys every probe before the dialog closes; a dialog shown again watches afresh.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The controls of one thing sensed, and the probe watching it.
    struct Group
    {
        bool transmit = false;
        SenseSettings shown;
        QGroupBox* box = nullptr;
        QFormLayout* form = nullptr;
        QComboBox* sourceCombo = nullptr;
        QComboBox* deviceCombo = nullptr;
        QSlider* thresholdSlider = nullptr;
        QLabel* thresholdValue = nullptr;
        QHBoxLayout* thresholdRow = nullptr;
        QSpinBox* hangSpin = nullptr;
        SenseLevelMeter* meter = nullptr;
        QLabel* levelValue = nullptr;
        QHBoxLayout* meterRow = nullptr;
        QLineEdit* portEdit = nullptr;
        QComboBox* lineCombo = nullptr;
        QCheckBox* invertBox = nullptr;
        QLabel* rigNote = nullptr;
        QLabel* lamp = nullptr;
        QLabel* problemLabel = nullptr;
        /// Typing a device or port settles before a probe opens it.
        QTimer* settle = nullptr;
        std::unique_ptr<SenseProbe> probe;
        /// What the probe watches; nothing when no probe was asked for.
        std::optional<SenseSettings> probed;
        /// Readings of a probe made before this one are dropped.
        unsigned generation = 0;
    };

    void buildGroup(Group& group, const QString& title, const char* prefix, bool rigChosen,
                    const CaptureDevices& captureDevices);
    SenseSettings chosen(const Group& group) const;
    void showWhatApplies(Group& group);
    /// Makes the group's probe afresh when what it would watch has changed, or when `always`.
    void probeAnew(Group& group, bool always = false);
    void stopProbes();
    void showReading(Group& group, std::optional<bool> on, double levelDb, const QString& problem);
    void showProblem(Group& group, const QString& problem);

    SenseProbeFactory m_probes;
    bool m_rigChosen = false;
    bool m_watching = false;
    std::array<Group, 2> m_groups; ///< transmit, then busy
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace tavrix
