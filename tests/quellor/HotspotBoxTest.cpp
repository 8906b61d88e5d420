// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotspotBox.h"

#include <gtest/gtest.h>

using tavrix::HotspotBox;
using tavrix::PixelRect;
using tavrix::Rgb;

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr std::array kAllBars{HotspotBox::LeftBar, HotspotBox::TopBar, HotspotBox::RightBar, HotspotBox::BottomBar};

bool frameShown(const HotspotBox& box)
{
    for (auto which : kAllBars)
        if (box.bar(which).solid)
            return true;
    return false;
}

TEST(HotspotBox, ANewBox)
{
    const HotspotBox box;
    EXPECT_EQ(box.color(), kWhite);
    EXPECT_EQ(box.lineWidth(), 3);
    EXPECT_TRUE(box.showBox());
    EXPECT_EQ(box.flashTime(), 0);
    EXPECT_TRUE(box.flashPhase());
    EXPECT_FALSE(box.barsCreated());
    EXPECT_FALSE(box.timer().enabled);
}

TEST(HotspotBox, LineWidthIsNeverBelowTwo)
{
    const struct
    {
        int set;
        int stored;
    } rows[] = {{1, 2}, {0, 2}, {-7, 2}, {2, 2}, {5, 5}};
    for (const auto& row : rows) {
        HotspotBox box;
        box.setLineWidth(row.set);
        EXPECT_EQ(box.lineWidth(), row.stored) << row.set;
    }
}

TEST(HotspotBox, ShortFlashTimesMeanASteadyBox)
{
    for (int shortTime : {99, 0, -100}) {
        SCOPED_TRACE(shortTime);
        HotspotBox box;
        box.setFlashTime(500);
        box.flashTick(); // the box is off ...
        box.setFlashTime(shortTime);
        EXPECT_EQ(box.flashTime(), 0);
        EXPECT_FALSE(box.timer().enabled);
        EXPECT_EQ(box.timer().interval, 0);
        EXPECT_TRUE(box.flashPhase()); // ... and on again, to stay
    }

    HotspotBox box;
    box.setFlashTime(100);
    EXPECT_EQ(box.flashTime(), 100);
    EXPECT_TRUE(box.timer().enabled);
    EXPECT_EQ(box.timer().interval, 100);
    box.flashTick();
    box.setFlashTime(250); // a new interval leaves the phase where it was
    EXPECT_FALSE(box.flashPhase());
    EXPECT_EQ(box.timer().interval, 250);
}

TEST(HotspotBox, TheFrameEnclosesTheControlFromOutside)
{
    HotspotBox box;
    EXPECT_TRUE(box.update(PixelRect{136, 16, 129, 17}));
    EXPECT_EQ(box.bar(HotspotBox::LeftBar).rect, (PixelRect{133, 13, 3, 23}));
    EXPECT_EQ(box.bar(HotspotBox::RightBar).rect, (PixelRect{265, 13, 3, 23}));
    EXPECT_EQ(box.bar(HotspotBox::TopBar).rect, (PixelRect{133, 13, 135, 3}));
    EXPECT_EQ(box.bar(HotspotBox::BottomBar).rect, (PixelRect{133, 33, 135, 3}));
    for (auto which : kAllBars) {
        EXPECT_TRUE(box.bar(which).solid);
        EXPECT_FALSE(box.bar(which).outline);
        EXPECT_EQ(box.bar(which).color, kWhite);
    }

    // Colour and thickness show at the next update, wherever the control is then.
    box.setColor(kYellow);
    box.setLineWidth(5);
    EXPECT_EQ(box.bar(HotspotBox::LeftBar).color, kWhite);
    EXPECT_FALSE(box.update(PixelRect{10, 20, 30, 40}));
    EXPECT_EQ(box.bar(HotspotBox::LeftBar).rect, (PixelRect{5, 15, 5, 50}));
    EXPECT_EQ(box.bar(HotspotBox::BottomBar).rect, (PixelRect{5, 60, 40, 5}));
    EXPECT_EQ(box.bar(HotspotBox::RightBar).color, kYellow);
}

TEST(HotspotBox, BarsComeWithTheFirstUpdateThatHasAParent)
{
    HotspotBox box;
    box.setShowBox(false);
    EXPECT_FALSE(box.update(std::nullopt));
    box.setFlashTime(0);
    EXPECT_FALSE(box.update(std::nullopt));
    EXPECT_FALSE(box.barsCreated());
    EXPECT_TRUE(box.update(PixelRect{0, 0, 32, 32}));
    EXPECT_TRUE(box.barsCreated());
    EXPECT_FALSE(box.update(PixelRect{0, 0, 32, 32}));
}

TEST(HotspotBox, ABoxHiddenWhileLoadingNeverShows)
{
    // As the window builds a formula hot-spot: the flash time creates the bars, boxed by
    // default; the hidden box follows before anything is painted.
    HotspotBox box;
    const PixelRect first{206, 70, 33, 61};
    box.setColor(kYellow);
    box.setFlashTime(0);
    box.update(first);
    box.setLineWidth(2);
    box.setShowBox(false);
    box.update(first);
    EXPECT_FALSE(frameShown(box));
    const PixelRect cleared = box.bar(HotspotBox::TopBar).rect;
    EXPECT_EQ(cleared, (PixelRect{204, 68, 37, 2})); // placed once more, then cleared

    // Painted, moved, recoloured, flashed: the clear bars are left as they are.
    box.setColor(kWhite);
    box.setLineWidth(9);
    box.setFlashTime(100);
    for (int tick = 0; tick < 3; ++tick) {
        box.flashTick();
        box.update(PixelRect{0, 0, 10, 10});
        EXPECT_FALSE(frameShown(box));
    }
    EXPECT_EQ(box.bar(HotspotBox::TopBar).rect, cleared);
    EXPECT_EQ(box.bar(HotspotBox::TopBar).color, kYellow);

    // Shown again, the bars catch up at once.
    box.setFlashTime(0);
    box.setShowBox(true);
    box.update(PixelRect{0, 0, 10, 10});
    EXPECT_TRUE(frameShown(box));
    EXPECT_EQ(box.bar(HotspotBox::TopBar).rect, (PixelRect{-9, -9, 28, 9}));
    EXPECT_EQ(box.bar(HotspotBox::TopBar).color, kWhite);
}

TEST(HotspotBox, AFlashingBoxIsShownAndHiddenInTurn)
{
    HotspotBox box;
    const PixelRect place{50, 50, 20, 20};
    box.setFlashTime(300);
    box.update(place);
    EXPECT_TRUE(frameShown(box));
    box.flashTick();
    box.update(place);
    EXPECT_FALSE(frameShown(box));
    // Hidden by the flash, the bars are clear yet still follow the control: the box is shown.
    box.update(PixelRect{60, 50, 20, 20});
    EXPECT_EQ(box.bar(HotspotBox::LeftBar).rect.left, 57);
    box.flashTick();
    box.update(place);
    EXPECT_TRUE(frameShown(box));
}

} // namespace
