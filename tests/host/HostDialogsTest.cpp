// SPDX-License-Identifier: GPL-3.0-or-later
// The host's CW Speed and Pitch dialog and its ID Log window on Qt's offscreen platform: the
// stored style shown and given back, the limits on the speeds, Test; the log newest first, its
// copy oldest first, and the copy's failures.
#include "CwDialog.h"
#include "IdLogWindow.h"
#include "core/IdLog.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <stdexcept>

using tavrix::CwDialog;
using tavrix::CwStyle;
using tavrix::IdLogEntry;
using tavrix::IdLogWindow;
using tavrix::test::ScriptedDialogs;
namespace fs = std::filesystem;
namespace idlog = tavrix::idlog;

// Lets std::optional<int> be stored in a QVariant, which a QTest data column needs. The macro
// belongs at global scope, ahead of the first use of the type in addColumn().
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

CwStyle makeStyle(int wpm, int pitch, std::optional<int> characterWpm = std::nullopt)
{
    CwStyle style;
    style.wpm = wpm;
    style.pitch = pitch;
    style.characterWpm = characterWpm;
    return style;
}

// Spells a style out so that a failed comparison prints readable text: makeStyle(20, 700) gives
// "20 WPM, 700 Hz, characters at the speed", and no style at all gives "the recorded letters".
QString describe(const std::optional<CwStyle>& style)
{
    if (!style)
        return QStringLiteral("the recorded letters");
    return QStringLiteral("%1 WPM, %2 Hz, characters at %3")
        .arg(style->wpm)
        .arg(style->pitch)
        .arg(style->characterWpm ? QString::number(*style->characterWpm) : QStringLiteral("the speed"));
}

// Two styles count as equal when their descriptions match, so speed, pitch and character speed are
// compared and nothing else. Anything more that should count has to be added to describe().
bool sameStyle(const std::optional<CwStyle>& a, const std::optional<CwStyle>& b)
{
    return describe(a) == describe(b);
}

/// The CW dialog's controls, found by their object names.
struct CwControls
{
    // findChild() gives null for a name that is not there. That is what found() is for: check it
    // before using a control. The widgets belong to the dialog, so this object must not be used
    // after the dialog is gone.
    explicit CwControls(CwDialog& dialog)
        : own(dialog.findChild<QCheckBox*>(QStringLiteral("ownMorseBox"))),
          speed(dialog.findChild<QSpinBox*>(QStringLiteral("speedSpin"))),
          pitch(dialog.findChild<QSpinBox*>(QStringLiteral("pitchSpin"))),
          farnsworth(dialog.findChild<QCheckBox*>(QStringLiteral("farnsworthBox"))),
          characters(dialog.findChild<QSpinBox*>(QStringLiteral("characterSpin"))),
          warning(dialog.findChild<QLabel*>(QStringLiteral("speedWarning"))),
          test(dialog.findChild<QPushButton*>(QStringLiteral("testButton"))),
          ok(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))),
          cancel(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")))
    {
    }
    bool found() const
    {
        return own && speed && pitch && farnsworth && characters && warning && test && ok && cancel;
    }

    QCheckBox* own;
    QSpinBox* speed;
    QSpinBox* pitch;
    QCheckBox* farnsworth;
    QSpinBox* characters;
    QLabel* warning;
    QPushButton* test;
    QPushButton* ok;
    QPushButton* cancel;
};

/// The ID Log window's controls, found by their object names.
struct LogControls
{
    explicit LogControls(IdLogWindow& window)
        : table(window.findChild<QTableWidget*>(QStringLiteral("logTable"))),
          noEntries(window.findChild<QLabel*>(QStringLiteral("noEntriesLabel"))),
          refresh(window.findChild<QPushButton*>(QStringLiteral("refreshButton"))),
          saveCopy(window.findChild<QPushButton*>(QStringLiteral("saveCopyButton"))),
          close(window.findChild<QPushButton*>(QStringLiteral("closeButton")))
    {
    }
    bool found() const { return table && noEntries && refresh && saveCopy && close; }

    QStringList row(int index) const
    {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(index, column) ? table->item(index, column)->text()
                                                 : QStringLiteral("<none>"));
        return cells;
    }

    QTableWidget* table;
    QLabel* noEntries;
    QPushButton* refresh;
    QPushButton* saveCopy;
    QPushButton* close;
};

// 2026-12-17T10:20:00Z
constexpr std::time_t kFirstTime = 1797502800;

/// Three identifications, the oldest first, one of them with a keying fault that needs quotes.
const std::vector<IdLogEntry> kEntries{
    {kFirstTime, "Q1XY", "CW", "interval", "keyed", "clear", "played"},
    {kFirstTime + 600, "Q1XY", "Voice", "interval", "failed: rigctld said \"no\", then hung up",
     "waited 12s", "played"},
    {kFirstTime + 1200, "Q1XY/P", "File", "closing", "none", "busy", "failed: No sound device"},
};

/// A log in a folder of its own, the first two entries in the file moved aside when it was
/// full, the last in the current one.
struct LogFolder
{
    LogFolder() : folder(tavrix::test::makeTempFolder("tavrix-idlogwindow")), log(folder + "tavrix-id.log") {}
    // Errors go into an error_code that is dropped, so a folder that will not go away neither
    // throws out of the destructor nor fails a test. An empty name means there is no folder to
    // remove.
    ~LogFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    // Produces both files through the log's own append(), so the tests meet a real rotation: the
    // .1 file ends up with two entries and a line of padding, the current one with the third
    // entry.
    void writeRotatedLog() const
    {
        idlog::append(log, kEntries[0]);
        idlog::append(log, kEntries[1]);
        // Filled to just under the limit with a line that is none of ours: the next append
        // moves it aside.
        const std::string full = tavrix::test::readFile(log);
        // The old text, then the limit less that text less 10 as padding, then the line end make
        // the limit minus 9 bytes in all. An entry's line is longer than 9 bytes, as its time
        // alone takes 20, so the next one no longer fits.
        tavrix::test::writeFile(log, full + std::string(idlog::kLargestFile - full.size() - 10, '#') + "\n");
        idlog::append(log, kEntries[2]);
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives the names in no set order; sorting makes two lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    std::string log;
};

} // namespace

// The cw tests build a CwDialog on a given style, work its controls and read the result from
// style(). The log tests open an IdLogWindow on a log in a LogFolder and read the table or the
// saved copy. No members are shared: each test makes its own dialogs and folder. Where a message
// or file box can appear, a ScriptedDialogs has to exist before the click that opens it.
class HostDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void cwNothingStoredMeansTheRecordedLetters();
    void cwStoredStyleRoundTrips_data();
    void cwStoredStyleRoundTrips();
    void cwWarningShowsAboveTwentyWpm_data();
    void cwWarningShowsAboveTwentyWpm();
    void cwWarningFollowsTheRulesChosen();
    void cwCharacterSpeedIsAlwaysFaster_data();
    void cwCharacterSpeedIsAlwaysFaster();
    void cwCharacterSpeedNeverAtOrBelowAnySpeed();
    void cwTestPlaysTheStyleShown();
    void cwTestFaultsReachTheErrorBox_data();
    void cwTestFaultsReachTheErrorBox();

    void logShowsNewestFirst();
    void logEmptyOrMissingSaysSo_data();
    void logEmptyOrMissingSaysSo();
    void logCopyHoldsTheWholeLogOldestFirst();
    void logCopyCancelledWritesNothing();
    void logCopyRefusedReachesTheErrorBox_data();
    void logCopyRefusedReachesTheErrorBox();
};

void HostDialogsTest::cwNothingStoredMeansTheRecordedLetters()
{
    ScriptedDialogs boxes;
    int tests = 0;
    // The tester plays a style and returns the fault as text; an empty optional means there was
    // none. This one only counts its calls.
    CwDialog dialog(std::nullopt, [&](const CwStyle&) {
        ++tests;
        return std::optional<std::string>();
    });
    const CwControls controls(dialog);
    QVERIFY(controls.found());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("CW Speed and Pitch"));
    QCOMPARE(controls.own->text().remove(QLatin1Char('&')), QStringLiteral("Make the Morse at my speed"));

    QVERIFY(!controls.own->isChecked());
    for (QWidget* control :
         {static_cast<QWidget*>(controls.speed), static_cast<QWidget*>(controls.pitch),
          static_cast<QWidget*>(controls.farnsworth), static_cast<QWidget*>(controls.characters),
          static_cast<QWidget*>(controls.test)})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(controls.own->isEnabled());
    QVERIFY(controls.warning->isHidden());
    QVERIFY(!dialog.style());
    // Qt does not act on a click on a disabled button, so the tester must not have been called.
    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(tests, 0);

    // Turned on, the defaults are what comes out.
    controls.own->click();
    QVERIFY(controls.speed->isEnabled() && controls.pitch->isEnabled() && controls.farnsworth->isEnabled());
    QVERIFY(controls.test->isEnabled());
    QVERIFY(!controls.characters->isEnabled()); // until Farnsworth is ticked
    QVERIFY(sameStyle(dialog.style(), makeStyle(20, 700)));
    QCOMPARE(controls.speed->minimum(), 5);
    QCOMPARE(controls.speed->maximum(), 40);
    QCOMPARE(controls.pitch->minimum(), 300);
    QCOMPARE(controls.pitch->maximum(), 1200);

    // And off again: whatever the controls hold, the letters play.
    controls.speed->setValue(30);
    // The speed control keeps its 30, but with the box off style() is empty again, which stands
    // for the recorded letters.
    controls.own->click();
    QVERIFY(!dialog.style());
    QVERIFY(!controls.speed->isEnabled());
    QVERIFY(boxes.shown().isEmpty());
}

void HostDialogsTest::cwStoredStyleRoundTrips_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<std::optional<int>>("characterWpm");
    QTest::newRow("the defaults") << 20 << 700 << std::optional<int>();
    QTest::newRow("slowest and lowest") << 5 << 300 << std::optional<int>();
    QTest::newRow("fastest and highest") << 40 << 1200 << std::optional<int>();
    QTest::newRow("Farnsworth for a beginner") << 5 << 650 << std::optional<int>(18);
    QTest::newRow("Farnsworth one faster") << 12 << 800 << std::optional<int>(13);
    // 39 is the highest speed that leaves room for a faster character speed, since both stop at
    // 40.
    QTest::newRow("Farnsworth at the fastest") << 39 << 700 << std::optional<int>(40);
}

void HostDialogsTest::cwStoredStyleRoundTrips()
{
    QFETCH(int, wpm);
    QFETCH(int, pitch);
    QFETCH(std::optional<int>, characterWpm);
    const CwStyle stored = makeStyle(wpm, pitch, characterWpm);
    CwDialog dialog(stored);
    const CwControls controls(dialog);
    QVERIFY(controls.found());

    QVERIFY(controls.own->isChecked());
    QCOMPARE(controls.speed->value(), wpm);
    QCOMPARE(controls.pitch->value(), pitch);
    QCOMPARE(controls.farnsworth->isChecked(), characterWpm.has_value());
    QCOMPARE(controls.characters->isEnabled(), characterWpm.has_value());
    if (characterWpm)
        QCOMPARE(controls.characters->value(), *characterWpm);
    // No tester: nothing to play on.
    QVERIFY(!controls.test->isEnabled());

    QTest::mouseClick(controls.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(describe(dialog.style()), describe(stored));
}

void HostDialogsTest::cwWarningShowsAboveTwentyWpm_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<bool>("shown");
    QTest::newRow("slowest") << true << 5 << false;
    QTest::newRow("at the cap") << true << 20 << false;
    QTest::newRow("one above the cap") << true << 21 << true;
    QTest::newRow("fastest") << true << 40 << true;
    // The cap concerns the dialog's own Morse only: with the box off, a speed of 30 brings no
    // warning.
    QTest::newRow("fast, but the recorded letters play") << false << 30 << false;
}

void HostDialogsTest::cwWarningShowsAboveTwentyWpm()
{
    QFETCH(bool, own);
    QFETCH(int, wpm);
    QFETCH(bool, shown);
    const QString text =
        QStringLiteral("US rules cap an automatic CW identification at 20 words per minute.");

    // As stored when the dialog opens...
    {
        std::optional<CwStyle> stored;
        if (own)
            stored = makeStyle(wpm, 700);
        CwDialog dialog(stored);
        const CwControls controls(dialog);
        QVERIFY(controls.found());
        QCOMPARE(controls.warning->text(), text);
        // The dialog is never shown, so isVisible() would be false for every control in it.
        // isHidden() reports whether the label itself was hidden, which holds without a shown
        // window.
        QCOMPARE(!controls.warning->isHidden(), shown);
    }
    // ...and as the operator steps the speed there, from either side.
    for (const int from : {5, 40}) {
        CwDialog dialog(makeStyle(from, 700));
        const CwControls controls(dialog);
        controls.speed->setFocus();
        // Keys step the speed one at a time from either end, so the warning has to change at the
        // cap: up from 5 to 21 it appears on the last step, down from 40 to 20 it disappears on
        // the last. Where the start is already the target the loop does not run.
        const Qt::Key step = wpm > from ? Qt::Key_Up : Qt::Key_Down;
        while (controls.speed->value() != wpm)
            QTest::keyClick(controls.speed, step);
        // The dialog starts with its own Morse on. The row for the recorded letters turns it off
        // at 30 WPM, when the warning already shows and must go.
        if (!own)
            controls.own->click();
        QVERIFY2(!controls.warning->isHidden() == shown, qPrintable(QStringLiteral("from %1").arg(from)));
    }
}

// Each row sets a cap after the dialog exists, so the warning has to be worked out again at that
// point. The second row shows it: 25 WPM is above the 20 a new dialog assumes but not above a cap
// of 25, and the warning must be gone.
void HostDialogsTest::cwWarningFollowsTheRulesChosen()
{
    const struct
    {
        // The highest speed allowed without a warning; 0 stands for no cap.
        int limit;
        // Chooses between "US rules" and "Your rules" at the start of the text.
        bool us;
        int wpm;
        bool shown;
        const char* text;
    } rows[] = {
        {20, true, 21, true, "US rules cap an automatic CW identification at 20 words per minute."},
        {25, false, 25, false, "Your rules cap an automatic CW identification at 25 words per minute."},
        {25, false, 26, true, "Your rules cap an automatic CW identification at 25 words per minute."},
        {0, false, 40, false, nullptr}, // rules without a cap never warn
    };
    for (const auto& row : rows) {
        CwDialog dialog(makeStyle(row.wpm, 700));
        dialog.setSpeedLimit(row.limit, row.us);
        const CwControls controls(dialog);
        QVERIFY(controls.found());
        QCOMPARE(!controls.warning->isHidden(), row.shown);
        if (row.text)
            QCOMPARE(controls.warning->text(), QString::fromUtf8(row.text));
    }
}

void HostDialogsTest::cwCharacterSpeedIsAlwaysFaster_data()
{
    // The operator's steps after the dialog opens with a style: the speed set, then the
    // character speed typed.
    QTest::addColumn<int>("storedWpm");
    QTest::addColumn<std::optional<int>>("storedCharacters");
    QTest::addColumn<int>("newWpm");
    QTest::addColumn<QString>("typedCharacters");
    QTest::addColumn<std::optional<int>>("characterWpm");
    // The character speed is kept at least one above the speed: at 25 the old 18 is too slow and
    // becomes 26.
    QTest::newRow("the speed raised past the characters pushes them up")
        << 10 << std::optional<int>(18) << 25 << QString() << std::optional<int>(26);
    // At 15 the lowest accepted character speed is 16, so the typed value does not take and the 18
    // from before stays.
    QTest::newRow("a character speed typed equal to the speed is refused")
        << 10 << std::optional<int>(18) << 15 << QStringLiteral("15") << std::optional<int>(18);
    QTest::newRow("a character speed typed below the speed is refused")
        << 10 << std::optional<int>(18) << 15 << QStringLiteral("8") << std::optional<int>(18);
    QTest::newRow("one faster is enough")
        << 10 << std::optional<int>(18) << 15 << QStringLiteral("16") << std::optional<int>(16);
    // Speed and characters share the top of 40, so at 40 no faster character speed exists and the
    // style carries none.
    QTest::newRow("at the fastest speed nothing is faster")
        << 30 << std::optional<int>(35) << 40 << QString() << std::optional<int>();
    // At 40 Farnsworth is not on offer. Once the speed is 39 the test ticks it, and 40 is the one
    // character speed left.
    QTest::newRow("back down from the fastest, Farnsworth returns")
        << 40 << std::optional<int>() << 39 << QString() << std::optional<int>(40);
    QTest::newRow("a lower speed keeps the characters")
        << 15 << std::optional<int>(25) << 5 << QString() << std::optional<int>(25);
}

void HostDialogsTest::cwCharacterSpeedIsAlwaysFaster()
{
    QFETCH(int, storedWpm);
    QFETCH(std::optional<int>, storedCharacters);
    QFETCH(int, newWpm);
    QFETCH(QString, typedCharacters);
    QFETCH(std::optional<int>, characterWpm);
    CwDialog dialog(makeStyle(storedWpm, 700, storedCharacters));
    const CwControls controls(dialog);
    QVERIFY(controls.found());

    controls.speed->setValue(newWpm);
    // Clicks only where the box is enabled and unticked, which is the row that comes down from 40.
    // In the row that goes up to 40 the box is disabled and is left alone.
    if (!controls.farnsworth->isChecked() && controls.farnsworth->isEnabled())
        controls.farnsworth->click();
    if (!typedCharacters.isEmpty()) {
        controls.characters->setFocus();
        // Selecting first makes the typed digits replace the value; otherwise they would be added
        // to the digits already there.
        controls.characters->selectAll();
        QTest::keyClicks(controls.characters, typedCharacters);
        QTest::keyClick(controls.characters, Qt::Key_Return);
        controls.speed->setFocus(); // leaving the box settles what was typed
    }
    const auto style = dialog.style();
    QVERIFY(style);
    QCOMPARE(style->wpm, newWpm);
    QCOMPARE(style->characterWpm, characterWpm);
    QCOMPARE(controls.farnsworth->isEnabled(), newWpm < CwStyle::kFastestWpm);
    QVERIFY(controls.characters->maximum() <= CwStyle::kFastestWpm);
}

// A single dialog goes through every pair, so each step starts from whatever the one before left
// behind, including the fastest speed, where Farnsworth is unavailable.
void HostDialogsTest::cwCharacterSpeedNeverAtOrBelowAnySpeed()
{
    // Every speed reached from every other, with the character speed at its floor: the
    // style never carries a character speed that is not faster.
    CwDialog dialog(makeStyle(5, 700, 6));
    const CwControls controls(dialog);
    QVERIFY(controls.found());
    for (int from = CwStyle::kSlowestWpm; from <= CwStyle::kFastestWpm; ++from) {
        for (int to = CwStyle::kSlowestWpm; to <= CwStyle::kFastestWpm; ++to) {
            controls.speed->setValue(from);
            // The floor is the hardest case, since the next higher speed already catches up with
            // it: at speed 5 the floor is 6, and going to 6 must push the characters to at least
            // 7.
            controls.characters->setValue(controls.characters->minimum());
            controls.speed->setValue(to);
            const auto style = dialog.style();
            QVERIFY(style);
            QVERIFY2(!style->characterWpm || *style->characterWpm > style->wpm,
                     qPrintable(QStringLiteral("%1 -> %2: %3").arg(from).arg(to).arg(describe(style))));
            // Farnsworth may be missing only at the fastest speed. Nothing in the loop ticks the
            // box, so on leaving that speed it has to come back by itself.
            QVERIFY2(style->characterWpm || to == CwStyle::kFastestWpm,
                     qPrintable(QStringLiteral("%1 -> %2: Farnsworth lost").arg(from).arg(to)));
        }
    }
}

void HostDialogsTest::cwTestPlaysTheStyleShown()
{
    ScriptedDialogs boxes;
    std::vector<CwStyle> played;
    bool testWasOff = false;
    // The tester needs the dialog that is still being constructed, so it goes through a pointer
    // set right after. The pointer is not used earlier, because the tester first runs on a click.
    CwDialog* self = nullptr;
    CwDialog dialog(std::nullopt, [&](const CwStyle& style) {
        played.push_back(style);
        testWasOff = !self->testButton->isEnabled();
        return std::optional<std::string>();
    });
    self = &dialog;
    const CwControls controls(dialog);
    QVERIFY(controls.found());

    controls.own->click();
    controls.speed->setValue(13);
    controls.pitch->setValue(550);
    controls.farnsworth->click();
    controls.characters->setValue(20);
    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(played.size(), std::size_t(1));
    QCOMPARE(describe(played[0]), describe(makeStyle(13, 550, 20)));
    QVERIFY2(testWasOff, "Test could be pressed again while the call sign played");
    QVERIFY(controls.test->isEnabled());
    QVERIFY(boxes.shown().isEmpty());

    // Farnsworth off: the characters go at the speed.
    controls.farnsworth->click();
    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(played.size(), std::size_t(2));
    // The character control was left at 20, but with Farnsworth off the style carries no character
    // speed.
    QCOMPARE(describe(played[1]), describe(makeStyle(13, 550)));

    // A test is no choice: Cancel leaves it to the caller, who stores nothing.
    QTest::mouseClick(controls.cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void HostDialogsTest::cwTestFaultsReachTheErrorBox_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("the tester names the fault") << false;
    QTest::newRow("the tester fails outright") << true;
}

void HostDialogsTest::cwTestFaultsReachTheErrorBox()
{
    QFETCH(bool, throws);
    ScriptedDialogs boxes;
    const std::string fault = "Cannot play on plughw:CARD=Gone,DEV=0: No such device";
    CwDialog dialog(makeStyle(18, 600), [&](const CwStyle&) -> std::optional<std::string> {
        // A tester can report a fault by returning text or by throwing, and both must end in the
        // same box. An exception must not travel on through Qt's event handling, so the dialog has
        // to catch it.
        if (throws)
            throw std::runtime_error(fault);
        return fault;
    });
    const CwControls controls(dialog);
    QVERIFY(controls.found());

    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].type, ScriptedDialogs::Shown::Type::Error);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("Tavrix"));
    QCOMPARE(boxes.shown()[0].text, QString::fromStdString(fault + "."));
    // The dialog carries on: another try is possible, and the choice is unchanged.
    QVERIFY(controls.test->isEnabled());
    QVERIFY(sameStyle(dialog.style(), makeStyle(18, 600)));
}

void HostDialogsTest::logShowsNewestFirst()
{
    const LogFolder folder;
    QVERIFY(!folder.folder.empty());
    folder.writeRotatedLog();
    // Shows that the append moved the full file aside; without this the window might be tested on
    // a single file.
    QVERIFY(fs::exists(folder.log + ".1"));

    IdLogWindow window(folder.log);
    const LogControls controls(window);
    QVERIFY(controls.found());
    QCOMPARE(window.windowTitle(), QStringLiteral("ID Log"));

    QStringList titles;
    for (int column = 0; column < controls.table->columnCount(); ++column)
        titles << controls.table->horizontalHeaderItem(column)->text();
    QCOMPARE(titles, QStringList({"Time (UTC)", "Call sign", "Sound", "Reason", "Keying", "Channel", "Outcome"}));
    QCOMPARE(controls.table->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The padding line in the moved-aside file is none of ours and shows nowhere.
    QCOMPARE(controls.table->rowCount(), 3);
    // This entry is kFirstTime + 1200, twenty minutes after 10:20. It comes from the current file
    // and the two rows below from the .1 file.
    QCOMPARE(controls.row(0),
             QStringList({"2026-12-17T10:40:00Z", "Q1XY/P", "File", "closing", "none", "busy",
                          "failed: No sound device"}));
    // The comma and the quotation marks in the fault come back unchanged, so the quoting used in
    // the file has been undone and the text is still one cell.
    QCOMPARE(controls.row(1), QStringList({"2026-12-17T10:30:00Z", "Q1XY", "Voice", "interval",
                                           "failed: rigctld said \"no\", then hung up", "waited 12s", "played"}));
    QCOMPARE(controls.row(2),
             QStringList({"2026-12-17T10:20:00Z", "Q1XY", "CW", "interval", "keyed", "clear", "played"}));
    QVERIFY(controls.noEntries->isHidden());

    // A new identification shows on Refresh, at the top.
    idlog::append(folder.log, {kFirstTime + 1800, "Q1XY", "CW", "test", "keyed", "clear", "played"});
    // The window does not follow the file by itself: the count stays at 3 until Refresh.
    QCOMPARE(controls.table->rowCount(), 3);
    QTest::mouseClick(controls.refresh, Qt::LeftButton);
    QCOMPARE(controls.table->rowCount(), 4);
    QCOMPARE(controls.row(0),
             QStringList({"2026-12-17T10:50:00Z", "Q1XY", "CW", "test", "keyed", "clear", "played"}));
    QCOMPARE(controls.row(3)[0], QStringLiteral("2026-12-17T10:20:00Z"));
}

void HostDialogsTest::logEmptyOrMissingSaysSo_data()
{
    QTest::addColumn<QString>("content"); // "<missing>": no file at all
    QTest::newRow("no log yet") << QStringLiteral("<missing>");
    QTest::newRow("an empty file") << QString();
    QTest::newRow("the header alone")
        << QString::fromLatin1(idlog::kHeader.data(), idlog::kHeader.size()) + "\n";
    // None of these can be read as an entry: a short line, a blank one, and one with six fields
    // instead of seven and a word where the time belongs.
    QTest::newRow("lines that are none of ours")
        << QStringLiteral("time,call sign\n\nyesterday,Q1XY,CW,a,b,c\n");
}

void HostDialogsTest::logEmptyOrMissingSaysSo()
{
    QFETCH(QString, content);
    const LogFolder folder;
    QVERIFY(!folder.folder.empty());
    // For "<missing>" nothing is written; an empty `content` still creates a file, of no bytes.
    if (content != QStringLiteral("<missing>"))
        tavrix::test::writeFile(folder.log, content.toStdString());

    IdLogWindow window(folder.log);
    const LogControls controls(window);
    QVERIFY(controls.found());
    QCOMPARE(controls.table->rowCount(), 0);
    QCOMPARE(controls.table->columnCount(), 7);
    QVERIFY(!controls.noEntries->isHidden());
    QCOMPARE(controls.noEntries->text(), QStringLiteral("No identification has been logged yet."));

    // The first identification turns the message into a row.
    idlog::append(folder.log, kEntries[0]);
    QTest::mouseClick(controls.refresh, Qt::LeftButton);
    // One row even after the foreign lines, which are still passed over.
    QCOMPARE(controls.table->rowCount(), 1);
    QVERIFY(controls.noEntries->isHidden());
}

void HostDialogsTest::logCopyHoldsTheWholeLogOldestFirst()
{
    ScriptedDialogs boxes;
    const LogFolder folder;
    QVERIFY(!folder.folder.empty());
    folder.writeRotatedLog();
    const std::string copy = folder.folder + "copy.csv";
    // Were the new copy appended to the old one, this text would show in the comparison.
    tavrix::test::writeFile(copy, "an older copy, replaced whole\n");

    IdLogWindow window(folder.log);
    const LogControls controls(window);
    QVERIFY(controls.found());
    boxes.choosePath(QString::fromStdString(copy));
    QTest::mouseClick(controls.saveCopy, Qt::LeftButton);

    // One header however many files the log spans, and no line that is not an entry.
    std::string expected = std::string(idlog::kHeader) + "\n";
    // kEntries is already oldest first, and line() brings its own line end, unlike the header. The
    // padding of the moved-aside file must not be in the copy.
    for (const IdLogEntry& entry : kEntries)
        expected += idlog::line(entry);
    QCOMPARE(tavrix::test::readFile(copy), expected);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].type, ScriptedDialogs::Shown::Type::SaveFile);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("Log files (*.log *.csv)"));
    // Nothing left beside it, and the log itself untouched.
    QCOMPARE(folder.files(), std::vector<std::string>({"copy.csv", "tavrix-id.log", "tavrix-id.log.1"}));
    QCOMPARE(idlog::readNewestFirst(folder.log).size(), kEntries.size());

    // The next copy is offered where the last one went.
    boxes.clear();
    QTest::mouseClick(controls.saveCopy, Qt::LeftButton);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].defaultText, QString::fromStdString(copy));
}

void HostDialogsTest::logCopyCancelledWritesNothing()
{
    ScriptedDialogs boxes;
    const LogFolder folder;
    QVERIFY(!folder.folder.empty());
    folder.writeRotatedLog();
    // The first copy is offered in the home folder: here, where the test can see what appears.
    const tavrix::test::ScopedVariable home("HOME", folder.folder);
    const auto before = folder.files();

    IdLogWindow window(folder.log);
    const LogControls controls(window);
    QVERIFY(controls.found());
    QTest::mouseClick(controls.saveCopy, Qt::LeftButton); // no path scripted: Cancel
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].type, ScriptedDialogs::Shown::Type::SaveFile);
    // HOME points at the log's folder for this test, so the suggested path has to start there.
    QVERIFY(boxes.shown()[0].defaultText.startsWith(QString::fromStdString(folder.folder)));
    QCOMPARE(folder.files(), before);
}

void HostDialogsTest::logCopyRefusedReachesTheErrorBox_data()
{
    // Paths relative to the log's folder; the tests run as root too, so no permission bits.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder that does not exist") << QStringLiteral("gone/copy.log") << QString();
    QTest::newRow("inside a file") << QStringLiteral("tavrix-id.log/copy.log") << QString();
    QTest::newRow("a folder in the way") << QStringLiteral("folder") << QString();
    // The one row with a message of its own; an empty message column stands for "Unable to write
    // to" with the path.
    QTest::newRow("the log itself") << QStringLiteral("tavrix-id.log")
                                    << QStringLiteral("The copy must go to another file than the log itself.");
}

void HostDialogsTest::logCopyRefusedReachesTheErrorBox()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    ScriptedDialogs boxes;
    const LogFolder folder;
    QVERIFY(!folder.folder.empty());
    folder.writeRotatedLog();
    // Created before the list is taken, so it belongs to the expected state. For the row that
    // names it as the target, a folder stands where the copy should go.
    fs::create_directory(folder.folder + "folder");
    const auto before = folder.files();
    const QString path = QString::fromStdString(folder.folder) + target;

    IdLogWindow window(folder.log);
    const LogControls controls(window);
    QVERIFY(controls.found());
    boxes.choosePath(path);
    QTest::mouseClick(controls.saveCopy, Qt::LeftButton);

    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[1].type, ScriptedDialogs::Shown::Type::Error);
    QCOMPARE(boxes.shown()[1].text, message.isEmpty() ? QStringLiteral("Unable to write to %1.").arg(path) : message);
    QCOMPARE(folder.files(), before);
    // files() lists the top level only, so the inside of the folder is looked at separately: a
    // temporary file or a half-written copy left there would go unnoticed otherwise.
    QVERIFY(fs::is_empty(folder.folder + "folder"));
    // The window carries on.
    QCOMPARE(controls.table->rowCount(), 3);
}

// This is a test program of its own with its own application object, which has to exist before any
// widget. The exit status is what qExec() returns, zero when no test failed.
int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    HostDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostDialogsTest.moc"
