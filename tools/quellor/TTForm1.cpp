// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTForm1.h"

#include "JpegDecoder.h"
#include "TAboutForm.h"
#include "TAntForm.h"
#include "THotspotK.h"
#include "TOhmsCalc.h"
#include "TResistorForm.h"
#include "TWireTableForm.h"
#include "core/OhmsLaw.h"
#include "core/ReferenceTables.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <memory>

namespace tavrix::quellor {

namespace {

constexpr QSize kClientSize(404, 372);

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct SpotRow
{
    QRect rect;
    int tag;
    const char* hint;
    QColor color;
    int lineWidth;
    bool showBox;
    bool showHint;
};

// The hot-spots over the formula wheel, HotspotK1 to HotspotK13: each formula clockwise from
// twelve o'clock, then the title. The formulas for voltage are marked in yellow; with their
// boxes off no colour ever shows.
const std::array<SpotRow, 13> kSpots{{
    {{206, 70, 33, 61}, 1, "Click for Current", Qt::white, 2, false, true},
    {{269, 92, 33, 53}, 2, "Click for Current", Qt::white, 2, false, true},
    {{287, 152, 57, 47}, 3, "Click for Current", Qt::white, 2, false, true},
    {{300, 206, 43, 48}, 4, "Click for Resistance", Qt::white, 2, false, true},
    {{267, 264, 46, 49}, 5, "Click for Resistance", Qt::white, 2, false, true},
    {{204, 287, 43, 57}, 6, "Click for Resistance", Qt::white, 2, false, true},
    {{150, 289, 47, 53}, 7, "Click for Voltage", Qt::yellow, 2, false, true},
    {{83, 264, 62, 38}, 8, "Click for Voltage", Qt::yellow, 2, false, true},
    {{61, 210, 66, 30}, 9, "Click for Voltage", Qt::yellow, 2, false, true},
    {{59, 162, 66, 33}, 10, "Click for Power", Qt::white, 2, false, true},
    {{89, 93, 49, 46}, 11, "Click for Power", Qt::white, 2, false, true},
    {{142, 67, 54, 38}, 12, "Click for Power", Qt::white, 2, false, true},
    // The title: a steady white frame on the picture's white, and no hint.
    {{136, 16, 129, 17}, 0, "", Qt::white, 3, true, false},
}};

} // namespace

TTForm1::TTForm1(std::span<const unsigned char> picture)
    : ToolWindow(profiles::kQuellor, QStringLiteral("Ohm's Law Calculator"), kClientSize, QSize(0, 0))
{
    // This window has no panel: the picture fills it.
    Panel1->hide();
    buildMenu();
    buildWheel(picture);

    // The menu bar sits above the client area, which keeps its full size below it.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, kClientSize.width(), menuHeight);
    ClientArea->setGeometry(QRect(QPoint(0, menuHeight), kClientSize));
    setFixedSize(kClientSize.width(), kClientSize.height() + menuHeight);

    AboutForm = new TAboutForm(this);
    AntForm = new TAntForm(this);
    WireTableForm = new TWireTableForm(this);
    ResistorForm = new TResistorForm(this);
}

void TTForm1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Kept in the window even on desktops with a global menu, so the picture's place is fixed.
    MainMenu1->setNativeMenuBar(false);

    auto submenu = [](QWidget* parent, const char* name, const QString& caption) {
        auto* menu = new QMenu(caption, parent);
        menu->setObjectName(QString::fromLatin1(name));
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
            bar->addMenu(menu);
        else
            static_cast<QMenu*>(parent)->addMenu(menu);
        return menu;
    };
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TTForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { ui::guarded(this, [&] { (this->*handler)(); }); });
        return action;
    };
    auto formulaItem = [this](QMenu* menu, const char* name, const QString& caption, int tag) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setData(tag);
        connect(action, &QAction::triggered, this,
                [this, action] { ui::guarded(this, [&] { FormulaItemClick(action); }); });
        return action;
    };

    File1 = submenu(MainMenu1, "File1", QStringLiteral("&File"));
    Exit1 = item(File1, "Exit1", QStringLiteral("E&xit"), &TTForm1::Exit1Click);

    // Each submenu names the quantity solved for, each item the two known ones; the items
    // keep their own order, not that of the formula numbers.
    Calulate1 = submenu(MainMenu1, "Calulate1", QStringLiteral("Calc&ulate"));
    PR1 = submenu(Calulate1, "PR1", QStringLiteral("&Volts"));
    PI1 = formulaItem(PR1, "PI1", QStringLiteral("P - &I"), 7);
    IR1 = formulaItem(PR1, "IR1", QStringLiteral("I &- R"), 9);
    PR2 = formulaItem(PR1, "PR2", QStringLiteral("&P - R"), 8);
    Ohms1 = submenu(Calulate1, "Ohms1", QStringLiteral("&Ohms"));
    VI1 = formulaItem(Ohms1, "VI1", QStringLiteral("&V - I"), 5);
    PI2 = formulaItem(Ohms1, "PI2", QStringLiteral("&P - I"), 6);
    VP1 = formulaItem(Ohms1, "VP1", QStringLiteral("V &- P"), 4);
    Amps1 = submenu(Calulate1, "Amps1", QStringLiteral("&Amps"));
    VR1 = formulaItem(Amps1, "VR1", QStringLiteral("&V - R"), 1);
    VR2 = formulaItem(Amps1, "VR2", QStringLiteral("V - &P"), 2);
    PR3 = formulaItem(Amps1, "PR3", QStringLiteral("P &- R"), 3);
    Watts1 = submenu(Calulate1, "Watts1", QStringLiteral("&Watts"));
    VI2 = formulaItem(Watts1, "VI2", QStringLiteral("&V - I"), 12);
    IR2 = formulaItem(Watts1, "IR2", QStringLiteral("&I - R"), 10);
    VR3 = formulaItem(Watts1, "VR3", QStringLiteral("V &- R"), 11);

    Tables1 = submenu(MainMenu1, "Tables1", QStringLiteral("&Tables"));
    WireSize1 = item(Tables1, "WireSize1", QStringLiteral("&Feed Line Loss"), &TTForm1::WireSize1Click);
    ResistorColorCodes1 = item(Tables1, "ResistorColorCodes1", QStringLiteral("Resistor Color Codes"),
                               &TTForm1::ResistorColorCodes1Click);
    LengthofAntenna1 =
        item(Tables1, "LengthofAntenna1", QStringLiteral("Length of Antenna"), &TTForm1::LengthofAntenna1Click);

    Help1 = submenu(MainMenu1, "Help1", QStringLiteral("&Help"));
    About1 = item(Help1, "About1", QStringLiteral("&About"), &TTForm1::About1Click);
}

void TTForm1::buildWheel(std::span<const unsigned char> picture)
{
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->resize(kClientSize);

    // At its natural size from the top-left: the picture's last column is cut off and the
    // bottom rows below it show the window's background.
    Image1 = new QLabel(ClientArea);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), kClientSize));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setToolTip(QStringLiteral("Click the blue letters to calculate"));
    const QImage wheel = decodeJpeg(picture);
    if (!wheel.isNull())
        Image1->setPixmap(QPixmap::fromImage(wheel));

    for (std::size_t i = 0; i < kSpots.size(); ++i) {
        const SpotRow& row = kSpots[i];
        auto* spot = new THotspotK(ClientArea);
        spot->setObjectName(QStringLiteral("HotspotK%1").arg(i + 1));
        spot->setGeometry(row.rect);
        spot->setTag(row.tag);
        spot->setCursor(Qt::PointingHandCursor);
        spot->setToolTip(QString::fromLatin1(row.hint));
        spot->setColor(row.color);
        spot->setFlashTime(0);
        spot->setLineWidth(row.lineWidth);
        spot->setShowBox(row.showBox);
        spot->setShowHint(row.showHint);
        if (row.tag == 0)
            connect(spot, &THotspotK::clicked, this, [this] { ui::guarded(this, [this] { HotspotK13Click(); }); });
        else
            connect(spot, &THotspotK::clicked, this,
                    [this, spot] { ui::guarded(this, [&] { HotspotK1Click(spot); }); });
        HotspotK[i] = spot;
    }
}

std::array<QAction*, 12> TTForm1::formulaItems() const
{
    return {PI1, IR1, PR2, VI1, PI2, VP1, VR1, VR2, PR3, VI2, IR2, VR3};
}

void TTForm1::OhmsFormulaCalc(unsigned formula)
{
    const ohms::Formula& row = ohms::formula(static_cast<int>(formula));
    auto dialog = std::make_unique<TOhmsCalc>(this);
    dialog->Known1Label->setText(fromView(row.known1));
    dialog->Known2Label->setText(fromView(row.known2));
    dialog->setFormulaNumber(row.number);
    dialog->setSymbol(fromView(row.symbol));
    dialog->exec();
}

void TTForm1::HotspotK1Click(const THotspotK* sender)
{
    OhmsFormulaCalc(static_cast<unsigned>(sender->tag()));
}

void TTForm1::HotspotK13Click()
{
    ui::dialogs().message(this, ui::MessageKind::Information, fromView(tables::kNamesakeNote), ui::MessageButtons::Ok);
}

void TTForm1::FormulaItemClick(const QAction* item)
{
    OhmsFormulaCalc(static_cast<unsigned>(item->data().toInt()));
}

void TTForm1::Exit1Click()
{
    close();
}

void TTForm1::WireSize1Click()
{
    WireTableForm->exec();
}

void TTForm1::ResistorColorCodes1Click()
{
    ResistorForm->exec();
}

void TTForm1::LengthofAntenna1Click()
{
    AntForm->exec();
}

void TTForm1::About1Click()
{
    AboutForm->exec();
}

} // namespace tavrix::quellor
