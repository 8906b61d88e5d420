// SPDX-License-Identifier: GPL-3.0-or-later
#include "OhmsLawAboutDialog.h"

#include "core/Maker.h"
#include "suite/Fonts.h"
#include "suite/QtText.h"

#include <QFrame>
#include <QLabel>

namespace tavrix::quellor {

namespace {

QLabel* line(QWidget* panel, const char* name, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

OhmsLawAboutDialog::OhmsLawAboutDialog(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfOwner, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(233, 98);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 233, 97);

    titleLine = line(panel, "titleLine", QStringLiteral("Program addition to Tavrix Suite"), {11, 8, 198, 17});
    titleLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLine->setWordWrap(true);
    const std::string_view call = maker::kCallSign;
    makerLine = line(panel, "makerLine",
                  QStringLiteral("Provided by the maker, ") +
                      ui::toQString(call),
                  {24, 24, 172, 13});
    usageLine = line(panel, "usageLine", QStringLiteral("To use - click the blue labels or"), {40, 40, 147, 13});
    usageLineEnd = line(panel, "usageLineEnd", QStringLiteral("use the calculate menu."), {56, 56, 113, 13});
    blankLine = line(panel, "blankLine", QString(), {16, 72, 203, 13});
    // The boxes were measured for a narrower font than most stand-ins: grow rather than clip.
    for (QLabel* label : {titleLine, makerLine, usageLine, usageLineEnd})
        ui::growToFit(label);
}

} // namespace tavrix::quellor
