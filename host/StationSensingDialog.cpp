// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSensingDialog.h"

#include "core/LineDebounce.h"
#include "suite/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrix {

namespace {

// Lets the operator choose how the host senses transmitting and a busy channel, and shows live
// what each choice reads. The constructor builds two alike groups of controls, then starts
// watching. A changed source, device, port, line or inversion goes through probeAnew(), which
// replaces the group's probe, while threshold and hang go straight to the running one. Readings
// return through a report closure to showReading(), and showWhatApplies() decides which rows are
// visible. m_watching and each group's generation keep late signals and readings from acting once
// stopProbes() has run.
constexpr int kSourceRole = Qt::UserRole;
// A capture device's description, shown beside its name in the list.
constexpr int kDescriptionRole = Qt::UserRole + 1;
// How long a device or port being typed stays unchanged before it is opened.
constexpr int kSettleMs = 700;
// The lamp's room left and right of its words, in pixels.
constexpr int kLampPadding = 8;
// Stands for "no level known". NaN compares unequal even to itself, so code that meets it must ask
// std::isnan() and cannot use ==.
constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();

const QString kRigPath = QStringLiteral("Settings > Transmitter...");

// Rounds to whole decibels, so -34.6 reads "-35 dBFS". NaN has no meaningful rounding: describe()
// and showReading() test for it before they call this.
QString dbText(double db)
{
    return QStringLiteral("%1 dBFS").arg(std::lround(db));
}

// The list of an editable device combo shows "name — description"; the edit holds the name.
class DeviceItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class must run first, since it puts the item's own text into the option. Only the
    // painted row is changed: the item's text stays the bare device name, which is what lands in
    // the edit and what chosen() reads back.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString description = index.data(kDescriptionRole).toString();
        // Both parts go into one arg() call, which fills the places in a single pass, so a "%2"
        // inside a device name is left as it is.
        if (!description.isEmpty())
            option->text = QStringLiteral("%1 — %2").arg(option->text, description);
    }
};

// Whether two choices are watched the same way: the threshold and hang are applied to a
// running probe, and fields of other sources do not matter.
bool sameWatch(const SenseSettings& a, const SenseSettings& b)
{
    if (a.source != b.source)
        return false;
    // Only what a probe needs to open its source counts. With Audio chosen, an edited port still
    // compares equal and the running probe is left alone; with Line chosen, ticking the invert box
    // compares unequal and the probe is made again.
    switch (a.source) {
    case SenseSource::Audio:
        return a.device == b.device;
    case SenseSource::Line:
        return a.port == b.port && a.line == b.line && a.invert == b.invert;
    case SenseSource::None:
    case SenseSource::Rig:
        break;
    }
    return true;
}

// An unknown state gets an outline in palette colours and no fill, so it cannot be taken for off,
// which is solid green. On is red for the transmit lamp and orange for the busy one. Every variant
// has the same padding and a 1 px border, which buildGroup() counts on when it reserves the lamp's
// width.
QString lampStyle(bool transmit, std::optional<bool> on)
{
    const QString shape = QStringLiteral("border-radius: 4px; padding: 1px %1px;").arg(kLampPadding);
    if (!on)
        return QStringLiteral("QLabel { %1 border: 1px solid palette(mid); color: palette(mid); }")
            .arg(shape);
    if (!*on)
        return QStringLiteral("QLabel { %1 border: 1px solid #2e7d32; background: #2e7d32; color: white; }")
            .arg(shape);
    const QString lit = transmit ? QStringLiteral("#c62828") : QStringLiteral("#e65100");
    return QStringLiteral(
               "QLabel { %1 border: 1px solid %2; background: %2; color: white; font-weight: bold; }")
        .arg(shape, lit);
}

} // namespace

SenseLevelMeter::SenseLevelMeter(QWidget* parent) : QWidget(parent), m_levelDb(kNoLevel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the meter its tooltip and accessible name from the start, before a first level or
    // threshold is set.
    describeAnew();
}

void SenseLevelMeter::setLevel(double levelDb)
{
    // A line or rig source may report no level again and again; this spares a repaint each time.
    // The test needs isnan() on both sides, as two NaN values never compare equal.
    if (std::isnan(levelDb) && std::isnan(m_levelDb))
        return;
    m_levelDb = levelDb;
    describeAnew();
    update();
}

void SenseLevelMeter::setThreshold(int thresholdDb)
{
    m_thresholdDb = thresholdDb;
    describeAnew();
    update();
}

QString SenseLevelMeter::describe() const
{
    const QString level = std::isnan(m_levelDb) ? QStringLiteral("Level not known")
                                                : QStringLiteral("Level %1").arg(dbText(m_levelDb));
    return QStringLiteral("%1, threshold %2").arg(level, dbText(m_thresholdDb));
}

// Must follow each change of level or threshold: the bar is only painted, so these words are the
// one form in which a screen reader or a tooltip can give its values.
void SenseLevelMeter::describeAnew()
{
    const QString words = describe();
    setToolTip(words);
    setAccessibleName(words);
}

// With a lowest threshold of -90, a level of -45 gives (-45 + 90) / 90 = 0.5. Levels under the
// range stick to 0 and those above 0 dBFS to 1, so nothing is drawn outside the bar. NaN would
// pass through the clamp, so paintEvent() tests for it first.
double SenseLevelMeter::across(double db)
{
    const double lowest = SenseSettings::kLowestThresholdDb;
    return std::clamp((db - lowest) / -lowest, 0.0, 1.0);
}

QSize SenseLevelMeter::sizeHint() const
{
    return {200, fontMetrics().height() + 4};
}

QSize SenseLevelMeter::minimumSizeHint() const
{
    return {100, fontMetrics().height() + 4};
}

void SenseLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outline starts two pixels under the top and ends two above the bottom, which leaves the
    // threshold marker, drawn over the full height, sticking out at both ends. A one-pixel pen
    // draws its right and bottom edges just past the rectangle, hence the extra pixel taken off
    // there.
    const QRect bar = rect().adjusted(0, 2, -1, -3);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(bar);

    const QRect inside = bar.adjusted(1, 1, 0, 0);
    if (!std::isnan(m_levelDb)) {
        const int width = int(std::lround(inside.width() * across(m_levelDb)));
        // Green while the input stays under the threshold, red once it passes it and counts.
        const QColor fill = m_levelDb >= m_thresholdDb ? QColor(0xc6, 0x28, 0x28) : QColor(0x43, 0xa0, 0x47);
        painter.fillRect(QRect(inside.topLeft(), QSize(width, inside.height())), fill);
    }

    // The fill above is a width, but this is a position, so it scales by the width less one: 0
    // dBFS then falls on the last inner pixel and not beyond it. In a meter 200 pixels wide the
    // inside is 198, and a threshold of -40 on a -90 scale gives 1 + round(197 * 0.556) = 110.
    const int x = inside.left() + int(std::lround((inside.width() - 1) * across(m_thresholdDb)));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawLine(x, rect().top(), x, rect().bottom());
}

StationSensingDialog::StationSensingDialog(const SensingSettings& settings, bool rigChosen,
                                           CaptureDevices captureDevices, SenseProbeFactory probes,
                                           QWidget* parent)
    : QDialog(parent), m_probes(std::move(probes)), m_rigChosen(rigChosen)
{
    setObjectName(QStringLiteral("stationSensingDialog"));
    setWindowTitle(QStringLiteral("Station Sensing"));

    // The order is fixed: settings() and probeAnew() take index 0 as transmit and index 1 as busy.
    // The transmit flag and the shown settings must be filled in before buildGroup(), which reads
    // both.
    Group& transmit = m_groups[0];
    transmit.transmit = true;
    transmit.shown = settings.transmit;
    Group& busy = m_groups[1];
    busy.shown = settings.busy;
    buildGroup(transmit, QStringLiteral("The operator transmits"), "transmit", rigChosen, captureDevices);
    buildGroup(busy, QStringLiteral("The channel is busy"), "busy", rigChosen, captureDevices);

    // The two groups' captions in one column, and the groups as wide as their widest source
    // needs, while all their rows still show: the window keeps its width as sources change.
    std::vector<QWidget*> captions;
    // Rows without a caption, such as the invert box and the notes that span both columns, have no
    // label item, hence the null test. The widths must be measured before showWhatApplies() hides
    // any row.
    for (const Group& group : m_groups)
        for (int row = 0; row < group.form->rowCount(); ++row)
            if (const QLayoutItem* item = group.form->itemAt(row, QFormLayout::LabelRole);
                item && item->widget())
                captions.push_back(item->widget());
    int captionWidth = 0;
    for (const QWidget* caption : captions)
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QWidget* caption : captions)
        caption->setMinimumWidth(captionWidth);
    int boxWidth = 0;
    for (const Group& group : m_groups)
        boxWidth = std::max(boxWidth, group.box->sizeHint().width());
    for (const Group& group : m_groups)
        group.box->setMinimumWidth(boxWidth);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(transmit.box);
    layout->addWidget(busy.box);
    layout->addWidget(buttons);
    // The window fits the controls of the sources chosen, and follows them.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Set only now, when all controls exist, because probeAnew() does nothing while it is false.
    // The first showEvent() then finds the dialog already watching and leaves the probes alone.
    m_watching = true;
    for (Group& group : m_groups) {
        showWhatApplies(group);
        probeAnew(group, true);
    }
}

StationSensingDialog::~StationSensingDialog()
{
    // The child widgets are deleted later, by the base class, so the labels that stopProbes()
    // writes to are still alive here. After an ordinary close this is a harmless second call.
    stopProbes();
}

void StationSensingDialog::buildGroup(Group& group, const QString& title, const char* prefix, bool rigChosen,
                                      const CaptureDevices& captureDevices)
{
    const SenseSettings& shown = group.shown;
    // Joins prefix and control into an object name, for example "transmit" and "SourceCombo" into
    // "transmitSourceCombo", which keeps the names of the two groups apart.
    const auto name = [prefix](const char* control) {
        return QLatin1String(prefix) + QLatin1String(control);
    };

    group.box = new QGroupBox(title, this);
    group.box->setObjectName(name("Group"));

    group.sourceCombo = new QComboBox(group.box);
    group.sourceCombo->setObjectName(name("SourceCombo"));
    const std::pair<SenseSource, const char*> sources[] = {
        {SenseSource::None, "None"},
        {SenseSource::Rig, "Rig (over CAT)"},
        {SenseSource::Audio, "Audio input"},
        {SenseSource::Line, "Serial line"},
    };
    for (const auto& [source, text] : sources)
        group.sourceCombo->addItem(QString::fromLatin1(text), static_cast<int>(source));
    // Disabling the item keeps the operator from picking it, but setCurrentIndex() below can still
    // select it. Settings that already name the rig are therefore shown as stored, and probeAnew()
    // explains what is missing.
    if (!rigChosen) {
        const int rig = group.sourceCombo->findData(static_cast<int>(SenseSource::Rig));
        if (auto* model = qobject_cast<QStandardItemModel*>(group.sourceCombo->model())) {
            QStandardItem* item = model->item(rig);
            item->setEnabled(false);
            item->setToolTip(QStringLiteral("A rig must be chosen in %1 first.").arg(kRigPath));
        }
    }
    group.sourceCombo->setCurrentIndex(group.sourceCombo->findData(static_cast<int>(shown.source)));

    group.deviceCombo = new QComboBox(group.box);
    group.deviceCombo->setObjectName(name("DeviceCombo"));
    group.deviceCombo->setEditable(true);
    group.deviceCombo->setInsertPolicy(QComboBox::NoInsert);
    group.deviceCombo->setItemDelegate(new DeviceItemDelegate(group.deviceCombo));
    group.deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    group.deviceCombo->setMinimumContentsLength(24);
    // Looks for the stored device among those present; if a name is listed twice, the first row
    // wins. A row of -1 means it was not found, and one is then added for it.
    int storedRow = -1;
    for (const auto& [device, description] : captureDevices) {
        group.deviceCombo->addItem(ui::toQString(device));
        const int row = group.deviceCombo->count() - 1;
        group.deviceCombo->setItemData(row, ui::toQString(description), kDescriptionRole);
        if (!description.empty())
            group.deviceCombo->setItemData(row, ui::toQString(description), Qt::ToolTipRole);
        if (storedRow < 0 && device == shown.device)
            storedRow = row;
    }
    if (storedRow < 0) {
        // Kept as it is, so that an unplugged card stays the operator's choice.
        group.deviceCombo->addItem(ui::toQString(shown.device));
        storedRow = group.deviceCombo->count() - 1;
        group.deviceCombo->setItemData(storedRow, QStringLiteral("not found now"), kDescriptionRole);
        group.deviceCombo->setItemData(
            storedRow, QStringLiteral("ALSA does not name this device now; it may be unplugged."),
            Qt::ToolTipRole);
    }
    group.deviceCombo->setCurrentIndex(storedRow);

    group.thresholdSlider = new QSlider(Qt::Horizontal, group.box);
    group.thresholdSlider->setObjectName(name("ThresholdSlider"));
    group.thresholdSlider->setRange(SenseSettings::kLowestThresholdDb, 0);
    group.thresholdSlider->setPageStep(5);
    // A stored value outside the slider's range is brought to the nearest end, and chosen() then
    // returns that end, not the stored number. The hang below is treated likewise.
    group.thresholdSlider->setValue(std::clamp(shown.thresholdDb, SenseSettings::kLowestThresholdDb, 0));
    group.thresholdValue = new QLabel(dbText(group.thresholdSlider->value()), group.box);
    group.thresholdValue->setObjectName(name("ThresholdValue"));
    group.thresholdValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the longest value, so that the slider does not move as the number changes; the
    // meter's value beside it is as wide, so that the slider lines up with the meter's marker.
    const int valueWidth =
        group.thresholdValue->fontMetrics().horizontalAdvance(QStringLiteral("-90 dBFS")) + 4;
    group.thresholdValue->setMinimumWidth(valueWidth);

    group.hangSpin = new QSpinBox(group.box);
    group.hangSpin->setObjectName(name("HangSpin"));
    group.hangSpin->setRange(0, SenseSettings::kLongestHangMs);
    group.hangSpin->setSingleStep(100);
    group.hangSpin->setSuffix(QStringLiteral(" ms"));
    group.hangSpin->setValue(std::clamp(shown.hangMs, 0, SenseSettings::kLongestHangMs));
    group.hangSpin->setToolTip(
        QStringLiteral("How long the input still counts after it falls under the threshold"));

    group.meter = new SenseLevelMeter(group.box);
    group.meter->setObjectName(name("LevelMeter"));
    group.meter->setThreshold(group.thresholdSlider->value());
    group.levelValue = new QLabel(group.box);
    group.levelValue->setObjectName(name("LevelValue"));
    group.levelValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group.levelValue->setMinimumWidth(valueWidth);

    group.portEdit = new QLineEdit(ui::toQString(shown.port), group.box);
    group.portEdit->setObjectName(name("PortEdit"));
    group.portEdit->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));

    group.lineCombo = new QComboBox(group.box);
    group.lineCombo->setObjectName(name("LineCombo"));
    for (ModemLine line : {ModemLine::Cts, ModemLine::Dsr, ModemLine::Cd})
        group.lineCombo->addItem(ui::toQString(modemLineWord(line)), static_cast<int>(line));
    group.lineCombo->setCurrentIndex(group.lineCombo->findData(static_cast<int>(shown.line)));

    group.invertBox = new QCheckBox(QStringLiteral("&Active low (inverted)"), group.box);
    group.invertBox->setObjectName(name("InvertBox"));
    group.invertBox->setChecked(shown.invert);

    group.rigNote =
        new QLabel(QStringLiteral("The rig chosen in %1 tells this over CAT.").arg(kRigPath), group.box);
    group.rigNote->setObjectName(name("RigNote"));
    group.rigNote->setWordWrap(true);

    group.lamp = new QLabel(group.box);
    group.lamp->setObjectName(name("Lamp"));
    group.lamp->setAlignment(Qt::AlignCenter);
    group.lamp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The style sheet makes only a lit lamp bold, so the label's own font would measure too
    // narrow. All three states are measured in a bold copy; padding and border then add 2 * 8 + 2
    // = 18 pixels, with one average character to spare.
    QFont bold = group.lamp->font();
    bold.setBold(true);
    int lampWidth = 0;
    for (std::optional<bool> on :
         {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()})
        lampWidth = std::max(lampWidth, QFontMetrics(bold).horizontalAdvance(lampText(group.transmit, on)));
    // As wide as its widest words in bold, padding and border, so that it keeps its place.
    group.lamp->setMinimumWidth(lampWidth + 2 * kLampPadding + 2 + QFontMetrics(bold).averageCharWidth());

    group.problemLabel = new QLabel(group.box);
    group.problemLabel->setObjectName(name("ProblemLabel"));
    group.problemLabel->setWordWrap(true);
    group.problemLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    group.problemLabel->setStyleSheet(QStringLiteral("QLabel { color: #c62828; }"));

    // Each keystroke starts this timer over. With 200 ms between keys, a name typed in one go
    // causes a single timeout, 700 ms after the last key, and the half-typed names are not opened.
    group.settle = new QTimer(group.box);
    group.settle->setObjectName(name("SettleTimer"));
    group.settle->setSingleShot(true);
    group.settle->setInterval(kSettleMs);

    group.thresholdRow = new QHBoxLayout;
    group.thresholdRow->addWidget(group.thresholdSlider, 1);
    group.thresholdRow->addWidget(group.thresholdValue);
    group.meterRow = new QHBoxLayout;
    group.meterRow->addWidget(group.meter, 1);
    group.meterRow->addWidget(group.levelValue);

    group.form = new QFormLayout(group.box);
    // The buddy gives a caption's & shortcut a control to focus. Level and the lamp take no input,
    // so their captions have none.
    const auto caption = [&](const char* control, const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, group.box);
        label->setObjectName(name(control));
        label->setBuddy(buddy);
        return label;
    };
    group.form->addRow(caption("SourceLabel", QStringLiteral("&Source:"), group.sourceCombo),
                       group.sourceCombo);
    group.form->addRow(caption("DeviceLabel", QStringLiteral("Capture &device:"), group.deviceCombo),
                       group.deviceCombo);
    group.form->addRow(caption("LevelLabel", QStringLiteral("Level:"), nullptr), group.meterRow);
    group.form->addRow(caption("ThresholdLabel", QStringLiteral("&Threshold:"), group.thresholdSlider),
                       group.thresholdRow);
    group.form->addRow(caption("HangLabel", QStringLiteral("&Hang:"), group.hangSpin), group.hangSpin);
    group.form->addRow(caption("PortLabel", QStringLiteral("&Port:"), group.portEdit), group.portEdit);
    group.form->addRow(caption("LineLabel", QStringLiteral("&Line:"), group.lineCombo), group.lineCombo);
    group.form->addRow(QString(), group.invertBox);
    group.form->addRow(group.rigNote);
    group.form->addRow(caption("LampLabel", QStringLiteral("Now:"), nullptr), group.lamp);
    group.form->addRow(group.problemLabel);

    // The closures keep a reference to the group, which holds because the groups live in a
    // std::array inside the dialog and never move. Rows are updated here as well, since
    // probeAnew() returns early while the dialog is not watching.
    connect(group.sourceCombo, &QComboBox::currentIndexChanged, this, [this, &group] {
        showWhatApplies(group);
        probeAnew(group);
    });
    connect(group.deviceCombo, &QComboBox::activated, this, [this, &group] { probeAnew(group); });
    // Picking from the list also changes the edit's text and so starts the timer, but the
    // activated signal calls probeAnew(), which stops it. If both still got through, sameWatch()
    // would find nothing changed.
    connect(group.deviceCombo, &QComboBox::editTextChanged, group.settle, qOverload<>(&QTimer::start));
    connect(group.deviceCombo->lineEdit(), &QLineEdit::editingFinished, this,
            [this, &group] { probeAnew(group); });
    connect(group.portEdit, &QLineEdit::textChanged, group.settle, qOverload<>(&QTimer::start));
    connect(group.portEdit, &QLineEdit::editingFinished, this, [this, &group] { probeAnew(group); });
    connect(group.settle, &QTimer::timeout, this, [this, &group] { probeAnew(group); });
    connect(group.lineCombo, &QComboBox::currentIndexChanged, this, [this, &group] { probeAnew(group); });
    connect(group.invertBox, &QCheckBox::toggled, this, [this, &group] { probeAnew(group); });

    // Slider and hang share this handler, and each change sends both values. Without a probe
    // nothing is lost: chosen() reads the controls when the next one is made.
    const auto thresholdMoved = [this, &group] {
        group.thresholdValue->setText(dbText(group.thresholdSlider->value()));
        group.meter->setThreshold(group.thresholdSlider->value());
        if (group.probe)
            group.probe->setThreshold(group.thresholdSlider->value(), group.hangSpin->value());
    };
    connect(group.thresholdSlider, &QSlider::valueChanged, this, thresholdMoved);
    connect(group.hangSpin, &QSpinBox::valueChanged, this, thresholdMoved);
}

QString StationSensingDialog::lampText(bool transmit, std::optional<bool> on)
{
    if (!on)
        return QStringLiteral("Not known");
    if (transmit)
        return *on ? QStringLiteral("Transmitting") : QStringLiteral("Not transmitting");
    return *on ? QStringLiteral("Busy") : QStringLiteral("Clear");
}

SenseSettings StationSensingDialog::chosen(const Group& group) const
{
    // Starts from the settings the dialog was opened with, so a field that no control sets passes
    // through unchanged. Blanks around a device or port are dropped, and an empty device becomes
    // the default one.
    SenseSettings chosen = group.shown;
    chosen.source = static_cast<SenseSource>(group.sourceCombo->currentData().toInt());
    chosen.device = group.deviceCombo->currentText().trimmed().toStdString();
    if (chosen.device.empty())
        chosen.device = SenseSettings::kDefaultDevice;
    chosen.thresholdDb = group.thresholdSlider->value();
    chosen.hangMs = group.hangSpin->value();
    chosen.port = group.portEdit->text().trimmed().toStdString();
    chosen.line = static_cast<ModemLine>(group.lineCombo->currentData().toInt());
    chosen.invert = group.invertBox->isChecked();
    return chosen;
}

SensingSettings StationSensingDialog::settings() const
{
    SensingSettings settings;
    settings.transmit = chosen(m_groups[0]);
    settings.busy = chosen(m_groups[1]);
    return settings;
}

// Safe to repeat, as it works everything out from the source, the probe and the problem text.
// Hidden controls keep their values, so switching from Audio to Line and back loses nothing.
void StationSensingDialog::showWhatApplies(Group& group)
{
    const auto source = static_cast<SenseSource>(group.sourceCombo->currentData().toInt());
    const bool audio = source == SenseSource::Audio;
    const bool line = source == SenseSource::Line;
    const bool rig = source == SenseSource::Rig;
    group.form->setRowVisible(group.deviceCombo, audio);
    group.form->setRowVisible(group.meterRow, audio);
    group.form->setRowVisible(group.thresholdRow, audio);
    group.form->setRowVisible(group.hangSpin, audio);
    group.form->setRowVisible(group.portEdit, line);
    group.form->setRowVisible(group.lineCombo, line);
    group.form->setRowVisible(group.invertBox, line);
    group.form->setRowVisible(group.rigNote, rig && m_rigChosen);
    // A rig source gets a lamp only when the factory returned a probe for it; otherwise the lamp
    // could never leave "Not known".
    group.form->setRowVisible(group.lamp, audio || line || (rig && group.probe));
    group.form->setRowVisible(group.problemLabel,
                              source != SenseSource::None && !group.problemLabel->text().isEmpty());
    for (QWidget* control :
         std::initializer_list<QWidget*>{group.deviceCombo, group.thresholdSlider, group.hangSpin})
        control->setEnabled(audio);
    for (QWidget* control : std::initializer_list<QWidget*>{group.portEdit, group.lineCombo, group.invertBox})
        control->setEnabled(line);
}

void StationSensingDialog::probeAnew(Group& group, bool always)
{
    // Whatever led here, the present text is handled now, so a pending timeout has nothing left to
    // do.
    group.settle->stop();
    if (!m_watching)
        return;
    const SenseSettings watch = chosen(group);
    if (!always && group.probed && sameWatch(*group.probed, watch))
        return;

    // The old probe must go before the new one is made. Changing only the inversion, for instance,
    // opens the same port again, and assigning the new probe directly would have both alive at
    // once.
    group.probe.reset();
    group.probed = watch;
    // A reading from the old probe may still be queued. If that probe was made as generation 3,
    // the count is now 4 and its report is dropped.
    ++group.generation;
    // Blanks the old reading before anything new is shown. The order matters: this also clears the
    // problem text, so it would wipe the message about the missing rig, or an early report from
    // the new probe, if it came later.
    showReading(group, std::nullopt, kNoLevel, QString());
    if (watch.source == SenseSource::Rig && !m_rigChosen)
        showProblem(group, QStringLiteral("No rig is chosen: choose one in %1").arg(kRigPath));
    if (m_probes && watch.source != SenseSource::None) {
        const std::size_t index = &group == &m_groups[0] ? 0 : 1;
        // The closure can outlive the dialog, so it holds a QPointer, which turns null when the
        // dialog is deleted, and an index in place of a reference to the group.
        auto report = [dialog = QPointer<StationSensingDialog>(this), index,
                       generation = group.generation](const SenseReading& reading) {
            if (!dialog || !dialog->m_watching)
                return;
            Group& reported = dialog->m_groups[index];
            if (reported.generation == generation)
                dialog->showReading(reported, reading.on, reading.levelDb, reading.problem);
        };
        group.probe = m_probes(watch, std::move(report));
    }
    // Needed once more at the end, because the lamp row of a rig source depends on whether there
    // is a probe now.
    showWhatApplies(group);
}

void StationSensingDialog::stopProbes()
{
    // Cleared first, so that any signal from a control during or after the stop finds probeAnew()
    // returning early. The controls keep their values, and settings() still works afterwards.
    m_watching = false;
    for (Group& group : m_groups) {
        group.settle->stop();
        group.probe.reset();
        group.probed.reset();
        ++group.generation;
        showReading(group, std::nullopt, kNoLevel, QString());
    }
}

void StationSensingDialog::showReading(Group& group, std::optional<bool> on, double levelDb,
                                       const QString& problem)
{
    // Restyled only when it changes: a level comes many times a second.
    if (const QString lamp = lampText(group.transmit, on); group.lamp->text() != lamp) {
        group.lamp->setText(lamp);
        group.lamp->setStyleSheet(lampStyle(group.transmit, on));
        group.lamp->setAccessibleName(lamp);
    }
    group.meter->setLevel(levelDb);
    group.levelValue->setText(std::isnan(levelDb) ? QString() : dbText(levelDb));
    showProblem(group, problem);
}

void StationSensingDialog::showProblem(Group& group, const QString& problem)
{
    // Readings mostly repeat the same problem or none, so the rows are laid out again only when
    // the text differs. An empty text hides the row.
    if (group.problemLabel->text() == problem)
        return;
    group.problemLabel->setText(problem);
    showWhatApplies(group);
}

void StationSensingDialog::done(int result)
{
    // accept() and reject() both end here. Stopping comes first, so the probes are already gone
    // when QDialog::done() hides the window and tells the caller the result.
    stopProbes();
    QDialog::done(result);
}

void StationSensingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events also come for a window that is already being watched, as on its first showing or
    // when it is restored. Only after done() has stopped the probes are they started again here.
    if (m_watching)
        return;
    m_watching = true;
    for (Group& group : m_groups)
        probeAnew(group, true);
}

} // namespace tavrix
