// SPDX-License-Identifier: GPL-3.0-or-later
// The band plan viewer's window on Qt's offscreen platform: charts, check marks, the legend,
// the notes and the caption.
#include "BandPlanWindow.h"
#include "suite/Application.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>
#include <fstream>

using tavrix::test::ScriptedDialogs;

namespace {

// What is wrong with how the window shows the picture stored as `name`, or nothing: the
// picture must show whole and unscaled, with the window fitted round it below its menu bar and
// not resizable.
QString pictureFault(const tavrix::sorpeli::BandPlanWindow& window, const QString& name)
{
    const QImage stored(QStringLiteral(":/charts/") + name);
    if (stored.isNull())
        return QStringLiteral("no picture ") + name;
    if (window.chartPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32) !=
        stored.convertToFormat(QImage::Format_RGB32))
        return QStringLiteral("another picture than ") + name + QStringLiteral(" is shown");
    if (window.chartPicture->size() != stored.size())
        return QStringLiteral("the picture is not shown whole at its own size");
    if (window.size() != QSize(stored.width(), stored.height() + window.chartMenuBar->sizeHint().height()))
        return QStringLiteral("the window does not fit the picture");
    if (window.minimumSize() != window.maximumSize())
        return QStringLiteral("the window can be resized");
    return {};
}

// The notes as written in the notes file: under each "[picture]" line the lines of its note,
// which the viewer shows joined by CR LF; comments and blank lines are no part of a note.
QMap<QString, QString> writtenNotes()
{
    QFile file(QStringLiteral(":/charts/NOTES"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> lines;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (text.startsWith(u'[') && text.endsWith(u']'))
            current = text.mid(1, text.size() - 2);
        else
            lines[current] << text;
    }
    QMap<QString, QString> notes;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        notes[it.key()] = it.value().join(QStringLiteral("\r\n"));
    return notes;
}

QStringList checkedItems(const tavrix::sorpeli::BandPlanWindow& window)
{
    QStringList checked;
    for (const QAction* item : window.chartItems)
        if (item->isChecked())
            checked << item->objectName();
    return checked;
}

} // namespace

class SorpeliWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_saved = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        m_boxes = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        m_boxes.reset();
        QDir::setCurrent(m_saved);
        m_dir.reset();
    }

    void startsOnTheMainScreenWithTheCallSign();
    void everyChartShowsAtItsSize();
    void oneItemStaysChecked();
    void legendAndClickBack();
    void notesOfTheSelectedBand();

private:
    std::unique_ptr<tavrix::sorpeli::BandPlanWindow> start(const std::string& ini)
    {
        std::ofstream(m_dir->path().toStdString() + "/tavrix.ini") << ini;
        auto window = std::make_unique<tavrix::sorpeli::BandPlanWindow>();
        window->startUp(); // no host here: the frame refuses, but the window is set up
        m_boxes->clear();
        return window;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_saved;
    std::unique_ptr<ScriptedDialogs> m_boxes;
};

void SorpeliWindowTest::startsOnTheMainScreenWithTheCallSign()
{
    auto window = start("[Settings]\nCallSign=Q1ABC\n");
    QCOMPARE(window->windowTitle(), QStringLiteral("Sorpeli for Q1ABC"));
    QCOMPARE(pictureFault(*window, "BP"), QString());
    QCOMPARE(checkedItems(*window), QStringList{"chartBP"});

    auto anonymous = start("");
    QCOMPARE(anonymous->windowTitle(), QStringLiteral("Sorpeli"));
}

void SorpeliWindowTest::everyChartShowsAtItsSize()
{
    auto window = start("");
    window->move(30, 40);
    QList<QPair<QAction*, QString>> pictures;
    for (QAction* item : window->chartItems)
        pictures << qMakePair(item, item->objectName().mid(int(qstrlen("chart"))));
    pictures << qMakePair(window->legendAction, QStringLiteral("KEY"));
    for (const auto& [item, picture] : pictures) {
        item->trigger();
        QCOMPARE(pictureFault(*window, picture), QString());
        QCOMPARE(window->pos(), QPoint(30, 40)); // grows and shrinks to the right and down
    }
}

void SorpeliWindowTest::oneItemStaysChecked()
{
    auto window = start("");
    window->findChild<QAction*>("chart40M")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"chart40M"});
    window->findChild<QAction*>("chart40M")->trigger(); // chosen again: stays checked
    QCOMPARE(checkedItems(*window), QStringList{"chart40M"});
    window->findChild<QAction*>("chart23CM")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"chart23CM"});
    window->findChild<QAction*>("chartBP")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"chartBP"});
    QCOMPARE(pictureFault(*window, "BP"), QString());
}

void SorpeliWindowTest::legendAndClickBack()
{
    auto window = start("");
    window->legendAction->trigger();
    QCOMPARE(pictureFault(*window, "KEY"), QString());
    QTest::mouseClick(window->chartPicture, Qt::LeftButton);
    QCOMPARE(pictureFault(*window, "BP"), QString()); // back to the main screen

    window->findChild<QAction*>("chart6M")->trigger();
    window->legendAction->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"chart6M"});
    QTest::mouseClick(window->chartPicture, Qt::LeftButton);
    QCOMPARE(pictureFault(*window, "6M"), QString());
    QTest::mouseClick(window->chartPicture, Qt::LeftButton); // a click on a chart keeps it
    QCOMPARE(pictureFault(*window, "6M"), QString());
}

void SorpeliWindowTest::notesOfTheSelectedBand()
{
    auto window = start("");
    window->noteAction->trigger();
    QVERIFY(m_boxes->shown().isEmpty()); // nothing for the main screen

    const QMap<QString, QString> written = writtenNotes();
    QVERIFY(!written.isEmpty());
    QStringList notes;
    for (const QAction* item : window->chartItems) {
        if (item->objectName() == "chartBP")
            continue;
        const_cast<QAction*>(item)->trigger();
        window->legendAction->trigger(); // the legend shown changes nothing about the note
        window->noteAction->trigger();
        QCOMPARE(m_boxes->shown().size(), notes.size() + 1);
        const auto& box = m_boxes->shown().last();
        QCOMPARE(box.kind, tavrix::ui::MessageKind::Information);
        // The note written for this band, broken into its lines as they were written.
        const QString picture = item->objectName().mid(int(qstrlen("chart")));
        QVERIFY2(written.contains(picture), qPrintable(picture));
        QCOMPARE(box.text, written[picture]);
        for (const QString& line : box.text.split(QStringLiteral("\r\n")))
            QVERIFY2(line.size() <= 74 && !line.contains(u'\n'), qPrintable(line));
        notes << picture;
    }
    // Every note written is for a band of the menu.
    QCOMPARE(QSet<QString>(notes.cbegin(), notes.cend()), QSet<QString>(written.keyBegin(), written.keyEnd()));
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    SorpeliWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SorpeliWindowTest.moc"
