// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrix::ui {

namespace {

struct NamedColor
{
    const char* name;
    QRgb rgb;
};

// The sixteen colours of the classic font dialogs' colour list.
constexpr NamedColor kColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(const Dialogs::FontChoice& initial, QWidget* parent)
    : QDialog(parent), m_fonts(new QFontDialog(initial.font, this)), m_colors(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Font"));
    setObjectName(QStringLiteral("fontDialog"));
    m_fonts->setObjectName(QStringLiteral("Fonts"));
    // Embedded: its own buttons give way to ours, and it stays inside this dialog.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setCurrentFont(initial.font);

    m_colors->setObjectName(QStringLiteral("Color"));
    for (const NamedColor& named : kColors)
        m_colors->addItem(swatch(QColor(named.rgb)), QString::fromLatin1(named.name), QColor(named.rgb));
    int current = m_colors->findData(initial.color);
    if (current < 0) {
        m_colors->addItem(swatch(initial.color), QStringLiteral("Custom"), initial.color);
        current = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(current);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("&Color:"), m_colors);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("Apply"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FontDialog::applied);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

Dialogs::FontChoice FontDialog::choice() const
{
    return {m_fonts->currentFont(), m_colors->currentData().value<QColor>()};
}

} // namespace tavrix::ui
