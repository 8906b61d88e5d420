// SPDX-License-Identifier: GPL-3.0-or-later
#include "CwDialog.h"

#include "suite/ErrorBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrix {

namespace {

// What a character speed starts at when none is stored: a little faster than the speed.
constexpr int kCharacterLead = 5;

// The parent owns the box. The range is set here, before a caller sets a value, so a stored value
// outside it is pulled to the nearer end.
QSpinBox* spin(const char* name, int low, int high, const QString& suffix, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setSuffix(suffix);
    return box;
}

} // namespace

// Builds the widgets with their starting values first and connects the signals last, so that no
// half-built dialog reacts to a change. With nothing stored, the spin boxes still show the
// defaults of CwStyle, greyed out, ready for when the operator ticks the first box.
CwDialog::CwDialog(const std::optional<CwStyle>& stored, Tester tester, QWidget* parent)
    : QDialog(parent), m_tester(std::move(tester))
{
    setObjectName(QStringLiteral("cwDialog"));
    setWindowTitle(QStringLiteral("CW Speed and Pitch"));

    const CwStyle shown = stored.value_or(CwStyle{});

    ownMorseBox = new QCheckBox(QStringLiteral("&Make the Morse at my speed"), this);
    ownMorseBox->setObjectName(QStringLiteral("ownMorseBox"));
    ownMorseBox->setToolTip(QStringLiteral("Off: the recorded letter sounds play"));
    ownMorseBox->setChecked(stored.has_value());

    speedSpin = spin("speedSpin", CwStyle::kSlowestWpm, CwStyle::kFastestWpm, QStringLiteral(" WPM"), this);
    speedSpin->setValue(shown.wpm);
    pitchSpin = spin("pitchSpin", CwStyle::kLowestPitch, CwStyle::kHighestPitch, QStringLiteral(" Hz"), this);
    pitchSpin->setSingleStep(10);
    pitchSpin->setValue(shown.pitch);

    farnsworthBox = new QCheckBox(QStringLiteral("&Farnsworth: characters at"), this);
    farnsworthBox->setObjectName(QStringLiteral("farnsworthBox"));
    farnsworthBox->setToolTip(QStringLiteral("Each character at this faster speed, the gaps stretched to the "
                                             "speed above"));
    farnsworthBox->setChecked(shown.characterWpm.has_value());
    // The floor starts one above the slowest speed because a character speed must be faster than
    // the speed itself. enableWhatApplies() raises it from there.
    characterSpin =
        spin("characterSpin", CwStyle::kSlowestWpm + 1, CwStyle::kFastestWpm, QStringLiteral(" WPM"), this);
    // With no character speed stored, a speed of 20 proposes 25. Near the top the spin box cuts
    // the sum to its maximum.
    characterSpin->setValue(shown.characterWpm.value_or(shown.wpm + kCharacterLead));

    speedWarning = new QLabel(speedWarningText(), this);
    speedWarning->setObjectName(QStringLiteral("speedWarning"));
    speedWarning->setWordWrap(true);

    testButton = new QPushButton(QStringLiteral("&Test"), this);
    testButton->setObjectName(QStringLiteral("testButton"));
    // Push buttons in a dialog are auto-default, so without this Enter could start the test
    // instead of pressing OK.
    testButton->setAutoDefault(false);
    testButton->setToolTip(QStringLiteral("Plays the call sign with the choices above"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    okButton = buttons->addButton(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* speedLabel = new QLabel(QStringLiteral("&Speed:"), this);
    speedLabel->setObjectName(QStringLiteral("speedLabel"));
    speedLabel->setBuddy(speedSpin);
    auto* pitchLabel = new QLabel(QStringLiteral("&Pitch:"), this);
    pitchLabel->setObjectName(QStringLiteral("pitchLabel"));
    pitchLabel->setBuddy(pitchSpin);

    auto* form = new QFormLayout;
    form->addRow(speedLabel, speedSpin);
    form->addRow(pitchLabel, pitchSpin);
    form->addRow(farnsworthBox, characterSpin);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(testButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ownMorseBox);
    layout->addLayout(form);
    layout->addWidget(speedWarning);
    layout->addStretch(1);
    layout->addLayout(buttonRow);

    connect(ownMorseBox, &QCheckBox::toggled, this, [this] { enableWhatApplies(); });
    connect(farnsworthBox, &QCheckBox::toggled, this, [this] { enableWhatApplies(); });
    connect(speedSpin, &QSpinBox::valueChanged, this, [this] { enableWhatApplies(); });
    connect(testButton, &QPushButton::clicked, this, &CwDialog::startTest);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Brings the enabled states, the floor of the character speed and the warning in line with the
    // starting values, as setting those came before the connections.
    enableWhatApplies();
}

QString CwDialog::speedWarningText(int wpm, bool usRules)
{
    return (usRules ? QStringLiteral("US rules cap") : QStringLiteral("Your rules cap")) +
           QStringLiteral(" an automatic CW identification at %1 words per minute.").arg(wpm);
}

// Changes the threshold and the text together, then shows or hides the warning for the speed now
// in the box. With 0 the text is still written, but enableWhatApplies() keeps it hidden.
void CwDialog::setSpeedLimit(int wpm, bool usRules)
{
    m_warnAbove = wpm;
    speedWarning->setText(speedWarningText(wpm, usRules));
    enableWhatApplies();
}

// The one place that decides what can be used, run after each change that matters and after a
// test. It works from the widgets and the two members alone, so it can be called at any time once
// the widgets exist.
void CwDialog::enableWhatApplies()
{
    const bool own = ownMorseBox->isChecked();
    const int wpm = speedSpin->value();
    // A character speed is only ever faster than the speed: the spin box's floor follows the
    // speed (and pushes its value up with it). At the fastest speed nothing is faster.
    const bool fasterPossible = wpm < CwStyle::kFastestWpm;
    // With the speed at 20 the floor is 21, so a character speed of 18 moves up to 21. Lowering
    // the speed again lowers the floor but leaves the value at 21. The cap matters at the fastest
    // speed: a minimum above the maximum would make the spin box raise its maximum too.
    characterSpin->setMinimum(std::min(wpm + 1, CwStyle::kFastestWpm));

    speedSpin->setEnabled(own);
    pitchSpin->setEnabled(own);
    farnsworthBox->setEnabled(own && fasterPossible);
    characterSpin->setEnabled(own && fasterPossible && farnsworthBox->isChecked());
    // The recorded letters have no speed of ours to play: Test is for the Morse made here.
    testButton->setEnabled(own && m_tester);
    // Only a speed that would be used earns the warning.
    speedWarning->setVisible(own && m_warnAbove > 0 && wpm > m_warnAbove);
}

// Reads the widgets as they stand, so startTest() plays exactly what the caller would get after
// OK.
std::optional<CwStyle> CwDialog::style() const
{
    if (!ownMorseBox->isChecked())
        return std::nullopt;
    CwStyle chosen;
    chosen.wpm = speedSpin->value();
    chosen.pitch = pitchSpin->value();
    // The Farnsworth box can stay ticked while it is greyed out at the fastest speed. There the
    // character speed equals the speed, the comparison fails, and the style comes back without
    // one.
    if (farnsworthBox->isChecked() && characterSpin->value() > chosen.wpm)
        chosen.characterWpm = characterSpin->value();
    return chosen;
}

void CwDialog::startTest()
{
    const std::optional<CwStyle> chosen = style();
    if (!chosen || !m_tester)
        return;
    // Off while it plays, so that a second press does not stack call signs on the radio.
    testButton->setEnabled(false);
    std::optional<std::string> fault;
    // The tester returns only when it has played or failed, so the fault can be read straight
    // after. An error it throws is shown by the guard and leaves the fault empty, so that one
    // failure brings one box.
    ui::guarded(this, [&] { fault = m_tester(*chosen); });
    // Sets the button by the usual rule instead of simply switching it on, and before the error
    // box opens, so it is right again whatever came of the test.
    enableWhatApplies();
    if (fault)
        ui::showErrorBox(this, *fault);
}

} // namespace tavrix
