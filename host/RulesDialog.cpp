// SPDX-License-Identifier: GPL-3.0-or-later
#include "RulesDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrix {

namespace {

/// The radio button's caption of each choice, with its key letter.
QString caption(Administration administration)
{
    switch (administration) {
    case Administration::Us:
        return QStringLiteral("&United States");
    case Administration::Ca:
        return QStringLiteral("&Canada");
    case Administration::De:
        return QStringLiteral("&Germany");
    case Administration::Au:
        return QStringLiteral("&Australia");
    case Administration::Uk:
        return QStringLiteral("United &Kingdom");
    case Administration::Jp:
        return QStringLiteral("&Japan");
    case Administration::Custom:
        break;
    }
    return QStringLiteral("Cu&stom");
}

} // namespace

QString RulesDialog::customMeaning()
{
    return QStringLiteral("Custom: the interval, the start ID and the CW speed as set in tavrix.ini "
                          "(ID_Interval, ID_At_Start, CW_Warn_WPM).");
}

RulesDialog::RulesDialog(std::optional<Administration> chosen, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rules"));
    setObjectName(QStringLiteral("rulesDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Identify by the rules of:"), this);
    layout->addWidget(intro);

    choices = new QButtonGroup(this);
    const auto add = [&](Administration administration, const QString& meaning) {
        auto* button = new QRadioButton(caption(administration), this);
        const std::string_view word = administrationWord(administration);
        button->setObjectName(QString::fromUtf8(word.data(), qsizetype(word.size())));
        button->setChecked(chosen == administration);
        choices->addButton(button, static_cast<int>(administration));
        layout->addWidget(button);
        auto* line = new QLabel(meaning, this);
        line->setWordWrap(true);
        line->setIndent(22);
        line->setMinimumWidth(420);
        layout->addWidget(line);
    };
    for (const AdministrationRule& rule : administrationRules())
        add(rule.administration, QString::fromUtf8(rule.meaning.data(), qsizetype(rule.meaning.size())));
    add(Administration::Custom, customMeaning());
    layout->addWidget(new QLabel(QStringLiteral("The Interval menu's ten minutes or beacon time stay as they are."),
                                 this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    okButton->setObjectName(QStringLiteral("OK"));
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    okButton->setEnabled(chosen.has_value());
    connect(choices, &QButtonGroup::idClicked, this, [this] { okButton->setEnabled(true); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<Administration> RulesDialog::choice() const
{
    const int id = choices->checkedId();
    if (id < 0)
        return std::nullopt;
    return static_cast<Administration>(id);
}

} // namespace tavrix
