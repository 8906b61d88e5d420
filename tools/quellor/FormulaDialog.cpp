// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaDialog.h"

#include "core/OhmsLaw.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/Fonts.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"
#include "suite/QtText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace tavrix::quellor {

FormulaDialog::FormulaDialog(QWidget* owner)
    // No title-bar buttons at all: the dialog is left with Close only.
    : PlacedDialog(owner, FirstPlace::CentreOfScreen, {})
{
    setObjectName(QStringLiteral("formulaDialog"));
    setWindowTitle(QStringLiteral("Calculate Ohm's Law"));
    setFixedSize(313, 146);
    setFont(ui::pixelFont(QStringLiteral("System"), 13));

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, 0, 313, 120);

    firstLabel = new QLabel(QStringLiteral("Known1Label"), panel);
    firstLabel->setObjectName(QStringLiteral("firstLabel"));
    firstLabel->setGeometry(43, 16, 87, 16);
    secondLabel = new QLabel(QStringLiteral("Known2Label"), panel);
    secondLabel->setObjectName(QStringLiteral("secondLabel"));
    secondLabel->setGeometry(44, 48, 87, 16);

    firstEdit = new QLineEdit(panel);
    firstEdit->setObjectName(QStringLiteral("firstEdit"));
    firstEdit->setGeometry(152, 8, 121, 24);
    secondEdit = new QLineEdit(panel);
    secondEdit->setObjectName(QStringLiteral("secondEdit"));
    secondEdit->setGeometry(152, 40, 121, 24);

    recalculateButton = new QPushButton(QStringLiteral("C&alculate"), panel);
    recalculateButton->setObjectName(QStringLiteral("recalculateButton"));
    recalculateButton->setGeometry(32, 80, 89, 25);
    recalculateButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("&Close"), panel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(184, 80, 89, 25);

    statusLine = new QStatusBar(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setSizeGripEnabled(false);
    statusLine->setGeometry(0, 120, 313, 26);
    m_statusText = new QLabel(statusLine);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setFont(ui::pixelFont(QStringLiteral("Arial"), 13, true));
    QPalette black = m_statusText->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_statusText->setPalette(black);
    statusLine->addWidget(m_statusText, 1);

    setTabOrder(firstEdit, secondEdit);
    setTabOrder(secondEdit, recalculateButton);
    setTabOrder(recalculateButton, closeButton);
    firstEdit->setFocus();

    for (QLineEdit* edit : {firstEdit, secondEdit}) {
        ui::LetterFilter::install(edit);
        // A shown result belongs to the texts it came from.
        connect(edit, &QLineEdit::textChanged, this, [this] { setStatusText({}); });
    }
    connect(recalculateButton, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { recalculate(); }); });
    connect(closeButton, &QPushButton::clicked, this, &FormulaDialog::closeCalculator);
}

QString FormulaDialog::statusText() const
{
    return m_statusText->text();
}

void FormulaDialog::setStatusText(const QString& text)
{
    m_statusText->setText(text);
}

void FormulaDialog::recalculate()
{
    // An error leaves here at once: the status line keeps its text and the focus stays put.
    const auto status =
        ohms::calculate(m_formulaNumber, m_symbol.toStdString(), firstEdit->text().toStdString(),
                        secondEdit->text().toStdString(), ui::localeNumberFormat());
    if (status)
        setStatusText(QString::fromStdString(*status));
    else
        ui::dialogs().message(this, ui::MessageKind::Warning, ui::toQString(ohms::kEmptyBoxWarning),
                              ui::MessageButtons::Ok);
    firstEdit->setFocus();
}

void FormulaDialog::closeCalculator()
{
    accept();
}

} // namespace tavrix::quellor
