// SPDX-License-Identifier: GPL-3.0-or-later
#include "TOhmsCalc.h"

#include "core/OhmsLaw.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/Fonts.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace tavrix::quellor {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TOhmsCalc::TOhmsCalc(QWidget* owner)
    // No title-bar buttons at all: the dialog is left with Close only.
    : PlacedDialog(owner, FirstPlace::CentreOfScreen, {})
{
    setObjectName(QStringLiteral("OhmsCalc"));
    setWindowTitle(QStringLiteral("Calculate Ohm's Law"));
    setFixedSize(313, 146);
    setFont(ui::pixelFont(QStringLiteral("System"), 13));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, 0, 313, 120);

    Known1Label = new QLabel(QStringLiteral("Known1Label"), Panel1);
    Known1Label->setObjectName(QStringLiteral("Known1Label"));
    Known1Label->setGeometry(43, 16, 87, 16);
    Known2Label = new QLabel(QStringLiteral("Known2Label"), Panel1);
    Known2Label->setObjectName(QStringLiteral("Known2Label"));
    Known2Label->setGeometry(44, 48, 87, 16);

    Known1Edit = new QLineEdit(Panel1);
    Known1Edit->setObjectName(QStringLiteral("Known1Edit"));
    Known1Edit->setGeometry(152, 8, 121, 24);
    Known2Edit = new QLineEdit(Panel1);
    Known2Edit->setObjectName(QStringLiteral("Known2Edit"));
    Known2Edit->setGeometry(152, 40, 121, 24);

    RecalcBtn = new QPushButton(QStringLiteral("C&alculate"), Panel1);
    RecalcBtn->setObjectName(QStringLiteral("RecalcBtn"));
    RecalcBtn->setGeometry(32, 80, 89, 25);
    RecalcBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), Panel1);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(184, 80, 89, 25);

    StatBar = new QStatusBar(this);
    StatBar->setObjectName(QStringLiteral("StatBar"));
    StatBar->setSizeGripEnabled(false);
    StatBar->setGeometry(0, 120, 313, 26);
    m_statusText = new QLabel(StatBar);
    m_statusText->setObjectName(QStringLiteral("SimpleText"));
    m_statusText->setFont(ui::pixelFont(QStringLiteral("Arial"), 13, true));
    QPalette black = m_statusText->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_statusText->setPalette(black);
    StatBar->addWidget(m_statusText, 1);

    setTabOrder(Known1Edit, Known2Edit);
    setTabOrder(Known2Edit, RecalcBtn);
    setTabOrder(RecalcBtn, CloseBtn);
    Known1Edit->setFocus();

    for (QLineEdit* edit : {Known1Edit, Known2Edit}) {
        ui::LetterFilter::install(edit);
        // A shown result belongs to the texts it came from.
        connect(edit, &QLineEdit::textChanged, this, [this] { setStatusText({}); });
    }
    connect(RecalcBtn, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { RecalcBtnClick(); }); });
    connect(CloseBtn, &QPushButton::clicked, this, &TOhmsCalc::CloseBtnClick);
}

QString TOhmsCalc::statusText() const
{
    return m_statusText->text();
}

void TOhmsCalc::setStatusText(const QString& text)
{
    m_statusText->setText(text);
}

void TOhmsCalc::RecalcBtnClick()
{
    // An error leaves here at once: the status line keeps its text and the focus stays put.
    const auto status =
        ohms::calculate(m_formulaNumber, m_symbol.toStdString(), Known1Edit->text().toStdString(),
                        Known2Edit->text().toStdString(), ui::localeNumberFormat());
    if (status)
        setStatusText(QString::fromStdString(*status));
    else
        ui::dialogs().message(this, ui::MessageKind::Warning, fromView(ohms::kEmptyBoxWarning),
                              ui::MessageButtons::Ok);
    Known1Edit->setFocus();
}

void TOhmsCalc::CloseBtnClick()
{
    accept();
}

} // namespace tavrix::quellor
