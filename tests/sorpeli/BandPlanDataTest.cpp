// SPDX-License-Identifier: GPL-3.0-or-later
// The band plan data the charts are drawn from: its invariants, and the edges an operator knows
// by heart.
#include "BandPlan.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

using namespace SorpeliCharts;

namespace {

const BandPlan& plan()
{
    static const BandPlan loaded = [] {
        QString error;
        auto data = BandPlan::load(QStringLiteral(BANDPLAN_FILE), &error);
        if (!data)
            ADD_FAILURE() << error.toStdString();
        return data.value_or(BandPlan());
    }();
    return loaded;
}

const ClassBar* barOf(const BandChart& chart, QChar operatorClass)
{
    for (const ClassBar& bar : chart.bars)
        if (bar.classes.contains(operatorClass))
            return &bar;
    return nullptr;
}

TEST(BandPlanData, EveryChartIsConsistent)
{
    ASSERT_EQ(plan().charts().size(), 16);
    for (const BandChart& chart : plan().charts()) {
        SCOPED_TRACE(chart.picture.toStdString());
        EXPECT_LT(chart.low, chart.high);
        QSet<QChar> seen;
        for (const ClassBar& bar : chart.bars) {
            for (QChar c : bar.classes) {
                if (c == u' ')
                    continue;
                EXPECT_TRUE(QStringLiteral("EAGTN").contains(c)) << "unknown class";
                EXPECT_FALSE(seen.contains(c)) << "a class on two bars";
                seen.insert(c);
            }
            double previousHigh = chart.low;
            for (const Segment& segment : bar.segments) {
                EXPECT_LT(segment.low, segment.high);
                EXPECT_GE(segment.low, previousHigh) << "segments overlap or are out of order";
                EXPECT_LE(segment.high, chart.high) << "a segment beyond the band";
                previousHigh = segment.high;
            }
        }
        // The three higher classes have privileges on every band the viewer shows.
        for (QChar c : {u'E', u'A', u'G'})
            EXPECT_TRUE(seen.contains(c)) << "no bar for " << QString(c).toStdString();
    }
}

TEST(BandPlanData, EdgesOperatorsKnowByHeart)
{
    const BandChart* twenty = plan().chart(QStringLiteral("20M"));
    ASSERT_NE(twenty, nullptr);
    EXPECT_DOUBLE_EQ(twenty->low, 14.000);
    EXPECT_DOUBLE_EQ(twenty->high, 14.350);
    const ClassBar* general = barOf(*twenty, u'G');
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->segments.last().mode, ModeGroup::Phone);
    EXPECT_DOUBLE_EQ(general->segments.last().low, 14.225);
    EXPECT_DOUBLE_EQ(general->segments.first().low, 14.025);

    const BandChart* forty = plan().chart(QStringLiteral("40M"));
    ASSERT_NE(forty, nullptr);
    EXPECT_DOUBLE_EQ(barOf(*forty, u'G')->segments.last().low, 7.175);
    EXPECT_DOUBLE_EQ(barOf(*forty, u'E')->segments.last().low, 7.125);
    EXPECT_EQ(barOf(*forty, u'T')->segments.first().mode, ModeGroup::CwOnly);

    const BandChart* ten = plan().chart(QStringLiteral("10M"));
    ASSERT_NE(ten, nullptr);
    const ClassBar* novice = barOf(*ten, u'N');
    ASSERT_NE(novice, nullptr);
    EXPECT_DOUBLE_EQ(novice->segments.last().low, 28.300);
    EXPECT_DOUBLE_EQ(novice->segments.last().high, 28.500);
    EXPECT_EQ(novice->segments.last().mode, ModeGroup::Phone);

    const BandChart* thirty = plan().chart(QStringLiteral("30M"));
    ASSERT_NE(thirty, nullptr);
    for (const ClassBar& bar : thirty->bars)
        for (const Segment& segment : bar.segments)
            EXPECT_NE(segment.mode, ModeGroup::Phone) << "no phone on 30 m";

    const BandChart* two = plan().chart(QStringLiteral("2M"));
    ASSERT_NE(two, nullptr);
    EXPECT_DOUBLE_EQ(two->low, 144.0);
    EXPECT_DOUBLE_EQ(two->high, 148.0);
    EXPECT_NE(barOf(*two, u'T'), nullptr);

    const BandChart* sixty = plan().chart(QStringLiteral("60M"));
    ASSERT_NE(sixty, nullptr);
    EXPECT_EQ(sixty->channelCentres, (QList<double>{5332.0, 5348.0, 5358.5, 5373.0, 5405.0}));
    EXPECT_EQ(barOf(*sixty, u'T'), nullptr) << "60 m is not for Technicians";
}

} // namespace
