// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an operator sees of a fixed-size window's layout, checked without repeating its
// coordinates: every control wholly inside the window, no two controls showing over each other
// (a frameless label counts where its text falls, not its whole box), every
// label's text shown whole, and a window that cannot be resized. The faults come back as texts,
// so that a check may run inside a modal dialog (where a failing QVERIFY would leave it open)
// and be compared after it has closed.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>

namespace tavrix::test {

namespace layout_detail {

inline QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Plain panels and the status bar only hold controls; everything else is a control of its own,
// whose inner parts (a table's headers, a button's label) are its own business.
inline bool isContainer(const QWidget* widget)
{
    const char* type = widget->metaObject()->className();
    return qstrcmp(type, "QWidget") == 0 || qstrcmp(type, "QFrame") == 0 || qobject_cast<const QStatusBar*>(widget);
}

inline void collect(const QWidget& window, const QWidget* parent, QList<const QWidget*>& controls,
                    QList<const QWidget*>& containers)
{
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&window))
            continue;
        if (isContainer(widget)) {
            containers << widget;
            collect(window, widget, controls, containers);
        } else {
            controls << widget;
        }
    }
}

inline QRect inWindow(const QWidget& window, const QWidget* widget)
{
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// Where a control shows anything, in the window's coordinates: for a frameless label only where
// its text falls (an empty one shows nothing), for anything else its whole rectangle.
inline QRect seenIn(const QWidget& window, const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label || label->frameShape() != QFrame::NoFrame || label->textFormat() == Qt::RichText ||
        !label->pixmap().isNull())
        return inWindow(window, widget);
    if (label->text().isEmpty())
        return {};
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    return text.translated(widget->mapTo(&window, QPoint(0, 0)));
}

} // namespace layout_detail

/// The faults of a window's layout; empty when there are none.
inline QStringList layoutFaults(const QWidget& window)
{
    using namespace layout_detail;
    QStringList faults;
    if (window.minimumSize() != window.maximumSize())
        faults << QStringLiteral("the window can be resized");
    if (window.size() != window.minimumSize())
        faults << QStringLiteral("the window is not at its fixed size");

    QList<const QWidget*> controls;
    QList<const QWidget*> containers;
    collect(window, &window, controls, containers);
    if (controls.isEmpty())
        faults << QStringLiteral("no controls");

    for (const QWidget* widget : containers + controls) {
        const QRect place = inWindow(window, widget);
        if (!window.rect().contains(place))
            faults << QStringLiteral("%1 at %2,%3 %4x%5 is not wholly inside the %6x%7 window")
                          .arg(nameOf(widget))
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height())
                          .arg(window.width())
                          .arg(window.height());
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (seenIn(window, controls[i]).intersects(seenIn(window, controls[j])))
                faults << QStringLiteral("%1 and %2 overlap").arg(nameOf(controls[i]), nameOf(controls[j]));

    for (const QWidget* widget : controls) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            if (label->sizeHint().width() > label->width())
                faults << QStringLiteral("%1 cuts its text \"%2\": %3 pixels wide, needs %4")
                              .arg(nameOf(label), label->text())
                              .arg(label->width())
                              .arg(label->sizeHint().width());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            QString caption = button->text();
            caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            if (button->fontMetrics().horizontalAdvance(caption) > button->width())
                faults << QStringLiteral("%1 is too narrow for \"%2\"").arg(nameOf(button), caption);
        }
    }
    return faults;
}

} // namespace tavrix::test
