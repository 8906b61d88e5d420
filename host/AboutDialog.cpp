// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDialog.h"

#include "core/Maker.h"
#include "suite/Fonts.h"
#include "suite/QtText.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace tavrix {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry, bool arial, bool centred)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    if (arial) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        label->setFont(font);
    }
    if (centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The boxes were measured for a narrower font than most stand-ins: grow rather than clip.
    ui::growToFit(label);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(257, 113);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    label(this, "versionLabel", QStringLiteral("Tavrix Suite, Version 1.5"), {64, 8, 122, 14}, true, true)->setWordWrap(true);
    label(this, "programsLabel", QStringLiteral("Including Sorpeli, ERP, UTC, SWR, and RH"), {24, 24, 212, 14}, true, false);
    label(this, "additionsLabel", QStringLiteral("Now including OhmsLaw Calc and Harmonics Calc."), {8, 40, 242, 13}, false,
          false);
    label(this, "thanksLabel", QStringLiteral("Thanks for using it! 73 de ") + ui::toQString(maker::kCallSign), {56, 56, 131, 14},
          true, true);

    webPageButton = new QPushButton(ui::toQString(maker::kWebName), this);
    webPageButton->setObjectName(QStringLiteral("webPageButton"));
    webPageButton->setGeometry(120, 80, 113, 25);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(24, 80, 73, 25);
    closeButton->setDefault(true);

    connect(webPageButton, &QPushButton::clicked, this, &AboutDialog::openWebPage);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::openWebPage()
{
    // Whether the desktop could open the page is not reported; the box closes all the same.
    QDesktopServices::openUrl(QUrl(ui::toQString(maker::kWebAddress)));
    accept();
}

} // namespace tavrix
