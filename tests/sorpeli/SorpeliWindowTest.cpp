// SPDX-License-Identifier: GPL-3.0-or-later
// The band plan viewer's window on Qt's offscreen platform: charts, check marks, the legend,
// the notes and the caption.
#include "TForm1.h"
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
    {"MS1", {400, 200}},           {"N10Meter1", {569, 200}},     {"N12Meter1", {566, 158}},
    {"N15Meter1", {564, 266}},     {"N17Meter1", {561, 140}},     {"N20Meter1", {553, 231}},
    {"N30Meter1", {567, 155}},     {"N40Meter1", {573, 275}},     {"N60Meter1", {593, 179}},
    {"N80Meter1", {560, 264}},     {"N160Meter1", {570, 189}},    {"N6Meter1", {559, 143}},
    {"N2Meter1", {558, 134}},      {"N125Meter1", {596, 170}},    {"N70Centimeter1", {569, 141}},
    {"N33Centimeter1", {561, 133}}, {"N23Centimeter1", {592, 187}}, {"Key1", {412, 438}},
};

QStringList checkedItems(const tavrix::sorpeli::TForm1& window)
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
    std::unique_ptr<tavrix::sorpeli::TForm1> start(const std::string& ini)
    {
        std::ofstream(m_dir->path().toStdString() + "/tavrix.ini") << ini;
        auto window = std::make_unique<tavrix::sorpeli::TForm1>();
        window->FormCreate(); // no host here: the frame refuses, but the window is set up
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
    QCOMPARE(window->Image1->size(), QSize(400, 200));
    QCOMPARE(checkedItems(*window), QStringList{"MS1"});
    QCOMPARE(window->height(), 200 + window->MainMenu1->sizeHint().height());

    auto anonymous = start("");
    QCOMPARE(anonymous->windowTitle(), QStringLiteral("Sorpeli"));
}

void SorpeliWindowTest::everyChartShowsAtItsSize()
{
    auto window = start("");
    window->move(30, 40);
    for (const auto& [item, size] : kSizes) {
        window->findChild<QAction*>(item)->trigger();
        QCOMPARE(window->Image1->pixmap().size(), size);
        QCOMPARE(window->width(), size.width());
        QCOMPARE(window->pos(), QPoint(30, 40)); // grows and shrinks to the right and down
    }
}

void SorpeliWindowTest::oneItemStaysChecked()
{
    auto window = start("");
    window->findChild<QAction*>("N40Meter1")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"N40Meter1"});
    window->findChild<QAction*>("N40Meter1")->trigger(); // chosen again: stays checked
    QCOMPARE(checkedItems(*window), QStringList{"N40Meter1"});
    window->findChild<QAction*>("N23Centimeter1")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"N23Centimeter1"});
    window->findChild<QAction*>("MS1")->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"MS1"});
    QCOMPARE(window->Image1->size(), QSize(400, 200));
}

void SorpeliWindowTest::legendAndClickBack()
{
    auto window = start("");
    window->Key1->trigger();
    QCOMPARE(window->Image1->size(), QSize(412, 438));
    QTest::mouseClick(window->Image1, Qt::LeftButton);
    QCOMPARE(window->Image1->size(), QSize(400, 200)); // back to the main screen

    window->findChild<QAction*>("N6Meter1")->trigger();
    window->Key1->trigger();
    QCOMPARE(checkedItems(*window), QStringList{"N6Meter1"});
    QTest::mouseClick(window->Image1, Qt::LeftButton);
    QCOMPARE(window->Image1->size(), QSize(559, 143));
    QTest::mouseClick(window->Image1, Qt::LeftButton); // a click on a chart keeps it
    QCOMPARE(window->Image1->size(), QSize(559, 143));
}

void SorpeliWindowTest::notesOfTheSelectedBand()
{
    auto window = start("");
    window->Note1->trigger();
    QVERIFY(m_boxes->shown().isEmpty()); // nothing for the main screen

    QStringList notes;
    for (const QAction* item : window->chartItems) {
        if (item->objectName() == "MS1")
            continue;
        const_cast<QAction*>(item)->trigger();
        window->Key1->trigger(); // the legend shown changes nothing about the note
        window->Note1->trigger();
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
