// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAboutForm.h"

#include "core/Maker.h"
#include "suite/Fonts.h"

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

TAboutForm::TAboutForm(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfOwner, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(233, 98);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, 233, 97);

    Label1 = line(Panel1, "Label1", QStringLiteral("Program addition to Tavrix Suite"), {11, 8, 198, 17});
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    const std::string_view call = maker::kCallSign;
    Label2 = line(Panel1, "Label2",
                  QStringLiteral("Provided by the maker, ") +
                      QString::fromUtf8(call.data(), static_cast<qsizetype>(call.size())),
                  {24, 24, 172, 13});
    Label3 = line(Panel1, "Label3", QStringLiteral("To use - click the blue labels or"), {40, 40, 147, 13});
    Label4 = line(Panel1, "Label4", QStringLiteral("use the calculate menu."), {56, 56, 113, 13});
    Label5 = line(Panel1, "Label5", QString(), {16, 72, 203, 13});
    // The boxes were measured for a narrower font than most stand-ins: grow rather than clip.
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        ui::growToFit(label);
}

} // namespace tavrix::quellor
