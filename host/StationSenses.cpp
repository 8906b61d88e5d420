// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSenses.h"

#include "sensing/CaptureLevel.h"
#include "sensing/SerialLineWatch.h"

#include <QMetaObject>
#include <cmath>
#include <limits>
#include <memory>

namespace tavrix {

namespace {

LevelDetector::Settings levelSettings(const SenseSettings& sense)
{
    return {double(sense.thresholdDb), std::chrono::milliseconds(sense.hangMs)};
}

/// A watch for the dialog. Its reports are queued to an object of its own, which goes with it:
/// a report still on its way when the probe is gone is dropped.
class Probe : public SenseProbe
{
public:
    Probe(const SenseSettings& sense, std::function<void(const SenseReading&)> report)
        : m_context(std::make_unique<QObject>()), m_report(std::move(report))
    {
        if (sense.source == SenseSource::Line) {
            m_line = std::make_unique<SerialLineWatch>(
                SerialLineWatch::Settings{sense.port, sense.line, sense.invert},
                [this](std::optional<bool> state, std::string problem) {
                    post({state, std::numeric_limits<double>::quiet_NaN(), QString::fromStdString(problem)});
                });
        } else {
            m_audio = std::make_unique<CaptureLevel>(sense.device, levelSettings(sense),
                                                     [this](const CaptureLevel::Report& report) {
                                                         post({report.loud, report.levelDb,
                                                               QString::fromStdString(report.problem)});
                                                     });
        }
    }
    ~Probe() override
    {
        // The watches stop before the object their reports are queued to goes.
        m_line.reset();
        m_audio.reset();
    }
    void setThreshold(int thresholdDb, int hangMs) override
    {
        if (m_audio)
            m_audio->setSettings({double(thresholdDb), std::chrono::milliseconds(hangMs)});
    }

private:
    void post(SenseReading reading)
    {
        QMetaObject::invokeMethod(
            m_context.get(), [this, reading = std::move(reading)] { m_report(reading); }, Qt::QueuedConnection);
    }

    std::unique_ptr<QObject> m_context;
    std::function<void(const SenseReading&)> m_report;
    std::unique_ptr<SerialLineWatch> m_line;
    std::unique_ptr<CaptureLevel> m_audio;
};

} // namespace

StationSenses::StationSenses(QObject* parent) : QObject(parent) {}

StationSenses::~StationSenses() = default;

void StationSenses::watch(const SensingSettings& sensing, bool on)
{
    watchOne(m_transmit, Sensed::Transmitting, sensing.transmit, on);
    watchOne(m_busy, Sensed::Busy, sensing.busy, on);
}

SenseProbeFactory StationSenses::probes()
{
    return [](const SenseSettings& sense,
              std::function<void(const SenseReading&)> report) -> std::unique_ptr<SenseProbe> {
        if (sense.source != SenseSource::Line && sense.source != SenseSource::Audio)
            return nullptr;
        return std::make_unique<Probe>(sense, std::move(report));
    };
}

void StationSenses::watchOne(Watches& current, Sensed what, const SenseSettings& sense, bool on)
{
    const SenseSource source = on ? sense.source : SenseSource::None;
    if (source == SenseSource::Line) {
        const SerialLineWatch::Settings wanted{sense.port, sense.line, sense.invert};
        current.audio.reset();
        if (current.line && current.line->settings() == wanted)
            return;
        // The old watch stops before the new one opens the port.
        current.line.reset();
        if (wanted.port.empty()) {
            emit sensed(what, std::nullopt, QStringLiteral("no serial port is chosen"));
            return;
        }
        current.line = std::make_unique<SerialLineWatch>(wanted, [this, what](std::optional<bool> state, std::string problem) {
            tell(what, state, problem);
        });
        return;
    }
    current.line.reset();
    if (source != SenseSource::Audio) {
        current.audio.reset();
        return;
    }
    if (current.audio && current.audio->device() == sense.device) {
        current.audio->setSettings(levelSettings(sense));
        return;
    }
    current.audio.reset();
    // The level moves at every window; only whether it is loud counts here, told when it changes.
    auto told = std::make_shared<std::optional<CaptureLevel::Report>>();
    current.audio = std::make_unique<CaptureLevel>(
        sense.device, levelSettings(sense), [this, what, told](const CaptureLevel::Report& report) {
            if (*told && (*told)->loud == report.loud && (*told)->problem == report.problem)
                return;
            *told = report;
            tell(what, report.loud, report.problem);
        });
}

void StationSenses::tell(Sensed what, std::optional<bool> value, const std::string& problem)
{
    // Queued to this object: a report still on its way when it is gone is dropped.
    QMetaObject::invokeMethod(
        this, [this, what, value, text = QString::fromStdString(problem)] { emit sensed(what, value, text); },
        Qt::QueuedConnection);
}

} // namespace tavrix
