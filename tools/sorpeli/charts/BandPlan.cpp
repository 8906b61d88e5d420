// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandPlan.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace SorpeliCharts {

namespace {

struct Token {
    QString keyword;
    QString rest;
};

Token split(const QString &line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {line, {}};
    return {line.left(blank), line.mid(blank + 1).trimmed()};
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // always C locale: "7.125" everywhere
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<ModeGroup> modeGroup(const QString &word)
{
    if (word == QLatin1String("cw"))
        return ModeGroup::CwOnly;
    if (word == QLatin1String("data"))
        return ModeGroup::Data;
    if (word == QLatin1String("phone"))
        return ModeGroup::Phone;
    if (word == QLatin1String("all"))
        return ModeGroup::AllModes;
    return std::nullopt;
}

void addLabel(BandChart &chart, double freq, const QString &text)
{
    for (const ScaleLabel &label : chart.labels) {
        if (std::abs(label.freq - freq) < 1e-9)
            return; // an edge shared by several bars is labelled once
    }
    chart.labels.append({freq, text});
}

QString checkChart(const BandChart &chart)
{
    if (chart.name.isEmpty() || chart.span.isEmpty() || chart.unit.isEmpty())
        return QStringLiteral("needs name, span and unit");
    if (!(chart.low < chart.high))
        return QStringLiteral("needs a range");
    if (chart.bars.isEmpty())
        return QStringLiteral("has no bar");
    for (const ClassBar &bar : chart.bars) {
        if (bar.segments.isEmpty())
            return QStringLiteral("bar %1 has no segment").arg(bar.classes);
        double previousHigh = chart.low;
        for (const Segment &segment : bar.segments) {
            if (!(segment.low < segment.high) || segment.low < previousHigh - 1e-9
                || segment.high > chart.high + 1e-9)
                return QStringLiteral("bar %1: segments out of order or outside the range")
                    .arg(bar.classes);
            for (const Gap &gap : chart.gaps) {
                if (segment.low < gap.high - 1e-9 && segment.high > gap.low + 1e-9)
                    return QStringLiteral("bar %1: a segment lies in a gap").arg(bar.classes);
            }
            previousHigh = segment.high;
        }
    }
    for (const ScaleLabel &label : chart.labels) {
        if (label.freq < chart.low - 1e-9 || label.freq > chart.high + 1e-9)
            return QStringLiteral("label %1 outside the range").arg(label.text);
    }
    return {};
}

} // namespace

std::optional<BandPlan> BandPlan::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

std::optional<BandPlan> BandPlan::parse(const QString &text, QString *error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression pictureName(QStringLiteral("^[0-9A-Z]+$"));

    BandPlan plan;
    std::optional<BandChart> chart;
    int lineNumber = 0;
    auto fail = [&](const QString &why) {
        *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return std::nullopt;
    };

    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = raw.trimmed().replace(blanks, QStringLiteral(" "));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const Token token = split(line);
        const QStringList fields = token.rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);

        if (token.keyword == QLatin1String("chart")) {
            if (chart)
                return fail(QStringLiteral("chart inside a chart"));
            bool wOk = false;
            bool hOk = false;
            BandChart next;
            if (fields.size() == 3) {
                next.picture = fields[0];
                next.width = fields[1].toInt(&wOk);
                next.height = fields[2].toInt(&hOk);
            }
            if (!wOk || !hOk || next.width <= 0 || next.height <= 0
                || !pictureName.match(next.picture).hasMatch())
                return fail(QStringLiteral("chart needs a picture name, a width and a height"));
            if (plan.chart(next.picture))
                return fail(QStringLiteral("chart %1 given twice").arg(next.picture));
            chart = next;
            continue;
        }
        if (!chart)
            return fail(QStringLiteral("%1 outside a chart").arg(token.keyword));

        if (token.keyword == QLatin1String("name")) {
            chart->name = token.rest;
        } else if (token.keyword == QLatin1String("span")) {
            chart->span = token.rest;
        } else if (token.keyword == QLatin1String("unit")) {
            chart->unit = token.rest;
        } else if (token.keyword == QLatin1String("range")) {
            const auto low = fields.size() == 2 ? number(fields[0]) : std::nullopt;
            const auto high = fields.size() == 2 ? number(fields[1]) : std::nullopt;
            if (!low || !high || !(*low < *high))
                return fail(QStringLiteral("range needs two rising frequencies"));
            chart->low = *low;
            chart->high = *high;
        } else if (token.keyword == QLatin1String("bar")) {
            if (fields.isEmpty())
                return fail(QStringLiteral("bar needs class letters"));
            chart->bars.append({fields.join(QLatin1Char(' ')), {}});
        } else if (token.keyword == QLatin1String("seg") || token.keyword == QLatin1String("chan")) {
            if (chart->bars.isEmpty())
                return fail(QStringLiteral("%1 before a bar").arg(token.keyword));
            Segment segment;
            if (token.keyword == QLatin1String("seg")) {
                const auto low = fields.size() >= 3 ? number(fields[0]) : std::nullopt;
                const auto high = fields.size() >= 3 ? number(fields[1]) : std::nullopt;
                const auto mode = fields.size() >= 3 ? modeGroup(fields[2]) : std::nullopt;
                if (!low || !high || !mode)
                    return fail(QStringLiteral("seg needs low, high and a mode"));
                segment = {*low, *high, *mode, fields.mid(3).join(QLatin1Char(' '))};
                addLabel(*chart, *low, fields[0]);
                addLabel(*chart, *high, fields[1]);
            } else {
                const auto centre = fields.size() == 2 ? number(fields[0]) : std::nullopt;
                const auto width = fields.size() == 2 ? number(fields[1]) : std::nullopt;
                if (!centre || !width || *width <= 0)
                    return fail(QStringLiteral("chan needs a centre and a width"));
                segment = {*centre - *width / 2, *centre + *width / 2, ModeGroup::Channel, {}};
                // A channel is known by its centre, so the centre is labelled, not its edges.
                addLabel(*chart, *centre, fields[0]);
                chart->channelCentres.append(*centre);
            }
            chart->bars.last().segments.append(segment);
        } else if (token.keyword == QLatin1String("mark")) {
            const auto freq = fields.size() == 1 ? number(fields[0]) : std::nullopt;
            if (!freq)
                return fail(QStringLiteral("mark needs one frequency"));
            addLabel(*chart, *freq, fields[0]);
        } else if (token.keyword == QLatin1String("gap")) {
            const auto low = fields.size() == 2 ? number(fields[0]) : std::nullopt;
            const auto high = fields.size() == 2 ? number(fields[1]) : std::nullopt;
            if (!low || !high || !(*low < *high))
                return fail(QStringLiteral("gap needs two rising frequencies"));
            chart->gaps.append({*low, *high});
        } else if (token.keyword == QLatin1String("foot")) {
            chart->footnotes.append(token.rest);
        } else if (token.keyword == QLatin1String("end")) {
            const QString problem = checkChart(*chart);
            if (!problem.isEmpty())
                return fail(QStringLiteral("chart %1 %2").arg(chart->picture, problem));
            std::sort(chart->labels.begin(), chart->labels.end(),
                      [](const ScaleLabel &a, const ScaleLabel &b) { return a.freq < b.freq; });
            plan.m_charts.append(*chart);
            chart.reset();
        } else {
            return fail(QStringLiteral("unknown statement %1").arg(token.keyword));
        }
    }
    if (chart) {
        *error = QStringLiteral("chart %1 has no end").arg(chart->picture);
        return std::nullopt;
    }
    return plan;
}

const BandChart *BandPlan::chart(const QString &picture) const
{
    for (const BandChart &chart : m_charts) {
        if (chart.picture == picture)
            return &chart;
    }
    return nullptr;
}

} // namespace SorpeliCharts
