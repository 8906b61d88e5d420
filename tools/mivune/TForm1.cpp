// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "core/Calculators.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/LocaleNumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavrix::mivune {

namespace {
constexpr const char* kRowCaptions[] = {"1st Harmonic", "2nd Harmonic", "3rd Harmonic", "4th Harmonic",
                                        "5th Harmonic", "6th Harmonic", "7th Harmonic", "8th Harmonic",
                                        "9th Harmonic", "10th Harmonic"};
}

TForm1::TForm1()
    : ToolWindow(profiles::kMivune, QStringLiteral("Harmonics Calculator"), QSize(210, 354), QSize(209, 353))
{
    addLabel("Label2", QStringLiteral("Primary Frequency"), QRect(8, 8, 0, 0));
    addLabel("Label1", QStringLiteral("in MHz"), QRect(32, 24, 0, 0));
    Edit1 = addEdit("Edit1", QString(), QRect(112, 16, 81, 21));
    Edit1->setToolTip(QStringLiteral("Enter the Primary Frequency to Calculate"));
    Button1 = addButton("Button1", QStringLiteral("&Calculate"), QRect(16, 48, 81, 25));
    Button1->setDefault(true);
    Button2 = addButton("Button2", QStringLiteral("C&lear"), QRect(112, 48, 81, 25));
    RB1 = new QRadioButton(QStringLiteral("&Up"), Panel1);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB1->setGeometry(40, 80, 49, 17);
    RB1->setChecked(true);
    RB2 = new QRadioButton(QStringLiteral("&Down"), Panel1);
    RB2->setObjectName(QStringLiteral("RB2"));
    RB2->setGeometry(120, 80, 57, 17);

    for (int row = 0; row < 10; ++row) {
        const int top = 104 + 24 * row;
        addLabel(("Label" + std::to_string(row + 3)).c_str(), QString::fromLatin1(kRowCaptions[row]), QRect(16, top, 0, 0));
        QLabel* result = addLabel(("ST" + std::to_string(row + 1)).c_str(), QString(), QRect(104, top, 89, 17));
        result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        result->setAlignment(Qt::AlignCenter);
        ST[static_cast<std::size_t>(row)] = result;
    }
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RB1);
    setTabOrder(RB1, RB2);
    Edit1->setFocus();

    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::clearRows);
    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { Button2Click(); }); });
}

void TForm1::Button1Click()
{
    if (Edit1->text().isEmpty()) {
        ui::dialogs().message(this, ui::MessageKind::Warning, QStringLiteral("Primary Frequency must be entered..."),
                              ui::MessageButtons::Ok);
        Edit1->setFocus();
        return;
    }
    const NumberFormat format = ui::localeNumberFormat();
    const long double frequency = parseNumber(Edit1->text().toStdString(), format);
    const auto direction = RB1->isChecked() ? calculators::Direction::Up : calculators::Direction::Down;
    // Row by row: an overflow stops at its row, and the rows after it keep what they showed.
    for (int row = 0; row < 10; ++row)
        ST[static_cast<std::size_t>(row)]->setText(
            QString::fromStdString(calculators::harmonicText(frequency, row + 2, direction, format)));
}

void TForm1::Button2Click()
{
    Edit1->clear();
    clearRows();
    Edit1->setFocus();
}

void TForm1::clearRows()
{
    for (QLabel* result : ST)
        result->clear();
}

} // namespace tavrix::mivune
