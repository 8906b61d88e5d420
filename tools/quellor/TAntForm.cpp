// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAntForm.h"

#include "core/ReferenceTables.h"
#include "suite/Fonts.h"

#include <QFrame>
#include <QLabel>

namespace tavrix::quellor {

namespace {

QLabel* noteLine(QWidget* panel, const char* name, std::string_view text, QRect geometry, bool bold)
{
    auto* label = new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ui::pixelFont(QStringLiteral("Arial"), 13, bold));
    return label;
}

} // namespace

TAntForm::TAntForm(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("AntForm"));
    setWindowTitle(QStringLiteral("Length of Antenna"));
    setFixedSize(282, 114);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, 281, 113);
    Label1 = noteLine(Panel1, "Label1", tables::kQuarterWaveHeading, {64, 8, 144, 16}, true);
    Label2 = noteLine(Panel1, "Label2", tables::kQuarterWaveRule, {8, 32, 262, 16}, false);
    Label3 = noteLine(Panel1, "Label3", tables::kHalfWaveHeading, {72, 64, 121, 16}, true);
    Label4 = noteLine(Panel1, "Label4", tables::kHalfWaveRule, {8, 88, 262, 16}, false);
}

} // namespace tavrix::quellor
