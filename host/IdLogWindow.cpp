// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdLogWindow.h"

#include "core/Error.h"
#include "core/IdLog.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

namespace tavrix {

namespace {

// The whole log as one file: the header, then every entry the oldest first.
std::string copyText(const std::vector<IdLogEntry>& newestFirst)
{
    // The header gets its line break here, but the loop adds none, so the break after each entry
    // has to come from idlog::line.
    std::string text(idlog::kHeader);
    text += '\n';
    // Walks the vector backwards because it arrives newest first: entries C, B, A come out as A,
    // B, C.
    for (auto entry = newestFirst.rbegin(); entry != newestFirst.rend(); ++entry)
        text += idlog::line(*entry);
    return text;
}

// Written beside the target and renamed over it, so that a full disk or a crash never leaves
// half a copy in place of a whole file.
void writeCopy(const QString& path, const std::string& text)
{
    // Built up front so that a failed open, write or commit all raise the same message.
    const Error refused("Unable to write to " + path.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw refused;
    // A short write counts as a failure, as does the -1 that write returns on an error. The order
    // matters: commit runs only after every byte was accepted, and if it is never reached,
    // QSaveFile discards its temporary file and the target keeps its old content.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        throw refused;
}

} // namespace

IdLogWindow::IdLogWindow(std::string logPath, QWidget* parent)
    : QDialog(parent), m_logPath(std::move(logPath))
{
    setObjectName(QStringLiteral("idLogWindow"));
    setWindowTitle(QStringLiteral("ID Log"));

    // The seven columns must agree with the header labels below and with refresh, which fills
    // column 0 with the time and columns 1 to 6 from its field array.
    logTable = new QTableWidget(0, 7, this);
    logTable->setObjectName(QStringLiteral("logTable"));
    logTable->setHorizontalHeaderLabels({QStringLiteral("Time (UTC)"), QStringLiteral("Call sign"),
                                         QStringLiteral("Sound"), QStringLiteral("Reason"),
                                         QStringLiteral("Keying"), QStringLiteral("Channel"),
                                         QStringLiteral("Outcome")});
    logTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    logTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    logTable->setWordWrap(false);
    logTable->verticalHeader()->hide();
    logTable->horizontalHeader()->setStretchLastSection(true);

    noEntriesLabel = new QLabel(noEntriesText(), this);
    noEntriesLabel->setObjectName(QStringLiteral("noEntriesLabel"));

    refreshButton = new QPushButton(QStringLiteral("&Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with that off here and on
    // the copy button, Enter goes to Close even when one of them has the focus.
    refreshButton->setAutoDefault(false);
    saveCopyButton = new QPushButton(QStringLiteral("&Save a Copy..."), this);
    saveCopyButton->setObjectName(QStringLiteral("saveCopyButton"));
    saveCopyButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(refreshButton);
    buttonRow->addWidget(saveCopyButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logTable, 1);
    layout->addWidget(noEntriesLabel);
    layout->addLayout(buttonRow);
    resize(720, 420);

    connect(refreshButton, &QPushButton::clicked, this, &IdLogWindow::refresh);
    connect(saveCopyButton, &QPushButton::clicked, this, &IdLogWindow::saveCopy);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because refresh fills the table and shows or hides the label, so both must exist
    // by now.
    refresh();
}

QString IdLogWindow::noEntriesText()
{
    return QStringLiteral("No identification has been logged yet.");
}

void IdLogWindow::refresh()
{
    // Read before the table is touched, so the old rows stay in place until the new entries are at
    // hand.
    const std::vector<IdLogEntry> entries = idlog::readNewestFirst(m_logPath);
    // Holds back repainting while the rows are rebuilt; it must be paired with the call that turns
    // updates on again, or the table would stay frozen.
    logTable->setUpdatesEnabled(false);
    // Deletes the old items but keeps the header labels, which clear() would remove too.
    logTable->clearContents();
    logTable->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (const IdLogEntry& entry : entries) {
        // Pointers into the current entry, in the order of the header labels after the time.
        const std::string* const fields[] = {&entry.callSign, &entry.sound, &entry.reason, &entry.keying,
                                             &entry.channel, &entry.outcome};
        logTable->setItem(row, 0, new QTableWidgetItem(ui::toQString(idlog::utcText(entry.time))));
        // The array starts at column 1, hence the shift: column 1 takes fields[0], the call sign,
        // and column 6 takes fields[5], the outcome.
        for (int column = 1; column <= 6; ++column)
            logTable->setItem(row, column, new QTableWidgetItem(ui::toQString(*fields[column - 1])));
        ++row;
    }
    // Has to follow the filling, since the widths are measured from the cell contents.
    logTable->resizeColumnsToContents();
    logTable->setUpdatesEnabled(true);
    noEntriesLabel->setVisible(entries.empty());
}

void IdLogWindow::saveCopy()
{
    const QString suggested =
        m_copyPath.isEmpty() ? QDir::home().filePath(QStringLiteral("tavrix-id.csv")) : m_copyPath;
    const auto path = ui::dialogs().saveFileName(this, QStringLiteral("Log files (*.log *.csv)"), suggested);
    if (!path)
        return;
    // Remembered before the checks and the write, so even a path that is then refused or fails is
    // suggested next time; a cancelled dialog leaves the earlier one.
    m_copyPath = *path;
    // A copy over the log itself would rewrite it, and could drop a line appended meanwhile.
    if (QFileInfo(*path).canonicalFilePath() == QFileInfo(ui::toQString(m_logPath)).canonicalFilePath() &&
        QFileInfo::exists(*path)) {
        // Comparing canonical paths also catches the log reached through a symbolic link. A
        // missing file has an empty canonical path, so two missing files would compare equal; the
        // existence test keeps a new copy from being refused for that.
        ui::showErrorBox(this, "The copy must go to another file than the log itself");
        return;
    }
    // Read afresh: the copy holds what the log holds now, not what the table showed.
    ui::guarded(this, [&] { writeCopy(*path, copyText(idlog::readNewestFirst(m_logPath))); });
}

} // namespace tavrix
