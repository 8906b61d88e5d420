// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAboutFRM.h"

#include "core/Maker.h"
#include "suite/Fonts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace tavrix {

namespace {

// Shows a small fixed About box with four lines of text, a button that opens the maker's web page
// and one that closes the box. The constructor places everything by pixel coordinates through the
// label() helper, and the maker's texts pass through fromView() to become Qt strings. Both buttons
// end in accept().
QString fromView(std::string_view text)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The parent owns the label returned. Without `arial` it keeps the font inherited from the dialog,
// so the dialog's font should be set before this is called.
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

// CustomizeWindowHint drops the default decorations, so just those named here are asked for:
// title, system menu and close button.
TAboutFRM::TAboutFRM(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutFRM"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(257, 113);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    label(this, "Label1", QStringLiteral("Tavrix Suite, Version 1.5"), {64, 8, 122, 14}, true, true)->setWordWrap(true);
    label(this, "Label2", QStringLiteral("Including Sorpeli, ERP, UTC, SWR, and RH"), {24, 24, 212, 14}, true, false);
    label(this, "Label3", QStringLiteral("Now including OhmsLaw Calc and Harmonics Calc."), {8, 40, 242, 13}, false,
          false);
    label(this, "Label4", QStringLiteral("Thanks for using it! 73 de ") + fromView(maker::kCallSign), {56, 56, 131, 14},
          true, true);

    Button1 = new QPushButton(fromView(maker::kWebName), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120, 80, 113, 25);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(24, 80, 73, 25);
    // Enter closes the box, unless the focus is on the other button.
    Button2->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TAboutFRM::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutFRM::Button1Click()
{
    // Whether the desktop could open the page is not reported; the box closes all the same.
    QDesktopServices::openUrl(QUrl(fromView(maker::kWebAddress)));
    accept();
}

} // namespace tavrix
