// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SorpeliCharts {

// What a segment of a class bar allows; each group has its own colour.
enum class ModeGroup { CwOnly, Data, Phone, AllModes, Channel };

struct Segment {
    double low = 0;
    double high = 0;
    ModeGroup mode = ModeGroup::AllModes;
    QString text; // words written inside the segment when they fit; empty: by mode
};

struct ClassBar {
    QString classes; // "E A G": the operator classes that share these privileges
    QList<Segment> segments;
};

// A labelled point of the frequency scale: a segment edge, a channel centre or a mark.
struct ScaleLabel {
    double freq = 0;
    QString text;
};

struct Gap {
    double low = 0;
    double high = 0;
};

struct BandChart {
    QString picture; // stored picture name, e.g. "40M"
    int width = 0;
    int height = 0;
    QString name;
    QString span;
    QString unit;
    double low = 0;
    double high = 0;
    QList<ClassBar> bars;
    QList<ScaleLabel> labels; // sorted by frequency, one per frequency
    QList<double> channelCentres;
    QList<Gap> gaps;
    QStringList footnotes;
};

// The charts of the data table, in the order written there.
class BandPlan
{
public:
    static std::optional<BandPlan> load(const QString &path, QString *error);
    static std::optional<BandPlan> parse(const QString &text, QString *error);

    const QList<BandChart> &charts() const { return m_charts; }
    const BandChart *chart(const QString &picture) const;

private:
    QList<BandChart> m_charts;
};

} // namespace SorpeliCharts
