// SPDX-License-Identifier: GPL-3.0-or-later
// The SWR, radio horizon and harmonics windows on Qt's offscreen platform.
#include "core/Calculators.h"
#include "core/NumberText.h"
#include "mivune/HarmonicsWindow.h"
#include "pomarit/HorizonWindow.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "suite/LocaleNumberFormat.h"
#include "swr/SwrWindow.h"
#include "tests/support/Files.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;

namespace {

// The window comes back only after the wait for activation, because the tests read
// QApplication::focusWidget(), which is null while no window of the program is active. A wait that
// runs out gives a warning and not a failure, so the first sign of it in a test is usually a focus
// check that fails.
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

// Keeps the order of the labels and takes in blank ones, so comparing the result with a list also
// checks how many rows the window has.
QStringList rowsOf(const tavrix::mivune::HarmonicsWindow& window)
{
    QStringList rows;
    for (const QLabel* result : window.rowLabels)
        rows << result->text();
    return rows;
}

// The rows the core's calculation gives for a frequency typed as `text`, second to eleventh
// multiple (or divisor).
QStringList coreRows(const char* text, tavrix::calculators::Direction direction)
{
    // One format both reads the typed text and writes the rows, so the two sides agree on the
    // decimal sign.
    const tavrix::NumberFormat format = tavrix::ui::localeNumberFormat();
    const long double frequency = tavrix::parseNumber(text, format);
    QStringList rows;
    // Ten factors give ten rows: row i holds factor i + 2, so row 0 is the double (or half) and
    // row 9 the eleventh.
    for (int factor = 2; factor <= 11; ++factor)
        rows << QString::fromStdString(tavrix::calculators::harmonicText(frequency, factor, direction, format));
    return rows;
}

} // namespace

// A macro and not a function, because QVERIFY2 returns from the function it stands in: here that
// ends the test itself, and the failure is reported at the line that used the macro. The do/while
// makes it a single statement that takes a semicolon.
#define VERIFY_LAID_OUT(window)                                                                    \
    do {                                                                                           \
        const QStringList faults = tavrix::test::layoutFaults(window);                             \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));                 \
    } while (false)

// Qt Test runs each private slot as a test, except init() and cleanup(), which it calls before and
// after each one. Every test therefore has a ScriptedDialogs of its own, and shown()[0] is the
// first box of that test. The class is declared in a .cpp file, so its moc output has to be
// included at the end of it.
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
    void aWindowOffEveryScreenComesBack();

private:
    // Set only between init() and cleanup(). It collects the boxes a window raises in the order
    // they came, so a test that expects a second box looks at index 1 and a size of 2.
    std::unique_ptr<ScriptedDialogs> m_boxes;
};

void ToolWindowsTest::swrOpensReadyAndCalculates()
{
    auto window = shown<tavrix::swr::SwrWindow>();
    VERIFY_LAID_OUT(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("SWR Calculator"));
    QCOMPARE(window->forwardPowerEdit->text(), QStringLiteral("0"));
    QCOMPARE(window->resultLabel->text(), QStringLiteral("SWR is ?"));
    QCOMPARE(QApplication::focusWidget(), window->okButton);

    QTest::keyClick(window.get(), Qt::Key_Tab); // the forward power, all selected
    QCOMPARE(QApplication::focusWidget(), window->forwardPowerEdit);
    // The digits replace the selected "0". Without the selection they would join it, and a cursor
    // in front of it would make "1000" out of "100".
    QTest::keyClicks(window->forwardPowerEdit, "100");
    QTest::keyClick(window.get(), Qt::Key_Tab);
    QTest::keyClicks(window->reversePowerEdit, "4");
    QTest::keyClick(window->reversePowerEdit, Qt::Key_Return); // OK is the default button
    // A reverse power of 4 against 100 forward reflects sqrt(4 / 100) = 0.2 of the voltage, and (1
    // + 0.2) / (1 - 0.2) = 1.5.
    QCOMPARE(window->resultLabel->text(), QStringLiteral("SWR is 1.5:1"));
    QCOMPARE(QApplication::focusWidget(), window->reversePowerEdit); // the focus stays where it was
    VERIFY_LAID_OUT(*window); // the result shows whole

    // One more digit, with no press of OK, has to take the result back to "?", so that an old
    // ratio never stands beside new input.
    QTest::keyClicks(window->reversePowerEdit, "0");
    QCOMPARE(window->resultLabel->text(), QStringLiteral("SWR is ?"));
}

void ToolWindowsTest::swrShortCutsAndErrors()
{
    // The title belongs to the whole program, not to the window, and must be set before the box
    // appears that is expected to carry it.
    tavrix::ui::setApplicationTitle(QStringLiteral("SWR Calculator"));
    auto window = shown<tavrix::swr::SwrWindow>();
    // setText puts in letters that typing would drop. With a forward power of "0" or nothing the
    // answer is "?" and no box appears, so the unreadable reverse power must not lead to a
    // complaint in that case.
    window->reversePowerEdit->setText(QStringLiteral("junk"));
    for (const char* forward : {"0", ""}) {
        window->forwardPowerEdit->setText(QString::fromLatin1(forward));
        QTest::mouseClick(window->okButton, Qt::LeftButton);
        QCOMPARE(window->resultLabel->text(), QStringLiteral("SWR is ?"));
    }
    QVERIFY(m_boxes->shown().isEmpty());

    // Equal powers are the edge of the allowed range: the reflected share is sqrt(100 / 100) = 1,
    // and the ratio would divide by 1 - 1 = 0. The limit is therefore strict, and 100 against 100
    // is refused.
    window->forwardPowerEdit->setText(QStringLiteral("100"));
    window->reversePowerEdit->setText(QStringLiteral("100"));
    QTest::mouseClick(window->okButton, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("SWR Calculator"));
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("The reverse power must be less than the forward power."));
    QCOMPARE(window->resultLabel->text(), QStringLiteral("SWR is ?"));
    // The tests share one process, and horizonFocusesTheHeightAndCalculates expects a box title
    // that appears only while none is set.
    tavrix::ui::setApplicationTitle({});
}

void ToolWindowsTest::swrTypedLettersAreDropped()
{
    auto window = shown<tavrix::swr::SwrWindow>();
    window->forwardPowerEdit->clear();
    // Each key is filtered by itself: the "e" is dropped and the digits stay, which leaves 15 and
    // not 100000.
    QTest::keyClicks(window->forwardPowerEdit, "1e5");
    QCOMPARE(window->forwardPowerEdit->text(), QStringLiteral("15"));
}

void ToolWindowsTest::horizonFocusesTheHeightAndCalculates()
{
    auto window = shown<tavrix::pomarit::HorizonWindow>();
    VERIFY_LAID_OUT(*window);
    QCOMPARE(QApplication::focusWidget(), window->heightEdit);
    QCOMPARE(window->heightEdit->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(window->heightEdit, "1f00"); // replaces the selected "0"; the letter is dropped
    QCOMPARE(window->heightEdit->text(), QStringLiteral("100"));
    QTest::keyClick(window->heightEdit, Qt::Key_Return);
    QCOMPARE(window->resultLabel->text(), QStringLiteral("14.0 Miles to Radio Horizon."));
    VERIFY_LAID_OUT(*window);
    // As in the SWR window, an edit alone withdraws the result; Calculate is not pressed.
    QTest::keyClick(window->heightEdit, Qt::Key_Backspace);
    QCOMPARE(window->resultLabel->text(), QStringLiteral("? Miles to Radio Horizon."));

    // The negative height is accepted as text and is refused only at Calculate, with a box instead
    // of a result.
    window->heightEdit->setText(QStringLiteral("-100"));
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("Tool_windows_test")); // no title of its own
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Invalid floating point operation."));
}

void ToolWindowsTest::harmonicsRowsAndTheirReset()
{
    auto window = shown<tavrix::mivune::HarmonicsWindow>();
    VERIFY_LAID_OUT(*window);
    QCOMPARE(QApplication::focusWidget(), window->frequencyEdit);
    QVERIFY(window->upButton->isChecked());
    QTest::keyClicks(window->frequencyEdit, "14.2");
    QTest::keyClick(window->frequencyEdit, Qt::Key_Return);
    // Row by row what the calculation gives, the first row being twice the frequency.
    const QStringList up = coreRows("14.2", tavrix::calculators::Direction::Up);
    QCOMPARE(rowsOf(*window), up);
    // The expected rows come from the core's own calculation, so a mistake in it could go unseen
    // in that comparison. The written-out figures for the first and last row do not depend on it.
    QCOMPARE(window->rowLabels[0]->text(), QStringLiteral("28.400")); // 2 x 14.2
    QCOMPARE(window->rowLabels[9]->text(), QStringLiteral("156.200")); // 11 x 14.2
    VERIFY_LAID_OUT(*window);

    window->downButton->click(); // a new direction shows only at the next Calculate
    QCOMPARE(rowsOf(*window), up);
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QCOMPARE(rowsOf(*window), coreRows("14.2", tavrix::calculators::Direction::Down));
    QCOMPARE(window->rowLabels[0]->text(), QStringLiteral("7.100")); // 14.2 / 2

    // An edit blanks all ten rows at once. The labels remain and hold empty text, hence a list of
    // ten empty strings and not an empty list.
    QTest::keyClicks(window->frequencyEdit, "5");
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
    // Fills the rows again first; they are blank after the edit, and Clear would have nothing to
    // show for itself.
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QTest::mouseClick(window->clearButton, Qt::LeftButton); // Clear
    QCOMPARE(window->frequencyEdit->text(), QString());
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
    QCOMPARE(QApplication::focusWidget(), window->frequencyEdit);
}

void ToolWindowsTest::harmonicsWarnsAndReports()
{
    auto window = shown<tavrix::mivune::HarmonicsWindow>();
    // The window opens with the focus in the frequency field. Moving it away first means the focus
    // check below passes only if the warning brings it back.
    window->calculateButton->setFocus();
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, tavrix::ui::MessageKind::Warning);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Primary Frequency must be entered..."));
    QCOMPARE(QApplication::focusWidget(), window->frequencyEdit);

    // Three spaces are not an empty field: they get past the "must be entered" warning and fail as
    // a number, and the error quotes them unchanged.
    window->frequencyEdit->setText(QStringLiteral("   "));
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("'   ' is not a valid floating point value."));
    QCOMPARE(rowsOf(*window), QStringList(10, QString()));
}

void ToolWindowsTest::harmonicsOverflowLeavesLaterRows()
{
    auto window = shown<tavrix::mivune::HarmonicsWindow>();
    // A frequency of 1 makes each row equal to its factor, 2.000 to 11.000, so a row left over
    // from this run is easy to recognise later.
    window->frequencyEdit->setText(QStringLiteral("1"));
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    // Rows shown, then a frequency whose third multiple overflows, entered without a change
    // event clearing the rows (as pasting over the same text would not).
    QSignalBlocker quiet(window->frequencyEdit);
    window->frequencyEdit->setText(QStringLiteral("8e307"));
    QTest::mouseClick(window->calculateButton, Qt::LeftButton);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("Floating point overflow."));
    // Twice 8e307 is 1.6e308, still below the largest double of about 1.8e308; three times is
    // 2.4e308, which is not. The first row is thus new, while the second to the last keep the
    // 3.000 to 11.000 of the run before.
    QCOMPARE(window->rowLabels[0]->text(), QStringLiteral("1.6E308"));
    QCOMPARE(window->rowLabels[1]->text(), QStringLiteral("3.000"));
    QCOMPARE(window->rowLabels[9]->text(), QStringLiteral("11.000"));
}

// A place stored while a second monitor was connected: the window comes back onto the screen it
// has now, while a place on that screen stays exactly as stored.
void ToolWindowsTest::aWindowOffEveryScreenComesBack()
{
    // Declared before inFolder and so destroyed after it: the folder outlives the object that made
    // it the working directory. The settings file is named without a path and is found through
    // that directory.
    QTemporaryDir folder;
    const tavrix::test::ScopedWorkingDirectory inFolder(folder.path().toStdString());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Off to the right, off beyond the top left, and on the screen. On a screen 800 wide that
    // starts at 0, right() is 799 and the first place has x = 1399.
    for (const QPoint stored : {QPoint(screen.right() + 600, 40), QPoint(-5000, -5000), QPoint(30, 50)}) {
        tavrix::test::writeFile("tavrix.ini", "[Settings]\nCallSign=Q1XY\nSWRTop=" + std::to_string(stored.y()) +
                                                  "\nSWRLeft=" + std::to_string(stored.x()) + "\n");
        // A new window for each place, made after the file is written, so nothing of the previous
        // place carries over.
        tavrix::swr::SwrWindow window;
        QVERIFY(!window.startUp()); // no host runs here; the window was placed before that check
        // A stored corner on the screen must be kept to the pixel. For the others the whole window
        // has to fit on the screen, not just its corner.
        if (screen.contains(stored)) {
            QCOMPARE(window.pos(), stored);
        } else {
            QVERIFY2(screen.contains(QRect(window.pos(), window.size())),
                     qPrintable(QStringLiteral("at %1,%2").arg(window.x()).arg(window.y())));
        }
    }
}

// Written out instead of QTEST_MAIN, which would create a plain application object and not the
// suite's own. The object must exist before a test builds its first widget, and qExec's result, 0
// when all passed, becomes the exit status.
int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    ToolWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ToolWindowsTest.moc"
