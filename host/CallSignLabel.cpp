// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSignLabel.h"

#include "core/HostSettings.h"

namespace tavrix {

CallSignLabel::CallSignLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("callSignLabel"));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont shown(QStringLiteral("Arial"));
    shown.setPointSize(36);
    setFont(shown);
}

void CallSignLabel::applyStored(const CallSignFont& stored)
{
    QFont shown = font();
    if (stored.color) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText,
                         QColor(stored.color->red, stored.color->green, stored.color->blue));
        setPalette(colours);
    }
    if (stored.size.unit == FontSize::Unit::Points)
        shown.setPointSize(stored.size.value);
    else if (stored.size.unit == FontSize::Unit::Pixels)
        shown.setPixelSize(stored.size.value);
    shown.setFamily(QString::fromStdString(stored.family));
    setFont(shown);
    const FontStyles styles = textToStyleSet(stored.styleText);
    shown.setBold(styles.bold);
    shown.setItalic(styles.italic);
    shown.setUnderline(styles.underline);
    shown.setStrikeOut(styles.strikeOut);
    setFont(shown);
}

ui::Dialogs::FontChoice CallSignLabel::look() const
{
    return {font(), palette().color(QPalette::WindowText)};
}

void CallSignLabel::showLook(const ui::Dialogs::FontChoice& look)
{
    setFont(look.font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, look.color);
    setPalette(colours);
}

} // namespace tavrix
