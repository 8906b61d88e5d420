// SPDX-License-Identifier: GPL-3.0-or-later
#include "LetterFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavrix::ui {

namespace {

bool typesAnAsciiLetter(const QKeyEvent& key)
{
    // With Ctrl, Alt or Meta held the key is a command (select all, an access key), not typing.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

LetterFilter::LetterFilter(QObject* parent) : QObject(parent) {}

void LetterFilter::install(QLineEdit* edit)
{
    edit->installEventFilter(new LetterFilter(edit));
}

bool LetterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && typesAnAsciiLetter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace tavrix::ui
