// SPDX-License-Identifier: GPL-3.0-or-later
// The Ohm's law calculator's windows on Qt's offscreen platform.
#include "AntennaLengthDialog.h"
#include "FeedLineLossDialog.h"
#include "FormulaDialog.h"
#include "FormulaHotspot.h"
#include "FormulaWheel.h"
#include "JpegDecoder.h"
#include "OhmsLawAboutDialog.h"
#include "OhmsLawWindow.h"
#include "RectangleShape.h"
#include "ResistorCodeDialog.h"
#include "StringGrid.h"
#include "core/Maker.h"
#include "core/ReferenceTables.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using tavrix::quellor::RectangleShape;
using tavrix::quellor::FormulaDialog;
using tavrix::quellor::OhmsLawWindow;
using tavrix::quellor::FormulaHotspot;
using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;

namespace {

// How long a test waits for what it expects, in milliseconds: room for the sanitisers on two
// busy cores.
constexpr int kPatience = 10000;

std::unique_ptr<OhmsLawWindow> shownWindow(std::span<const unsigned char> picture = tavrix::quellor::formulaWheelJpeg())
{
    auto window = std::make_unique<OhmsLawWindow>(picture);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

/// Once the next modal window opens, runs `inside` on it and closes it if it is still open.
/// Nothing inside may fail a test: a failure there would leave the window open for good.
template <class Dialog>
void whenOpen(std::function<void(Dialog&)> inside)
{
    QTimer::singleShot(0, [inside] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        inside(*dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

/// What the opening of a formula showed.
struct Opened
{
    bool seen = false;
    QString known1;
    QString known2;
    QString symbol;
    int number = 0;
    friend bool operator==(const Opened&, const Opened&) = default;
};

void recordOpening(Opened* opened)
{
    whenOpen<FormulaDialog>([opened](FormulaDialog& dialog) {
        *opened = {true, dialog.firstLabel->text(), dialog.secondLabel->text(), dialog.symbol(),
                   dialog.formulaNumber()};
    });
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every cell of a grid, row by row, as a reference window shows it or as the table holds it.
QStringList cellsOf(const tavrix::quellor::StringGrid& grid)
{
    QStringList cells;
    for (int row = 0; row < grid.rowsWithHeader(); ++row)
        for (int column = 0; column < grid.columnsWithHeader(); ++column)
            cells << grid.cell(column, row);
    return cells;
}

template <class Table>
QStringList cellsOf(const Table& table)
{
    QStringList cells;
    for (const auto& row : table)
        for (std::string_view cell : row)
            cells << fromView(cell);
    return cells;
}

} // namespace

class QuellorWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_boxes = std::make_unique<ScriptedDialogs>(); }
    void cleanup() { m_boxes.reset(); }

    void theWheelWindow();
    void hotspotsCoverTheFormulas();
    void aHotspotAndItsMenuItemOpenTheSameDialog();
    void theDialogCalculates();
    void theDialogWarnsAndReports();
    void eachOpeningStartsAfresh();
    void theTitleTellsOfTheNamesake();
    void aClickBesideTheFormulasDoesNothing();
    void theFeedLineLossTable();
    void theResistorTableAndTheNotes();
    void windowsComeBackWhereTheyWereLeft();
    void aDamagedPictureLeavesTheWindowWorking();
    void aHotspotOnItsOwn();
    void aFlashingHotspot();

private:
    std::unique_ptr<ScriptedDialogs> m_boxes;
};

void QuellorWindowsTest::theWheelWindow()
{
    auto window = shownWindow();
    QCOMPARE(window->objectName(), QStringLiteral("toolWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Ohm's Law Calculator"));
    QCOMPARE(window->minimumSize(), window->maximumSize()); // not resizable
    QVERIFY(window->mainMenu->isVisible());
    QCOMPARE(window->mainMenu->geometry(), QRect(0, 0, window->width(), window->mainMenu->height()));
    // The wheel fills the rest of the window, below the menu.
    QCOMPARE(window->wheelArea->geometry(),
             QRect(0, window->mainMenu->height(), window->width(), window->height() - window->mainMenu->height()));

    // The picture, unscaled, from the top-left corner of the wheel's area.
    QCOMPARE(window->wheelPicture->geometry(), window->wheelArea->rect());
    const QImage decoded = tavrix::quellor::decodeJpeg(tavrix::quellor::formulaWheelJpeg());
    QVERIFY(!decoded.isNull());
    QCOMPARE(window->wheelPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             decoded.convertToFormat(QImage::Format_RGB32));
    // Every formula and the title can be seen and clicked: each lies wholly on the picture and
    // within the window.
    for (const FormulaHotspot* spot : window->hotspots) {
        QVERIFY2(window->wheelArea->rect().contains(spot->geometry()), qPrintable(spot->objectName()));
        QVERIFY2(decoded.rect().contains(spot->geometry()), qPrintable(spot->objectName()));
    }
    QCOMPARE(window->wheelPicture->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(window->wheelPicture->toolTip(), QStringLiteral("Click the blue letters to calculate"));

    QStringList bar;
    for (QAction* menu : window->mainMenu->actions())
        bar << menu->text();
    QCOMPARE(bar, (QStringList{"&File", "Calc&ulate", "&Tables", "&Help"}));
    QStringList calculate;
    for (QAction* submenu : window->calculateMenu->actions())
        calculate << submenu->text();
    QCOMPARE(calculate, (QStringList{"&Volts", "&Ohms", "&Amps", "&Watts"}));
    QStringList tables;
    for (QAction* item : window->tablesMenu->actions())
        tables << item->text();
    QCOMPARE(tables, (QStringList{"&Feed Line Loss", "Resistor Color Codes", "Length of Antenna"}));
    QCOMPARE(window->exitAction->text(), QStringLiteral("E&xit"));
    QCOMPARE(window->aboutAction->text(), QStringLiteral("&About"));

    // Each submenu in its own order, not that of the formula numbers.
    const struct
    {
        QMenu* menu;
        QStringList captions;
        QList<int> tags;
    } submenus[] = {
        {window->voltsMenu, {"P - &I", "I &- R", "&P - R"}, {7, 9, 8}},
        {window->ohmsMenu, {"&V - I", "&P - I", "V &- P"}, {5, 6, 4}},
        {window->ampsMenu, {"&V - R", "V - &P", "P &- R"}, {1, 2, 3}},
        {window->wattsMenu, {"&V - I", "&I - R", "V &- R"}, {12, 10, 11}},
    };
    for (const auto& submenu : submenus) {
        QStringList captions;
        QList<int> tags;
        for (QAction* item : submenu.menu->actions()) {
            captions << item->text();
            tags << item->data().toInt();
            QVERIFY(item->shortcut().isEmpty());
        }
        QCOMPARE(captions, submenu.captions);
        QCOMPARE(tags, submenu.tags);
    }

    window->exitAction->trigger();
    QVERIFY(!window->isVisible());
}

void QuellorWindowsTest::hotspotsCoverTheFormulas()
{
    auto window = shownWindow();
    const auto& drawn = FormulaWheel::spots();
    const QStringList hints{"Click for Current",    "Click for Current",    "Click for Current",
                            "Click for Resistance", "Click for Resistance", "Click for Resistance",
                            "Click for Voltage",    "Click for Voltage",    "Click for Voltage",
                            "Click for Power",      "Click for Power",      "Click for Power",
                            ""};
    for (int i = 0; i < 13; ++i) {
        const FormulaHotspot* spot = window->hotspots[static_cast<std::size_t>(i)];
        QCOMPARE(spot->objectName(), QStringLiteral("hotspot%1").arg(i + 1));
        QCOMPARE(spot->parentWidget(), window->wheelArea);
        // Where the picture has its formulas and its title.
        QCOMPARE(spot->geometry(), drawn[static_cast<std::size_t>(i)].rect);
        QCOMPARE(spot->tag(), drawn[static_cast<std::size_t>(i)].formula);
        QCOMPARE(spot->toolTip(), hints[i]);
        QCOMPARE(spot->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(spot->flashTime(), 0);
        const bool title = i == 12;
        QCOMPARE(spot->showBox(), title);
        QCOMPARE(spot->showHint(), !title);
        QCOMPARE(spot->lineWidth(), title ? 3 : 2);
        QCOMPARE(spot->color(), QColor(i >= 6 && i <= 8 ? Qt::yellow : Qt::white));
        // The formula spots never show a frame.
        for (auto which : {tavrix::HotspotBox::LeftBar, tavrix::HotspotBox::TopBar, tavrix::HotspotBox::RightBar,
                           tavrix::HotspotBox::BottomBar}) {
            const RectangleShape* bar = spot->bar(which);
            QVERIFY(bar);
            QCOMPARE(bar->parentWidget(), window->wheelArea);
            QCOMPARE(bar->isSolid(), title);
        }
    }
    // The title's steady white frame, 3 pixels wide, just outside the title all round.
    const FormulaHotspot* title = window->hotspots[12];
    const QRect framed = title->geometry().adjusted(-3, -3, 3, 3);
    QCOMPARE(title->bar(tavrix::HotspotBox::LeftBar)->geometry(), QRect(framed.topLeft(), QSize(3, framed.height())));
    QCOMPARE(title->bar(tavrix::HotspotBox::RightBar)->geometry(),
             QRect(framed.right() - 2, framed.top(), 3, framed.height()));
    QCOMPARE(title->bar(tavrix::HotspotBox::TopBar)->geometry(), QRect(framed.topLeft(), QSize(framed.width(), 3)));
    QCOMPARE(title->bar(tavrix::HotspotBox::BottomBar)->geometry(),
             QRect(framed.left(), framed.bottom() - 2, framed.width(), 3));
    QCOMPARE(title->bar(tavrix::HotspotBox::TopBar)->fillColor(), QColor(Qt::white));
    QVERIFY(title->bar(tavrix::HotspotBox::TopBar)->isVisible());

    // The title shows no hint, not even the picture's.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), window->mapToGlobal(QPoint(140, 30)));
    QVERIFY(QApplication::sendEvent(window->hotspots[12], &hover));
    QVERIFY(hover.isAccepted());
}

void QuellorWindowsTest::aHotspotAndItsMenuItemOpenTheSameDialog()
{
    auto window = shownWindow();

    Opened byClick;
    recordOpening(&byClick);
    QTest::mouseClick(window->hotspots[6], Qt::LeftButton); // P over I
    QCOMPARE(byClick, (Opened{true, "Power", "Amps", "V", 7}));

    Opened byMenu;
    recordOpening(&byMenu);
    window->voltsFromPI->trigger(); // Calculate, Volts, P - I
    QCOMPARE(byMenu, byClick);

    for (QAction* item : window->formulaItems()) {
        const int formula = item->data().toInt();
        FormulaHotspot* spot = window->hotspots[static_cast<std::size_t>(formula - 1)];
        QCOMPARE(spot->tag(), formula);
        Opened clicked;
        recordOpening(&clicked);
        QTest::mouseClick(spot, Qt::LeftButton);
        Opened chosen;
        recordOpening(&chosen);
        item->trigger();
        QVERIFY2(clicked.seen, qPrintable(item->objectName()));
        QCOMPARE(chosen, clicked);
        QCOMPARE(chosen.number, formula);
    }
    QVERIFY(m_boxes->shown().isEmpty());
}

void QuellorWindowsTest::theDialogCalculates()
{
    auto window = shownWindow();
    struct
    {
        QString title;
        bool focusedAtStart = false;
        QString result;
        bool focusedAfter = false;
        QString afterTyping;
        QString typed;
        QString pasted;
        bool openAfterEscape = false;
        bool hasCloseBox = true;
        QString buttons;
    } seen;
    whenOpen<FormulaDialog>([&seen](FormulaDialog& dialog) {
        seen.title = dialog.windowTitle();
        seen.hasCloseBox = dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                           dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint);
        seen.buttons = dialog.recalculateButton->text() + "|" + dialog.closeButton->text();
        seen.focusedAtStart = dialog.focusWidget() == dialog.firstEdit;
        QTest::keyClicks(dialog.firstEdit, "12");
        QTest::keyClick(dialog.firstEdit, Qt::Key_Tab);
        QTest::keyClicks(dialog.secondEdit, "4");
        QTest::keyClick(dialog.secondEdit, Qt::Key_Return); // Calculate is the default button
        seen.result = dialog.statusText();
        seen.focusedAfter = dialog.focusWidget() == dialog.firstEdit;
        QTest::keyClicks(dialog.secondEdit, "0");
        seen.afterTyping = dialog.statusText();

        dialog.firstEdit->clear();
        QTest::keyClicks(dialog.firstEdit, "1e3"); // letters are not typed ...
        seen.typed = dialog.firstEdit->text();
        dialog.firstEdit->setText(QStringLiteral("1e3")); // ... but may be pasted
        dialog.secondEdit->setText(QStringLiteral("2"));
        dialog.recalculateButton->click();
        seen.pasted = dialog.statusText();

        QTest::keyClick(&dialog, Qt::Key_Escape);
        seen.openAfterEscape = dialog.isVisible();
        QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
    });
    window->ampsFromVR->trigger(); // formula 1, I = V / R
    QCOMPARE(seen.title, QStringLiteral("Calculate Ohm's Law"));
    QVERIFY(!seen.hasCloseBox);
    QCOMPARE(seen.buttons, QStringLiteral("C&alculate|&Close"));
    QVERIFY(seen.focusedAtStart);
    QCOMPARE(seen.result, QStringLiteral("Solving for \"I\" finds that I = 3"));
    QVERIFY(seen.focusedAfter);
    QCOMPARE(seen.afterTyping, QString());
    QCOMPARE(seen.typed, QStringLiteral("13"));
    QCOMPARE(seen.pasted, QStringLiteral("Solving for \"I\" finds that I = 500"));
    QVERIFY(seen.openAfterEscape);
    QVERIFY(!window->findChild<FormulaDialog*>()); // gone once closed
}

void QuellorWindowsTest::theDialogWarnsAndReports()
{
    tavrix::ui::setApplicationTitle(QStringLiteral("Ohms Law Calculator"));
    auto window = shownWindow();
    struct
    {
        bool warnedIntoTheFirstBox = false;
        QString statusAfterWarning;
        QString statusAfterError;
        bool errorLeftTheFocus = false;
        bool openAfterError = false;
    } seen;
    whenOpen<FormulaDialog>([&seen](FormulaDialog& dialog) {
        // The first box filled, the second empty.
        dialog.firstEdit->setText(QStringLiteral("5"));
        dialog.secondEdit->setFocus();
        QTest::mouseClick(dialog.recalculateButton, Qt::LeftButton);
        seen.warnedIntoTheFirstBox = dialog.focusWidget() == dialog.firstEdit;
        seen.statusAfterWarning = dialog.statusText();

        dialog.secondEdit->setText(QStringLiteral("2"));
        dialog.recalculateButton->click();
        {
            // A divisor of zero, put in without a change event clearing the result.
            const QSignalBlocker quiet(dialog.secondEdit);
            dialog.secondEdit->setText(QStringLiteral("0"));
        }
        dialog.secondEdit->setFocus();
        dialog.recalculateButton->click();
        seen.statusAfterError = dialog.statusText();
        seen.errorLeftTheFocus = dialog.focusWidget() == dialog.secondEdit; // it left before the focus moved
        seen.openAfterError = dialog.isVisible();

        dialog.firstEdit->setText(QStringLiteral(" "));
        dialog.secondEdit->setText(QStringLiteral("junk"));
        dialog.recalculateButton->click();
    });
    window->ohmsFromVI->trigger(); // formula 5, R = V / I
    QCOMPARE(m_boxes->shown().size(), 3);
    const Shown& warning = m_boxes->shown()[0];
    QCOMPARE(warning.type, Shown::Type::Message);
    QCOMPARE(warning.kind, tavrix::ui::MessageKind::Warning);
    QCOMPARE(warning.buttons, tavrix::ui::MessageButtons::Ok);
    QCOMPARE(warning.text, QStringLiteral("You must enter a numeric value in both edit boxes!"));
    QVERIFY(seen.warnedIntoTheFirstBox);
    QCOMPARE(seen.statusAfterWarning, QString());

    const Shown& fault = m_boxes->shown()[1];
    QCOMPARE(fault.type, Shown::Type::Error);
    QCOMPARE(fault.title, QStringLiteral("Ohms Law Calculator"));
    QCOMPARE(fault.text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(seen.statusAfterError, QStringLiteral("Solving for \"R\" finds that R = 2.5"));
    QVERIFY(seen.errorLeftTheFocus);
    QVERIFY(seen.openAfterError);

    QCOMPARE(m_boxes->shown()[2].text, QStringLiteral("' ' is not a valid floating point value."));
    tavrix::ui::setApplicationTitle({});
}

void QuellorWindowsTest::eachOpeningStartsAfresh()
{
    auto window = shownWindow();
    QString statusFirst;
    whenOpen<FormulaDialog>([&](FormulaDialog& dialog) {
        dialog.firstEdit->setText(QStringLiteral("100"));
        dialog.secondEdit->setText(QStringLiteral("50"));
        dialog.recalculateButton->click();
        statusFirst = dialog.statusText();
        dialog.closeButton->click();
    });
    window->hotspots[2]->clicked(); // the square root of P over R
    QCOMPARE(statusFirst, QStringLiteral("Solving for \"I\" finds that I = 1.4142135623731"));

    QStringList again;
    whenOpen<FormulaDialog>([&](FormulaDialog& dialog) {
        again << dialog.firstEdit->text() << dialog.secondEdit->text() << dialog.statusText();
    });
    window->hotspots[2]->clicked();
    QCOMPARE(again, (QStringList{"", "", ""}));
}

void QuellorWindowsTest::theTitleTellsOfTheNamesake()
{
    auto window = shownWindow();
    QTest::mouseClick(window->hotspots[12], Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), 1);
    const Shown& note = m_boxes->shown()[0];
    QCOMPARE(note.kind, tavrix::ui::MessageKind::Information);
    QCOMPARE(note.buttons, tavrix::ui::MessageButtons::Ok);
    QCOMPARE(note.text, fromView(tavrix::tables::kNamesakeNote));
    QVERIFY(note.text.contains(QStringLiteral("named after Mr. \r\nGeorg Ohm")));
}

void QuellorWindowsTest::aClickBesideTheFormulasDoesNothing()
{
    auto window = shownWindow();
    bool opened = false;
    QTimer guard; // closes whatever a click might open, so that a failure cannot hang
    connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(10);
    for (const QPoint place : {QPoint(20, 200), QPoint(200, 204), QPoint(240, 100), QPoint(400, 370)})
        QTest::mouseClick(window->wheelPicture, Qt::LeftButton, {}, place);
    // Just outside a formula's rectangle is outside too.
    QTest::mouseClick(window->wheelPicture, Qt::LeftButton, {}, QPoint(205, 100));
    QCoreApplication::processEvents(); // whatever a click might have posted
    QVERIFY(!opened);
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(window->wheelArea->childAt(QPoint(20, 200)), window->wheelPicture);
    QCOMPARE(window->wheelArea->childAt(QPoint(210, 100)), window->hotspots[0]);
}

void QuellorWindowsTest::theFeedLineLossTable()
{
    auto window = shownWindow();
    struct
    {
        QString title;
        QStringList layoutFaults;
        int columns = 0;
        int rows = 0;
        QStringList cells;
        QString afterTyping;
        QString written;
        bool editable = true;
    } seen;
    whenOpen<tavrix::quellor::FeedLineLossDialog>([&seen](tavrix::quellor::FeedLineLossDialog& form) {
        tavrix::quellor::StringGrid& grid = *form.table;
        seen.title = form.windowTitle();
        seen.layoutFaults = tavrix::test::layoutFaults(form);
        seen.columns = grid.columnsWithHeader();
        seen.rows = grid.rowsWithHeader();
        seen.cells = cellsOf(grid);
        grid.setFocus();
        grid.setCurrentCell(12, 9);
        QTest::keyClicks(&grid, "7x");
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClick(&grid, Qt::Key_Return);
        seen.afterTyping = grid.cell(10, 13);
        seen.editable = grid.item(12, 9)->flags().testFlag(Qt::ItemIsEditable) ||
                        grid.editTriggers() != QAbstractItemView::NoEditTriggers;
        grid.setCell(10, 13, QStringLiteral("scribbled")); // anything that might have changed a cell
        grid.setCell(0, 0, QStringLiteral("scribbled"));
        seen.written = grid.cell(10, 13);
    });
    window->feedLineLossAction->trigger();
    QCOMPARE(seen.title, QStringLiteral("Feed Line Loss in db per 100'"));
    QVERIFY2(seen.layoutFaults.isEmpty(), qPrintable(seen.layoutFaults.join(u"; ")));
    // The whole table, headers and texts such as "wow" in the last cell as they stand.
    QCOMPARE(seen.columns, int(tavrix::tables::kFeedLineLoss[0].size()));
    QCOMPARE(seen.rows, int(tavrix::tables::kFeedLineLoss.size()));
    QCOMPARE(seen.cells, cellsOf(tavrix::tables::kFeedLineLoss));
    const QString lastCell = fromView(tavrix::tables::kFeedLineLoss[13][10]);
    QCOMPARE(seen.afterTyping, lastCell); // typing changes nothing
    QVERIFY(!seen.editable);
    QCOMPARE(seen.written, QStringLiteral("scribbled"));

    // Every opening writes every cell anew.
    QStringList second;
    whenOpen<tavrix::quellor::FeedLineLossDialog>([&second](tavrix::quellor::FeedLineLossDialog& form) {
        second << form.table->cell(10, 13) << form.table->cell(0, 0);
    });
    window->feedLineLossAction->trigger();
    QCOMPARE(second, (QStringList{lastCell, fromView(tavrix::tables::kFeedLineLoss[0][0])}));
}

void QuellorWindowsTest::theResistorTableAndTheNotes()
{
    auto window = shownWindow();
    struct
    {
        QString title;
        QStringList layoutFaults;
        int columns = 0;
        int rows = 0;
        QStringList cells;
        QString example;
    } seen;
    whenOpen<tavrix::quellor::ResistorCodeDialog>([&seen](tavrix::quellor::ResistorCodeDialog& form) {
        const tavrix::quellor::StringGrid& grid = *form.table;
        seen.title = form.windowTitle();
        seen.layoutFaults = tavrix::test::layoutFaults(form);
        seen.columns = grid.columnsWithHeader();
        seen.rows = grid.rowsWithHeader();
        seen.cells = cellsOf(grid);
        seen.example = form.exampleLabel->text();
    });
    window->resistorCodesAction->trigger();
    QCOMPARE(seen.title, QStringLiteral("Resistor Color Codes"));
    QVERIFY2(seen.layoutFaults.isEmpty(), qPrintable(seen.layoutFaults.join(u"; ")));
    QCOMPARE(seen.columns, int(tavrix::tables::kResistorColorCodes[0].size()));
    QCOMPARE(seen.rows, int(tavrix::tables::kResistorColorCodes.size()));
    QCOMPARE(seen.cells, cellsOf(tavrix::tables::kResistorColorCodes));
    QCOMPARE(seen.example, QStringLiteral("Example - Red-Red-Red = 2200 ohms or 2.2k, 20% Tolerance"));

    QStringList note;
    QStringList noteLayoutFaults;
    whenOpen<tavrix::quellor::AntennaLengthDialog>([&](tavrix::quellor::AntennaLengthDialog& form) {
        note << form.windowTitle() << form.quarterWaveHeading->text() << form.quarterWaveRule->text()
             << form.halfWaveHeading->text() << form.halfWaveRule->text();
        noteLayoutFaults = tavrix::test::layoutFaults(form);
    });
    window->antennaLengthAction->trigger();
    QCOMPARE(note, (QStringList{"Length of Antenna", "Quarter - Wave Length",
                                "Length in feet = 234 / frequency in megahertz", "Half - Wave Length",
                                "Length in feet = 468 / frequency in megahertz"}));
    QVERIFY2(noteLayoutFaults.isEmpty(), qPrintable(noteLayoutFaults.join(u"; ")));

    QStringList about;
    QStringList aboutLayoutFaults;
    whenOpen<tavrix::quellor::OhmsLawAboutDialog>([&](tavrix::quellor::OhmsLawAboutDialog& form) {
        about << form.windowTitle() << form.titleLine->text() << form.makerLine->text() << form.usageLine->text()
              << form.usageLineEnd->text() << form.blankLine->text();
        aboutLayoutFaults = tavrix::test::layoutFaults(form);
    });
    window->aboutAction->trigger();
    QCOMPARE(about.size(), 6);
    QCOMPARE(about[0], QStringLiteral("About"));
    QCOMPARE(about[1], QStringLiteral("Program addition to Tavrix Suite"));
    QVERIFY(about[2].endsWith(fromView(tavrix::maker::kCallSign)));
    QCOMPARE(about[3], QStringLiteral("To use - click the blue labels or"));
    QCOMPARE(about[4], QStringLiteral("use the calculate menu."));
    QCOMPARE(about[5], QString());
    QVERIFY2(aboutLayoutFaults.isEmpty(), qPrintable(aboutLayoutFaults.join(u"; ")));
}

void QuellorWindowsTest::windowsComeBackWhereTheyWereLeft()
{
    auto window = shownWindow();
    window->move(150, 120);
    QPoint firstAbout;
    QSize aboutSize;
    whenOpen<tavrix::quellor::OhmsLawAboutDialog>([&](tavrix::quellor::OhmsLawAboutDialog& form) {
        firstAbout = form.pos();
        aboutSize = form.size();
        form.move(form.pos() + QPoint(37, 23)); // moved by the operator
    });
    window->aboutAction->trigger();
    const QPoint overOwner = window->frameGeometry().center() - QPoint(aboutSize.width() / 2, aboutSize.height() / 2);
    QCOMPARE(firstAbout, overOwner);

    window->move(300, 300); // the owner moving does not draw the box along
    QPoint secondAbout;
    whenOpen<tavrix::quellor::OhmsLawAboutDialog>([&](tavrix::quellor::OhmsLawAboutDialog& form) { secondAbout = form.pos(); });
    window->aboutAction->trigger();
    QCOMPARE(secondAbout, overOwner + QPoint(37, 23));

    QPoint firstTable;
    QSize tableSize;
    QPoint secondTable;
    whenOpen<tavrix::quellor::ResistorCodeDialog>([&](tavrix::quellor::ResistorCodeDialog& form) {
        firstTable = form.pos();
        tableSize = form.size();
        form.move(10, 20);
    });
    window->resistorCodesAction->trigger();
    whenOpen<tavrix::quellor::ResistorCodeDialog>([&](tavrix::quellor::ResistorCodeDialog& form) { secondTable = form.pos(); });
    window->resistorCodesAction->trigger();
    const QPoint screenCentre = window->screen()->geometry().center();
    QCOMPARE(firstTable, screenCentre - QPoint(tableSize.width() / 2, tableSize.height() / 2));
    QCOMPARE(secondTable, QPoint(10, 20));

    // The calculator is new each time, so always centred on the screen.
    QPoint calculator;
    QSize calculatorSize;
    QStringList calculatorLayoutFaults;
    whenOpen<FormulaDialog>([&](FormulaDialog& dialog) {
        calculator = dialog.pos();
        calculatorSize = dialog.size();
        calculatorLayoutFaults = tavrix::test::layoutFaults(dialog);
    });
    window->wattsFromVR->trigger();
    QCOMPARE(calculator, screenCentre - QPoint(calculatorSize.width() / 2, calculatorSize.height() / 2));
    QVERIFY2(calculatorLayoutFaults.isEmpty(), qPrintable(calculatorLayoutFaults.join(u"; ")));
}

void QuellorWindowsTest::aDamagedPictureLeavesTheWindowWorking()
{
    const auto whole = tavrix::quellor::formulaWheelJpeg();
    const std::vector<unsigned char> garbage(3000, 0xA5);
    for (std::span<const unsigned char> picture : {whole.first(whole.size() / 3), std::span(garbage)}) {
        auto window = shownWindow(picture);
        QVERIFY(window->wheelPicture->pixmap().isNull());
        QCOMPARE(window->wheelPicture->toolTip(), QStringLiteral("Click the blue letters to calculate"));
        Opened opened;
        recordOpening(&opened);
        QTest::mouseClick(window->hotspots[0], Qt::LeftButton);
        QCOMPARE(opened, (Opened{true, "Volts", "Ohms", "I", 1}));
    }
}

void QuellorWindowsTest::aHotspotOnItsOwn()
{
    QWidget surface; // outlives the hot-spot, which is put on it below
    auto spot = std::make_unique<FormulaHotspot>();
    QCOMPARE(spot->size(), QSize(32, 32));
    QCOMPARE(spot->color(), QColor(Qt::white));
    QCOMPARE(spot->lineWidth(), 3);
    QVERIFY(spot->showBox());
    QCOMPARE(spot->flashTime(), 0);
    QVERIFY(!spot->flashTimer()->isActive());
    QVERIFY(!spot->isWindow() || !spot->isVisible()); // no window of its own

    // Without a parent there is nothing to put bars on.
    spot->setFlashTime(0);
    spot->setShowBox(true);
    QVERIFY(!spot->box().barsCreated());

    surface.resize(200, 200);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    spot->setParent(&surface);
    spot->setGeometry(40, 50, 20, 10);
    spot->show();
    spot->setLineWidth(1); // stored as 2
    QCOMPARE(spot->lineWidth(), 2);
    spot->setShowBox(true);
    QVERIFY(spot->box().barsCreated());
    const QList<RectangleShape*> bars = surface.findChildren<RectangleShape*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(bars.size(), 4);
    QCOMPARE(spot->bar(tavrix::HotspotBox::LeftBar)->geometry(), QRect(38, 48, 2, 14));
    QVERIFY(spot->bar(tavrix::HotspotBox::LeftBar)->isVisible());
    // Added after the hot-spot, so drawn over what lies beneath it.
    QVERIFY(surface.children().indexOf(spot.get()) < surface.children().indexOf(bars.first()));

    // Moved, the hot-spot is painted anew and the frame follows.
    spot->move(100, 100);
    QTRY_COMPARE_WITH_TIMEOUT(spot->bar(tavrix::HotspotBox::TopBar)->geometry(), QRect(98, 98, 24, 2),
                              kPatience);

    // The colour shows at the next paint.
    spot->setColor(Qt::red);
    QTRY_COMPARE_WITH_TIMEOUT(spot->bar(tavrix::HotspotBox::RightBar)->fillColor(), QColor(Qt::red),
                              kPatience);

    // Clicks inside the rectangle only.
    int clicks = 0;
    connect(spot.get(), &FormulaHotspot::clicked, [&] { ++clicks; });
    QTest::mouseClick(spot.get(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(spot.get(), Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(clicks, 1);

    // The bars go with the hot-spot.
    const QPointer<RectangleShape> bar = spot->bar(tavrix::HotspotBox::BottomBar);
    spot.reset();
    QVERIFY(bar.isNull());
    QVERIFY(surface.findChildren<RectangleShape*>().isEmpty());
}

void QuellorWindowsTest::aFlashingHotspot()
{
    QWidget surface;
    surface.resize(100, 100);
    auto* spot = new FormulaHotspot(&surface);
    spot->setGeometry(10, 10, 30, 30);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    spot->setFlashTime(99);
    QVERIFY(!spot->flashTimer()->isActive());
    RectangleShape* left = spot->bar(tavrix::HotspotBox::LeftBar);
    QVERIFY(left && left->isSolid());

    spot->setFlashTime(100);
    QVERIFY(spot->flashTimer()->isActive());
    QCOMPARE(spot->flashTimer()->interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(!left->isSolid(), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(left->isSolid(), kPatience);

    spot->setFlashTime(-5);
    QVERIFY(!spot->flashTimer()->isActive());
    QCOMPARE(spot->flashTime(), 0);
    QVERIFY(left->isSolid()); // steady, and on
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    // A closed calculator stores its place in its working directory's settings: a folder of the
    // test's own, not the build tree.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QuellorWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QuellorWindowsTest.moc"
