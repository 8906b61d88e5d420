// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "suite/ErrorBox.h"
#include "suite/FontDialog.h"
#include "suite/Fonts.h"
#include "suite/InputBox.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"
#include "tests/support/ScriptedDialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;

// These tests drive the suite's dialog and text helpers through real widgets and simulated input,
// all in one process. QTest runs the slots in the order declared here, and they share process-wide
// state: the application title, the default locale and the clipboard. A test that changes the
// title or the locale puts it back, because later slots rely on the defaults.
class SuiteHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void letterFilterDropsTypedLetters_data();
    void letterFilterDropsTypedLetters();
    void letterFilterLetsCommandsAndPastesThrough();
    void errorBoxAddsTheFullStopUnderTheTitle();
    void errorsEscapingAnyHandlerReachTheErrorBox();
    void applicationTitleDefaultsToTheProgramName();
    void inputBoxLimitsSelectsAndAnswers();
    void localeGivesTheSeparators();
    void fontDialogAppliesAndKeepsItsColour();
    void labelsGrowToTheirTextInsideTheirWindow();
};

// QTest calls this before the test of the same name, which then runs once per row. The column
// names and types must match the QFETCH lines there.
void SuiteHelpersTest::letterFilterDropsTypedLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exponent letter") << "1e5" << "15";
    QTest::newRow("height with a letter") << "1f00" << "100";
    // Only the E goes: the sign, the point, the blank and the comma all stay.
    QTest::newRow("signs, separators, blanks") << "-1.5 +E,3" << "-1.5 +,3";
    QTest::newRow("every letter") << "abcXYZ" << "";
}

void SuiteHelpersTest::letterFilterDropsTypedLetters()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit edit;
    tavrix::ui::LetterFilter::install(&edit);
    // One key press is sent per character, so the filter judges every character by itself.
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void SuiteHelpersTest::letterFilterLetsCommandsAndPastesThrough()
{
    QLineEdit edit;
    tavrix::ui::LetterFilter::install(&edit);
    // Shift with a letter is still typing, so it is dropped, unlike the Control combinations
    // below.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(edit.text(), QString());
    // Letters beyond ASCII are not the filter's business.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
    QCoreApplication::sendEvent(&edit, &umlaut);
    QCOMPARE(edit.text(), QString::fromUtf8("\xc3\xa9"));
    // Without this the accented letter would stand before the digits and the comparison with "12"
    // would fail.
    edit.clear();

    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); // select all
    // A filter that went by the key alone would swallow this A too, and nothing would be selected.
    QCOMPARE(edit.selectedText(), QStringLiteral("12"));

    QGuiApplication::clipboard()->setText(QStringLiteral("1e3"));
    // The paste replaces the selection left by Ctrl+A, hence "1e3" and not "121e3". Its e survives
    // because it does not arrive as a typed letter.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1e3"));
}

void SuiteHelpersTest::errorBoxAddsTheFullStopUnderTheTitle()
{
    ScriptedDialogs boxes;
    tavrix::ui::setApplicationTitle(QStringLiteral("SWR Calculator"));
    tavrix::ui::guarded(nullptr, [] { throw tavrix::Error("Floating point division by zero"); });
    tavrix::ui::guarded(nullptr, [] { throw tavrix::Error("Error opening swr: 11."); });
    // A standard exception gets a box as well, not just the suite's own error type.
    tavrix::ui::guarded(nullptr, [] { throw std::runtime_error("Tavrix Already Running..."); });
    tavrix::ui::guarded(nullptr, [] { throw tavrix::Error("'1.2.3' is not a valid floating point value"); });
    // An empty title brings back the default, which applicationTitleDefaultsToTheProgramName
    // needs. The boxes recorded above keep the title they were shown with.
    tavrix::ui::setApplicationTitle({});

    QCOMPARE(boxes.shown().size(), 4);
    for (const Shown& box : boxes.shown()) {
        QCOMPARE(box.type, Shown::Type::Error);
        QCOMPARE(box.title, QStringLiteral("SWR Calculator"));
    }
    // A stop is added only where the text does not already end in one: this message and the last
    // gain one, the two between stay as they are. The points inside '1.2.3' do not count.
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(boxes.shown()[1].text, QStringLiteral("Error opening swr: 11."));
    QCOMPARE(boxes.shown()[2].text, QStringLiteral("Tavrix Already Running..."));
    QCOMPARE(boxes.shown()[3].text, QStringLiteral("'1.2.3' is not a valid floating point value."));
}

// Neither handler is wrapped in guarded, so the exception leaves the slot and must be caught
// further up, in event delivery, for a box to appear.
void SuiteHelpersTest::errorsEscapingAnyHandlerReachTheErrorBox()
{
    ScriptedDialogs boxes;
    bool later = false;
    QTimer::singleShot(0, [] { throw tavrix::Error("Unable to write to /x/tavrix.ini"); });
    QTimer::singleShot(5, [&] { later = true; });
    // The timers fire only while this waits and processes events. The second one, due after the
    // throwing one, shows that the loop still runs.
    QTRY_VERIFY_WITH_TIMEOUT(later, 10000); // the program carried on after the error
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("Unable to write to /x/tavrix.ini."));

    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw tavrix::Error("Unable to locate erp"); });
    QTest::mouseClick(&button, Qt::LeftButton);
    // The click is delivered before mouseClick returns, so no waiting is needed. The count
    // includes the timer's box.
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[1].text, QStringLiteral("Unable to locate erp."));
}

void SuiteHelpersTest::applicationTitleDefaultsToTheProgramName()
{
    // This holds only while no earlier slot has left a title set.
    QCOMPARE(tavrix::ui::applicationTitle(), QStringLiteral("Suite_helpers_test"));
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    QCOMPARE(tavrix::ui::applicationTitle(), QStringLiteral("Tavrix"));
    tavrix::ui::setApplicationTitle({});
}

void SuiteHelpersTest::inputBoxLimitsSelectsAndAnswers()
{
    {
        tavrix::ui::InputBox box("Callsign Input Box", "Please Enter Your Callsign", "Q1ABC");
        // Shown rather than executed, so the test keeps control and can send the input itself.
        box.show();
        QCOMPARE(box.windowTitle(), QStringLiteral("Callsign Input Box"));
        QCOMPARE(box.edit()->maxLength(), 255);
        QCOMPARE(box.edit()->selectedText(), QStringLiteral("Q1ABC"));
        QVERIFY(box.findChild<QPushButton*>("OK")->isDefault());
        QTest::keyClicks(box.edit(), "k2zz"); // replaces the selection
        // Return reaches the dialog through its default button, which is why OK is checked for
        // that above.
        QTest::keyClick(box.edit(), Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(box.answer(), QStringLiteral("k2zz"));
    }
    {
        tavrix::ui::InputBox box("Callsign Not Valid.", "Please Enter Your Callsign", "abc");
        box.show();
        QTest::keyClicks(box.edit(), "12345");
        QTest::mouseClick(box.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        // Cancel discards what was typed: the answer is the initial text again, not "12345".
        QCOMPARE(box.answer(), QStringLiteral("abc"));
    }
    {
        tavrix::ui::InputBox box("Long", "Type", "");
        QTest::keyClicks(box.edit(), QString(300, u'7'));
        // Of the 300 characters typed, the 45 beyond the limit are dropped.
        QCOMPARE(box.edit()->text().size(), 255);
    }
}

void SuiteHelpersTest::localeGivesTheSeparators()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const tavrix::NumberFormat german = tavrix::ui::localeNumberFormat();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const tavrix::NumberFormat english = tavrix::ui::localeNumberFormat();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the later tests with the wrong locale.
    QLocale::setDefault(saved);
    QCOMPARE(german.decimalSeparator, std::string(","));
    QCOMPARE(german.thousandSeparator, std::string("."));
    QCOMPARE(english.decimalSeparator, std::string("."));
    QCOMPARE(english.thousandSeparator, std::string(","));
}

void SuiteHelpersTest::labelsGrowToTheirTextInsideTheirWindow()
{
    QWidget window;
    window.resize(200, 50);
    // Builds a label in the window and returns its geometry after growing. The font, box and
    // alignment are set first, since the result depends on them.
    auto label = [&](const QString& text, QRect box, Qt::Alignment alignment) {
        auto* made = new QLabel(text, &window);
        made->setFont(tavrix::ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));
        made->setGeometry(box);
        made->setAlignment(alignment);
        tavrix::ui::growToFit(made);
        return made->geometry();
    };
    const QString wide = QStringLiteral("A line wider than its box");
    const int needed = QFontMetrics(tavrix::ui::pixelFont(QStringLiteral("MS Sans Serif"), 11)).horizontalAdvance(wide);
    // Guards the numbers below against the font actually found: the text must overflow a 60 pixel
    // box, yet fit the 200 pixel window from x = 10 or centred near 99 without touching an edge.
    QVERIFY(needed > 60 && needed < 180);

    QCOMPARE(label(QStringLiteral("Fits"), {10, 5, 100, 14}, Qt::AlignLeft), QRect(10, 5, 100, 14));
    const QRect left = label(wide, {10, 5, 60, 14}, Qt::AlignLeft);
    QCOMPARE(left.topLeft(), QPoint(10, 5));
    QVERIFY(left.width() >= needed);
    // A centred label grows on both sides of its centre.
    const QRect centred = label(wide, {70, 5, 60, 14}, Qt::AlignHCenter);
    // A box from 70 to 129 has its centre at 99; one pixel is allowed for rounding.
    QVERIFY(std::abs(centred.center().x() - 99) <= 1);
    QVERIFY(centred.width() >= needed);
    // Near the window's edge it moves in rather than grow out of the window.
    const QRect atEdge = label(wide, {150, 5, 40, 14}, Qt::AlignLeft);
    // QRect's right edge is left + width - 1, so 199 is the last column of a 200 pixel window.
    QCOMPARE(atEdge.right(), 199);
    QVERIFY(atEdge.width() >= needed);
    // Longer than the window: as wide as the window, no wider.
    QCOMPARE(label(wide + wide + wide, {20, 30, 60, 14}, Qt::AlignLeft), QRect(0, 30, 200, 14));
}

void SuiteHelpersTest::fontDialogAppliesAndKeepsItsColour()
{
    QFont initial(QStringLiteral("DejaVu Sans"), 24);
    initial.setUnderline(true);
    tavrix::ui::FontDialog dialog({initial, QColor(0x12, 0x34, 0x56)});
    // A colour outside the list is offered as it is, chosen.
    QCOMPARE(dialog.choice().color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(dialog.choice().font.pointSize(), 24);
    QVERIFY(dialog.choice().font.underline());

    QList<tavrix::ui::Dialogs::FontChoice> applied;
    // The choice is read when the signal arrives, so the list holds what Apply handed over at that
    // moment.
    connect(&dialog, &tavrix::ui::FontDialog::applied, this, [&] { applied << dialog.choice(); });
    // If the list had no "Red", findText would give -1, which selects nothing, and the colour
    // check below would fail.
    dialog.colors()->setCurrentIndex(dialog.colors()->findText(QStringLiteral("Red")));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("Apply"), Qt::LeftButton);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied[0].color, QColor(Qt::red));
    QVERIFY(dialog.isVisible()); // Apply does not close
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

int main(int argc, char** argv)
{
    // Must exist before any widget is made. The exit code is the number of failed tests, so 0
    // means success.
    tavrix::ui::Application app(argc, argv);
    SuiteHelpersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SuiteHelpersTest.moc"
