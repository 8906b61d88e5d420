// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tavrix {

/// The ID Log window: every identification in the log, the newest first, read when the window
/// opens and on Refresh; Save a Copy writes the whole log, the oldest first, to a file the
/// operator chooses.
class IdLogWindow : public QDialog
{
    Q_OBJECT

public:
    /// `logPath` is the current log; the one moved aside before it is `logPath` + ".1".
    explicit IdLogWindow(std::string logPath, QWidget* parent = nullptr);

    /// Reads the log again.
    void refresh();
    /// Asks for a path and writes the copy there; a refusal goes to the error box.
    void saveCopy();

    static QString noEntriesText();

    QTableWidget* logTable = nullptr;
    QLabel* noEntriesLabel = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* saveCopyButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    std::string m_logPath;
    QString m_copyPath;
};

} // namespace tavrix
