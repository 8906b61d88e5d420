// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaWheelPicture.h"
#include "JpegDecoder.h"

#include <gtest/gtest.h>

#include <QColor>

#include <random>
#include <vector>

using tavrix::quellor::decodeJpeg;
using tavrix::quellor::formulaWheelJpeg;

namespace {

std::vector<unsigned char> pictureBytes()
{
    const auto bytes = formulaWheelJpeg();
    return {bytes.begin(), bytes.end()};
}

TEST(JpegDecoder, TheFormulaWheel)
{
    const QImage wheel = decodeJpeg(formulaWheelJpeg());
    ASSERT_FALSE(wheel.isNull());
    EXPECT_EQ(wheel.size(), QSize(405, 369));
    // White paper beside the wheel, the yellow quarter of the centre disc (top left).
    const QColor paper = wheel.pixelColor(380, 60);
    EXPECT_GT(paper.lightness(), 240);
    const QColor yellow = wheel.pixelColor(185, 190);
    EXPECT_GT(yellow.red(), 200);
    EXPECT_GT(yellow.green(), 200);
    EXPECT_LT(yellow.blue(), 100);
}

TEST(JpegDecoder, ADamagedPictureIsNotShownInPart)
{
    const std::vector<unsigned char> whole = pictureBytes();
    ASSERT_GT(whole.size(), 1000u);
    for (std::size_t keep : {std::size_t{0}, std::size_t{2}, std::size_t{100}, std::size_t{600}, whole.size() / 2,
                             whole.size() - 2}) {
        SCOPED_TRACE(keep);
        EXPECT_TRUE(decodeJpeg(std::span(whole.data(), keep)).isNull());
    }
}

TEST(JpegDecoder, GarbageIsNoPicture)
{
    std::mt19937 random(6);
    std::vector<unsigned char> garbage(4096);
    for (unsigned char& byte : garbage)
        byte = static_cast<unsigned char>(random());
    EXPECT_TRUE(decodeJpeg(garbage).isNull());

    // A JPEG start with noise after it.
    std::vector<unsigned char> noisy = pictureBytes();
    for (std::size_t i = 20; i < noisy.size(); ++i)
        noisy[i] = static_cast<unsigned char>(random());
    EXPECT_TRUE(decodeJpeg(noisy).isNull());
}

TEST(JpegDecoder, ScratchedDataNeverCrashes)
{
    // Damage inside the compressed data may or may not be noticed; either way the result is
    // the whole picture or none.
    std::mt19937 random(11);
    const std::vector<unsigned char> whole = pictureBytes();
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::vector<unsigned char> scratched = whole;
        for (int scratch = 0; scratch < 8; ++scratch)
            scratched[700 + random() % (scratched.size() - 702)] = static_cast<unsigned char>(random());
        const QImage image = decodeJpeg(scratched);
        EXPECT_TRUE(image.isNull() || image.size() == QSize(405, 369));
    }
}

} // namespace
