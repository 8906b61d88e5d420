// SPDX-License-Identifier: GPL-3.0-or-later
// The SWR, radio horizon and harmonics windows on Qt's offscreen platform.
#include "mivune/TForm1.h"
#include "pomarit/TForm1.h"
#include "swr/TForm1.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;

namespace {

template <class Window>
std::unique_ptr<Window> shown()
{
    auto window = std::make_unique<Window>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

QStringList rowsOf(const tavrix::mivune::TForm1& window)
{
    QStringList rows;
    for (const QLabel* result : window.ST)
        rows << result->text();
    return rows;
}

} // namespace

class ToolWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_boxes = std::make_unique<ScriptedDialogs>(); }
    void cleanup() { m_boxes.reset(); }

    void swrOpensReadyAndCalculates();
    void swrShortCutsAndErrors();
    void swrTypedLettersAreDropped();
    void horizonFocusesTheHeightAndCalculates();
    void harmonicsRowsAndTheirReset();
    void harmonicsWarnsAndReports();
    void harmonicsOverflowLeavesLaterRows();

private:
    std::unique_ptr<ScriptedDialogs> m_boxes;
};

void ToolWindowsTest::swrOpensReadyAndCalculates()
{
    auto window = shown<tavrix::swr::TForm1>();
    QCOMPARE(window->size(), QSize(217, 121));
    QCOMPARE(window->windowTitle(), QStringLiteral("SWR Calculator"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("0"));
    QCOMPARE(window->Label1->text(), QStringLiteral("SWR is ?"));
    QCOMPARE(QApplication::focusWidget(), window->Button2);

    QTest::keyClick(window.get(), Qt::Key_Tab); // the forward power, all selected
    QCOMPARE(QApplication::focusWidget(), window->Edit1);
    QTest::keyClicks(window->Edit1, "100");
    QTest::keyClick(window.get(), Qt::Key_Tab);
    QTest::keyClicks(window->Edit2, "4");
    QTest::keyClick(window->Edit2, Qt::Key_Return); // OK is the default button
    QCOMPARE(window->Label1->text(), QStringLiteral("SWR is 1.5:1"));
    QCOMPARE(QApplication::focusWidget(), window->Edit2); // the focus stays where it was

    QTest::keyClicks(window->Edit2, "0");
    QCOMPARE(window->Label1->text(), QStringLiteral("SWR is ?"));
}

void ToolWindowsTest::swrShortCutsAndErrors()
{
    tavrix::ui::setApplicationTitle(QStringLiteral("SWR Calculator"));
    auto window = shown<tavrix::swr::TForm1>();
    window->Edit2->setText(QStringLiteral("junk"));
    for (const char* forward : {"0", ""}) {
        window->Edit1->setText(QString::fromLatin1(forward));
        QTest::mouseClick(window->Button2, Qt::LeftButton);
        QCOMPARE(window->Label1->text(), QStringLiteral("SWR is ?"));
    }
    QVERIFY(m_boxes->shown().isEmpty());

    window->Edit1->setText(QStringLiteral("100"));
    window->Edit2->setText(QStringLiteral("100"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("SWR Calculator"));
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(window->Label1->text(), QStringLiteral("SWR is ?"));
    tavrix::ui::setApplicationTitle({});
}

void ToolWindowsTest::swrTypedLettersAreDropped()
{
    auto window = shown<tavrix::swr::TForm1>();
    window->Edit1->clear();
    QTest::keyClicks(window->Edit1, "1e5");
    QCOMPARE(window->Edit1->text(), QStringLiteral("15"));
}

void ToolWindowsTest::horizonFocusesTheHeightAndCalculates()
{
    auto window = shown<tavrix::pomarit::TForm1>();
    QCOMPARE(window->size(), QSize(218, 122));
    QCOMPARE(QApplication::focusWidget(), window->Edit1);
    QCOMPARE(window->Edit1->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(window->Edit1, "1f00"); // replaces the selected "0"; the letter is dropped
    QCOMPARE(window->Edit1->text(), QStringLiteral("100"));
    QTest::keyClick(window->Edit1, Qt::Key_Return);
    QCOMPARE(window->Label2->text(), QStringLiteral("14.0 Miles to Radio Horizon."));
    QTest::keyClick(window->Edit1, Qt::Key_Backspace);
    QCOMPARE(window->Label2->text(), QStringLiteral("? Miles to Radio Horizon."));

    window->Edit1->setText(QStringLiteral("-100"));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("Tool_windows_test")); // no title of its own
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Invalid floating point operation."));
}

void ToolWindowsTest::harmonicsRowsAndTheirReset()
{
    auto window = shown<tavrix::mivune::TForm1>();
    QCOMPARE(window->size(), QSize(210, 354));
    QCOMPARE(QApplication::focusWidget(), window->Edit1);
    QVERIFY(window->RB1->isChecked());
    QTest::keyClicks(window->Edit1, "14.2");
    QTest::keyClick(window->Edit1, Qt::Key_Return);
    const QStringList up{"28.400", "42.600", "56.800", "71.000", "85.200",
                         "99.400", "113.600", "127.800", "142.000", "156.200"};
    QCOMPARE(rowsOf(*window), up);

    window->RB2->click(); // a new direction shows only at the next Calculate
    QCOMPARE(rowsOf(*window), up);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QCOMPARE(window->ST[0]->text(), QStringLiteral("7.100"));

    QTest::keyClicks(window->Edit1, "5");
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QTest::mouseClick(window->Button2, Qt::LeftButton); // Clear
    QCOMPARE(window->Edit1->text(), QString());
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
    QCOMPARE(QApplication::focusWidget(), window->Edit1);
}

void ToolWindowsTest::harmonicsWarnsAndReports()
{
    auto window = shown<tavrix::mivune::TForm1>();
    window->Button1->setFocus();
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, tavrix::ui::MessageKind::Warning);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Primary Frequency must be entered..."));
    QCOMPARE(QApplication::focusWidget(), window->Edit1);

    window->Edit1->setText(QStringLiteral("   "));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("'   ' is not a valid floating point value."));
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
}

void ToolWindowsTest::harmonicsOverflowLeavesLaterRows()
{
    auto window = shown<tavrix::mivune::TForm1>();
    window->Edit1->setText(QStringLiteral("1"));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    // Rows shown, then a frequency whose third multiple overflows, entered without a change
    // event clearing the rows (as pasting over the same text would not).
    QSignalBlocker quiet(window->Edit1);
    window->Edit1->setText(QStringLiteral("8e307"));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("Floating point overflow."));
    QCOMPARE(window->ST[0]->text(), QStringLiteral("1.6E308"));
    QCOMPARE(window->ST[1]->text(), QStringLiteral("3.000"));
    QCOMPARE(window->ST[9]->text(), QStringLiteral("11.000"));
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    ToolWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ToolWindowsTest.moc"
