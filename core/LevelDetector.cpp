// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelDetector.h"

#include <algorithm>
#include <cmath>

namespace tavrix {

namespace {

/// The level in dBFS of a window with this mean of squared samples, no lower than the floor.
double levelOf(double meanSquare)
{
    constexpr double kFullScale = 32768.0;
    if (meanSquare <= 0.0)
        return LevelDetector::kFloorDb;
    return std::max(LevelDetector::kFloorDb, 10.0 * std::log10(meanSquare / (kFullScale * kFullScale)));
}

} // namespace

LevelDetector::LevelDetector(int sampleRate, Settings settings)
    : m_sampleRate(std::max(sampleRate, 1))
    , m_settings(settings)
    , m_windowSamples(std::max<std::int64_t>(m_sampleRate * kWindow.count() / 1000, 1))
{
    setSettings(settings);
}

void LevelDetector::setSettings(Settings settings)
{
    m_settings = settings;
    m_hangSamples = m_sampleRate * std::max<std::int64_t>(settings.hang.count(), 0) / 1000;
}

void LevelDetector::feed(std::span<const std::int16_t> samples)
{
    for (const std::int16_t sample : samples) {
        const double value = sample;
        m_sumOfSquares += value * value;
        ++m_inWindow;
        ++m_fed;
        if (m_inWindow < m_windowSamples)
            continue;
        m_levelDb = levelOf(m_sumOfSquares / static_cast<double>(m_windowSamples));
        m_lastWindowLoud = m_levelDb > m_settings.thresholdDb;
        if (m_lastWindowLoud) {
            m_everLoud = true;
            m_lastLoudEnd = m_fed;
        }
        m_inWindow = 0;
        m_sumOfSquares = 0.0;
    }
}

bool LevelDetector::loud() const
{
    return m_lastWindowLoud || (m_everLoud && m_fed - m_lastLoudEnd < m_hangSamples);
}

} // namespace tavrix
