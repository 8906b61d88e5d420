// SPDX-License-Identifier: GPL-3.0-or-later
#include "HarmonicsWindow.h"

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

HarmonicsWindow::HarmonicsWindow()
    : ToolWindow(profiles::kMivune, QStringLiteral("Harmonics Calculator"), QSize(210, 354), QSize(209, 353))
{
    addLabel("frequencyLabel", QStringLiteral("Primary Frequency"), QRect(8, 8, 0, 0));
    addLabel("unitLabel", QStringLiteral("in MHz"), QRect(32, 24, 0, 0));
    frequencyEdit = addEdit("frequencyEdit", QString(), QRect(112, 16, 81, 21));
    frequencyEdit->setToolTip(QStringLiteral("Enter the Primary Frequency to Calculate"));
    calculateButton = addButton("calculateButton", QStringLiteral("&Calculate"), QRect(16, 48, 81, 25));
    calculateButton->setDefault(true);
    clearButton = addButton("clearButton", QStringLiteral("C&lear"), QRect(112, 48, 81, 25));
    upButton = new QRadioButton(QStringLiteral("&Up"), panel);
    upButton->setObjectName(QStringLiteral("upButton"));
    upButton->setGeometry(40, 80, 49, 17);
    upButton->setChecked(true);
    downButton = new QRadioButton(QStringLiteral("&Down"), panel);
    downButton->setObjectName(QStringLiteral("downButton"));
    downButton->setGeometry(120, 80, 57, 17);

    for (int row = 0; row < 10; ++row) {
        const int top = 104 + 24 * row;
        addLabel(("Label" + std::to_string(row + 3)).c_str(), QString::fromLatin1(kRowCaptions[row]), QRect(16, top, 0, 0));
        QLabel* result = addLabel(("rowLabels" + std::to_string(row + 1)).c_str(), QString(), QRect(104, top, 89, 17));
        result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        result->setAlignment(Qt::AlignCenter);
        rowLabels[static_cast<std::size_t>(row)] = result;
    }
    setTabOrder(frequencyEdit, calculateButton);
    setTabOrder(calculateButton, clearButton);
    setTabOrder(clearButton, upButton);
    setTabOrder(upButton, downButton);
    frequencyEdit->setFocus();

    connect(frequencyEdit, &QLineEdit::textChanged, this, &HarmonicsWindow::clearRows);
    connect(calculateButton, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { calculate(); }); });
    connect(clearButton, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { clear(); }); });
}

void HarmonicsWindow::calculate()
{
    if (frequencyEdit->text().isEmpty()) {
        ui::dialogs().message(this, ui::MessageKind::Warning, QStringLiteral("Primary Frequency must be entered..."),
                              ui::MessageButtons::Ok);
        frequencyEdit->setFocus();
        return;
    }
    const NumberFormat format = ui::localeNumberFormat();
    const long double frequency = parseNumber(frequencyEdit->text().toStdString(), format);
    const auto direction = upButton->isChecked() ? calculators::Direction::Up : calculators::Direction::Down;
    // Row by row: an overflow stops at its row, and the rows after it keep what they showed.
    for (int row = 0; row < 10; ++row)
        rowLabels[static_cast<std::size_t>(row)]->setText(
            QString::fromStdString(calculators::harmonicText(frequency, row + 2, direction, format)));
}

void HarmonicsWindow::clear()
{
    frequencyEdit->clear();
    clearRows();
    frequencyEdit->setFocus();
}

void HarmonicsWindow::clearRows()
{
    for (QLabel* result : rowLabels)
        result->clear();
}

} // namespace tavrix::mivune
