// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "FontDialog.h"
#include "InputBox.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <QMessageBox>

namespace tavrix::ui {

namespace {

Dialogs* g_replacement = nullptr;

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirm:
        return QStringLiteral("Confirm");
    }
    return {};
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirm:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The standard message box, except that a message which breaks its own lines is shown with
// exactly those lines: the stock box wraps anything wider than 500 pixels again, adding breaks
// of its own in the middle of the message's lines.
class MessageBox : public QMessageBox
{
public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        if (!text.contains(u'\n') && !text.contains(u'\r'))
            return;
        // Each line as it stands; a CR LF or LF CR pair is one break.
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
        lines.replace(u'\r', u'\n');
        setTextFormat(Qt::RichText);
        setText(QStringLiteral("<p style=\"white-space:pre\">") + lines.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) +
                QStringLiteral("</p>"));
    }
};

} // namespace

Answer QtDialogs::message(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons)
{
    MessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::NoButton, parent);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or the close box: the negative answer of the box.
        return buttons == MessageButtons::YesNo ? Answer::No
                                                : (buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel);
    }
}

std::optional<QString> QtDialogs::inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& defaultText)
{
    InputBox box(caption, prompt, defaultText, parent);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.answer();
}

std::optional<Dialogs::CallSignEntry> QtDialogs::callSignBox(QWidget* parent, const QString& caption,
                                                            const QString& prompt, const CallSignEntry& defaults)
{
    InputBox box(caption, prompt, defaults.call, parent);
    QLineEdit* prefix = box.addField(QStringLiteral("&Prefix (visiting, such as DL/):"), defaults.prefix,
                                     QStringLiteral("prefixEdit"));
    QLineEdit* suffix =
        box.addField(QStringLiteral("&Suffix (such as /P):"), defaults.suffix, QStringLiteral("suffixEdit"));
    // Letters, digits and one "/"; whether it is on the call's side is the caller's rule.
    const QRegularExpression designator(QStringLiteral("[A-Za-z0-9]*/?[A-Za-z0-9]*"));
    prefix->setValidator(new QRegularExpressionValidator(designator, prefix));
    suffix->setValidator(new QRegularExpressionValidator(designator, suffix));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return CallSignEntry{box.answer(), prefix->text(), suffix->text()};
}

void QtDialogs::errorBox(QWidget* parent, const QString& title, const QString& text)
{
    MessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& filter, const QString& initialPath)
{
    const QString path = QFileDialog::getSaveFileName(parent, QString(), initialPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<Dialogs::FontChoice> QtDialogs::chooseFont(QWidget* parent, const FontChoice& initial,
                                                         const std::function<void(const FontChoice&)>& apply)
{
    FontDialog dialog(initial, parent);
    QObject::connect(&dialog, &FontDialog::applied, &dialog, [&] { apply(dialog.choice()); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

Dialogs& dialogs()
{
    static QtDialogs real;
    return g_replacement ? *g_replacement : real;
}

void setDialogs(Dialogs* replacement)
{
    g_replacement = replacement;
}

} // namespace tavrix::ui
