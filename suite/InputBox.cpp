// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrix::ui {

InputBox::InputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)), m_default(defaultText)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("inputBox"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    layout->addWidget(label);

    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setMaxLength(kMaxLength);
    m_edit->setText(defaultText);
    m_edit->selectAll();
    m_edit->setMinimumWidth(260);
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);
    m_more = new QFormLayout;
    layout->addLayout(m_more);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* InputBox::addField(const QString& label, const QString& text, const QString& objectName)
{
    auto* field = new QLineEdit(text, this);
    field->setObjectName(objectName);
    field->setMaxLength(kMaxLength);
    m_more->addRow(label, field);
    return field;
}

QString InputBox::answer() const
{
    return result() == QDialog::Accepted ? m_edit->text() : m_default;
}

} // namespace tavrix::ui
