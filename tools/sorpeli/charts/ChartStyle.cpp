// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartStyle.h"

namespace SorpeliCharts {

namespace {

QFont font(const char *family, int pixels, QFont::Weight weight)
{
    QFont result(QString::fromLatin1(family));
    result.setPixelSize(pixels);
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

} // namespace

QColor ChartStyle::modeColour(ModeGroup mode)
{
    switch (mode) {
    case ModeGroup::CwOnly:
        return QColor(0x2e, 0x6d, 0xc9);
    case ModeGroup::Data:
        return QColor(0xf0, 0xb4, 0x29);
    case ModeGroup::Phone:
        return QColor(0x3a, 0x9a, 0x4f);
    case ModeGroup::AllModes:
        return QColor(0x85, 0x5c, 0xc4);
    case ModeGroup::Channel:
        return QColor(0xd6, 0x45, 0x2c);
    }
    return Qt::gray;
}

QColor ChartStyle::modeTextColour(ModeGroup mode)
{
    return mode == ModeGroup::Data ? QColor(0x2b, 0x22, 0x05) : QColor(Qt::white);
}

QStringList ChartStyle::modeWords(ModeGroup mode)
{
    switch (mode) {
    case ModeGroup::CwOnly:
        return {QStringLiteral("CW only"), QStringLiteral("CW")};
    case ModeGroup::Data:
        return {QStringLiteral("CW, RTTY, data"), QStringLiteral("RTTY, data"), QStringLiteral("Data")};
    case ModeGroup::Phone:
        return {QStringLiteral("CW, phone, image"), QStringLiteral("Phone, image"), QStringLiteral("Phone")};
    case ModeGroup::AllModes:
        return {QStringLiteral("All modes"), QStringLiteral("All")};
    case ModeGroup::Channel:
        return {};
    }
    return {};
}

QString ChartStyle::modeDescription(ModeGroup mode)
{
    switch (mode) {
    case ModeGroup::CwOnly:
        return QStringLiteral("CW only");
    case ModeGroup::Data:
        return QStringLiteral("CW, RTTY and data");
    case ModeGroup::Phone:
        return QStringLiteral("CW, phone and image");
    case ModeGroup::AllModes:
        return QStringLiteral("All modes: CW, RTTY, data, phone, image; VHF/UHF also MCW and test");
    case ModeGroup::Channel:
        return QStringLiteral("60-m channel: USB phone, CW, RTTY or data");
    }
    return {};
}

QFont ChartStyle::titleFont() { return font("DejaVu Sans", 16, QFont::Bold); }
QFont ChartStyle::spanFont() { return font("DejaVu Sans", 14, QFont::Normal); }
QFont ChartStyle::labelFont() { return font("DejaVu Sans", 11, QFont::Normal); }
QFont ChartStyle::classFont() { return font("DejaVu Sans", 13, QFont::Bold); }
QFont ChartStyle::noteFont() { return font("Liberation Sans", 13, QFont::Normal); }
QFont ChartStyle::boldNoteFont() { return font("Liberation Sans", 13, QFont::Bold); }

} // namespace SorpeliCharts
