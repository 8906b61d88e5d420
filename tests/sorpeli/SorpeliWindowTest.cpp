// SPDX-License-Identifier: GPL-3.0-or-later
// The band plan viewer's window on Qt's offscreen platform: charts, check marks, the legend,
// the notes and the caption.
#include "BandPlanWindow.h"
#include "suite/Application.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <map>

using tavrix::test::ScriptedDialogs;

namespace {

// Picture sizes, by the chart item or legend that shows them.
const std::map<QString, QSize> kSizes{
    {"chartBP", {400, 200}},           {"chart10M", {569, 200}},     {"chart12M", {566, 158}},
    {"chart15M", {564, 266}},     {"chart17M", {561, 140}},     {"chart20M", {553, 231}},
    {"chart30M", {567, 155}},     {"chart40M", {573, 275}},     {"chart60M", {593, 179}},
    {"chart80M", {560, 264}},     {"chart160M", {570, 189}},    {"chart6M", {559, 143}},
    {"chart2M", {558, 134}},      {"chart125M", {596, 170}},    {"chart70CM", {569, 141}},
    {"chart33CM", {561, 133}}, {"chart23CM", {592, 187}}, {"legendAction", {412, 438}},
};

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
    QCOMPARE(window->chartPicture->size(), QSize(400, 200));
    QCOMPARE(checkedItems(*window), QStringList{"chartBP"});
    QCOMPARE(window->height(), 200 + window->chartMenuBar->sizeHint().height());

    auto anonymous = start("");
    QCOMPARE(anonymous->windowTitle(), QStringLiteral("Sorpeli"));
}

void SorpeliWindowTest::everyChartShowsAtItsSize()
{
    auto window = start("");
    window->move(30, 40);
    for (const auto& [item, size] : kSizes) {
        window->findChild<QAction*>(item)->trigger();
        QCOMPARE(window->chartPicture->pixmap().size(), size);
        QCOMPARE(window->width(), size.width());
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
    QCOMPARE(window->chartPicture->size(), QSize(400, 200));
}

void SorpeliWindowTest::legendAndClickBack()
{
    auto window = start("");
    window->legendAction->trigger();
    QCOMPARE(window->chartPicture->size(), QSize(412, 438));
    QTest::mouseClick(window->chartPicture, Qt::LeftButton);
    QCOMPARE(window->chartPicture->size(), QSize(400, 200)); // back to the main screen

    window->findChild<QAction*>("chart6M")->trigger();
    window->legendAction->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"chart6M"});
    QTest::mouseClick(window->chartPicture, Qt::LeftButton);
    QCOMPARE(window->chartPicture->size(), QSize(559, 143));
    QTest::mouseClick(window->chartPicture, Qt::LeftButton); // a click on a chart keeps it
    QCOMPARE(window->chartPicture->size(), QSize(559, 143));
}

void SorpeliWindowTest::notesOfTheSelectedBand()
{
    auto window = start("");
    window->noteAction->trigger();
    QVERIFY(m_boxes->shown().isEmpty()); // nothing for the main screen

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
        QVERIFY2(box.text.size() >= 88 && box.text.size() <= 603, qPrintable(item->objectName()));
        for (const QString& line : box.text.split(QStringLiteral("\r\n")))
            QVERIFY2(line.size() <= 74 && !line.contains(u'\n'), qPrintable(line));
        QVERIFY(!notes.contains(box.text));
        notes << box.text;
    }
    QCOMPARE(notes.size(), 16);
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    SorpeliWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SorpeliWindowTest.moc"
