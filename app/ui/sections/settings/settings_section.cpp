#include "app/ui/sections/settings/settings_section.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/sections/settings/output_card.h"
#include "app/ui/sections/settings/settings_cards.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/rail.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/row_menu.h"
#include "app/ui/widgets/section_heading.h"
#include "app/ui/widgets/setting_row.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/sections/settings/quiet_card.h"
#include "app/ui/sections/settings/shortcut_field.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

RailCard::Texts vibrationTexts() {
    return {QStringLiteral("vibration-enabled-toggle"), QStringLiteral("Vibration"),
            QStringLiteral("Haptic feedback on supported devices."), {}, QStringLiteral("vibration-control"),
            QStringLiteral("Vibration intensity"), QStringLiteral("vibrate"), 14};
}

RailCard::Texts mouseTexts() {
    return {QStringLiteral("mouse-enabled-toggle"), QStringLiteral("Mouse sounds"),
            QStringLiteral("Add a subtle click to mouse presses."), {}, QStringLiteral("mouse-volume-control"),
            QStringLiteral("Mouse volume"), QStringLiteral("volume-1")};
}

RailCard::Texts pitchTexts() {
    return {QStringLiteral("pitch-enabled-toggle"), QStringLiteral("Repetition without repeats."),
            QStringLiteral("Subtle pitch changes keep every click feeling natural."), QStringLiteral("Random pitch"),
            QStringLiteral("pitch-range-control"), QStringLiteral("Pitch range"), QStringLiteral("audio-lines"), 14};
}

}  // namespace

SettingsSection::SettingsSection(TockoHomeState& home, QWidget* parent)
    : QWidget(parent), home_(home), general_(new GeneralCard(this)), update_(new UpdateCard(this)), output_(new OutputCard(this)),
      quiet_(new QuietCard(currentQuietDesktop(), this)), vibration_(new RailCard(vibrationTexts(), this)),
      mouse_(new RailCard(mouseTexts(), this)), pitch_(new RailCard(pitchTexts(), this)) {
    setObjectName(QStringLiteral("settings-section"));
    setMaximumWidth(760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace8);
    layout->addWidget(new SectionHeading(QStringLiteral("Make Tocko yours."),
                                         QStringLiteral("Shape how Tocko sounds, feels, and starts."), this));
    columns_ = new QHBoxLayout;
    columns_->setSpacing(theme::kSpace4);
    left_ = new QVBoxLayout;
    right_ = new QVBoxLayout;
    for (QBoxLayout* column : {left_, right_}) {
        column->setSpacing(theme::kSpace4);
        columns_->addLayout(column, 1);
    }
    layout->addLayout(columns_);
    layout->addStretch(1);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    twoColumns_ = false;
    arrange(true);
    connectControls();
    refresh();
}

void SettingsSection::connectControls() {
    connect(general_->enabled()->toggle(), &TockoMiniToggle::changed, this, [this](bool on) { home_.setEnabled(on); });
    // A refused registration leaves the switch as it was; the home state shows the notice.
    connect(general_->startup()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setStartOnStartup(on); });
    connect(general_->spatial()->toggle(), &TockoMiniToggle::changed, this, [this](bool on) { home_.setSpatial(on); });
    connect(general_->variation()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setVariation(on); });
    connect(update_->autoCheck()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setAutoCheckUpdates(on); });
    connect(update_->button(), &TextButton::clicked, this, [this] { home_.handleUpdateAction(); });
    connect(output_->button(), &TextButton::clicked, this, &SettingsSection::chooseOutput);
    connect(output_->latencyButton(), &TextButton::clicked, this, &SettingsSection::chooseLatency);
    connect(output_, &OutputCard::measuringChanged, this, [this](bool on) {
        if (OutputFollower* follower = home_.soundEngine() ? home_.soundEngine()->output() : nullptr)
            follower->measureLatency(on);
    });
    connect(output_, &OutputCard::refreshWanted, this, [this] {
        if (OutputFollower* follower = home_.soundEngine() ? home_.soundEngine()->output() : nullptr)
            follower->refreshLatency();
    });
    connect(vibration_->row()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setVibrationEnabled(on); });
    connect(vibration_->rail(), &TockoRail::changed, this, [this](double v) { home_.setVibration(v); });
    connect(mouse_->row()->toggle(), &TockoMiniToggle::changed, this, [this](bool on) { home_.setMouseEnabled(on); });
    connect(mouse_->rail(), &TockoRail::changed, this, [this](double v) { home_.setMouseVolume(v); });
    connect(pitch_->row()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setPitchVariationEnabled(on); });
    connect(pitch_->rail(), &TockoRail::changed, this, [this](double v) { home_.setPitchVariation(v); });
    connect(quiet_->fullscreen()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setQuietWhileFullscreen(on); });
    connect(quiet_->passwordFields()->toggle(), &TockoMiniToggle::changed, this,
            [this](bool on) { home_.setQuietInPasswordFields(on); });
    connect(quiet_, &QuietCard::removeProgramRequested, this, [this](const QString& p) { home_.removeQuietProgram(p); });
    connect(quiet_->addProgram(), &TextButton::clicked, this, [this] { pickQuietProgram(); });
    connect(quiet_->shortcut(), &ShortcutField::recordingChanged, this, [this](bool on) { home_.pauseMuteShortcut(on); });
    connect(quiet_->shortcut(), &ShortcutField::chordChosen, this, [this](const QString& c) { home_.setMuteShortcut(c); });
    connect(quiet_->shortcutOff(), &TextButton::clicked, this, [this] { home_.setMuteShortcut(QString()); });
}

// A menu of the programs that have windows now, each with its icon; one already listed is shown
// but cannot be chosen again.
QCoro::Task<> SettingsSection::pickQuietProgram() {
    QPointer<SettingsSection> self(this);
    auto listing = home_.programsWithWindows();
    const QList<WindowProgram> programs = co_await std::move(listing);
    if (!self) co_return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("quiet-program-menu"));
    for (const WindowProgram& program : programs) {
        QPixmap icon;
        icon.loadFromData(program.icon, "PNG");
        const QString label = program.title.isEmpty() || program.title == program.name
                                  ? program.name
                                  : QStringLiteral("%1  (%2)").arg(program.name, program.title.left(40));
        QAction* action = menu.addAction(QIcon(icon), label);
        action->setData(program.name);
        action->setEnabled(!home_.settings().quietPrograms.contains(program.name));
    }
    if (programs.isEmpty()) menu.addAction(QStringLiteral("No other program has a window now."))->setEnabled(false);
    const QPoint below = quiet_->addProgram()->mapToGlobal(QPoint(0, quiet_->addProgram()->height()));
    QAction* chosen = menu.exec(below);
    if (self && chosen && chosen->data().isValid()) home_.addQuietProgram(chosen->data().toString());
}

void SettingsSection::refresh() {
    const TockoSettings& settings = home_.settings();
    general_->enabled()->toggle()->setValue(settings.enabled);
    general_->startup()->toggle()->setValue(settings.startOnStartup);
    general_->spatial()->toggle()->setValue(settings.tuning.spatial);
    general_->variation()->toggle()->setValue(settings.tuning.variation);
    update_->autoCheck()->toggle()->setValue(settings.autoCheckUpdates);
    update_->showButton(updateButtonLook(home_.checkingForUpdates(), home_.downloadUrl().has_value()));
    vibration_->show(settings.vibrationEnabled, settings.vibration);
    vibration_->row()->setSubtitle(home_.controllerConnected() ? QStringLiteral("Controller connected and ready.")
                                                               : QStringLiteral("Haptic feedback on supported devices."));
    mouse_->show(settings.mouse, settings.mouseVolume);
    pitch_->show(settings.tuning.pitchVariationEnabled, settings.tuning.pitchVariation);
    quiet_->fullscreen()->toggle()->setValue(settings.quietWhileFullscreen);
    quiet_->passwordFields()->toggle()->setValue(settings.quietInPasswordFields);
    quiet_->showPrograms(settings.quietPrograms);
    quiet_->showShortcut(settings.muteShortcut);
    const OutputFollower* follower = home_.soundEngine() ? home_.soundEngine()->output() : nullptr;
    output_->show(settings.outputDevice, follower ? follower->devices() : QStringList(), settings.audioLatency,
                  follower ? follower->latency() : std::nullopt);
}

void SettingsSection::chooseOutput() {
    // The list is read again meanwhile; the menu shows it as it stands.
    if (home_.soundEngine() && home_.soundEngine()->output()) home_.soundEngine()->output()->refreshDevices();
    QPointer<SettingsSection> self(this);
    [](QPointer<SettingsSection> section, QCoro::Task<std::optional<QString>> menu) -> QCoro::Task<> {
        const std::optional<QString> choice = co_await std::move(menu);
        if (section && choice) section->home_.setOutputDevice(*choice);
    }(self, RowMenu::choose(output_->button(), output_->entries()));
}

void SettingsSection::chooseLatency() {
    QPointer<SettingsSection> self(this);
    [](QPointer<SettingsSection> section, QCoro::Task<std::optional<QString>> menu) -> QCoro::Task<> {
        const std::optional<QString> choice = co_await std::move(menu);
        if (!section || !choice) co_return;
        if (const auto latency = audio::latencyChoiceFromKey(choice->toStdString())) section->home_.setAudioLatency(*latency);
    }(self, RowMenu::choose(output_->latencyButton(), latencyChoiceEntries(home_.settings().audioLatency)));
}

void SettingsSection::arrange(bool twoColumns) {
    if (twoColumns == twoColumns_) return;
    twoColumns_ = twoColumns;
    // The cards move between the columns; none is made anew.
    for (QWidget* card : std::initializer_list<QWidget*>{general_, output_, update_, quiet_, vibration_, mouse_, pitch_}) {
        left_->removeWidget(card);
        right_->removeWidget(card);
    }
    for (QBoxLayout* column : {left_, right_}) {
        while (QLayoutItem* item = column->takeAt(0)) delete item;  // the stretches
    }
    if (twoColumns) {
        left_->addWidget(general_);
        left_->addWidget(output_);
        left_->addWidget(update_);
        left_->addWidget(quiet_);
        left_->addStretch(1);
        for (QWidget* card : std::initializer_list<QWidget*>{vibration_, mouse_, pitch_}) right_->addWidget(card);
        right_->addStretch(1);
    } else {
        for (QWidget* card : std::initializer_list<QWidget*>{general_, output_, update_, quiet_, vibration_, mouse_, pitch_})
            left_->addWidget(card);
    }
    columns_->setStretchFactor(right_, twoColumns ? 1 : 0);
    columns_->setSpacing(twoColumns ? theme::kSpace4 : 0);
}

QSize SettingsSection::minimumSizeHint() const { return {0, QWidget::minimumSizeHint().height()}; }

void SettingsSection::resizeEvent(QResizeEvent* event) {
    arrange(twoColumns(event->size().width()));
    QWidget::resizeEvent(event);
}

}  // namespace tocko::ui
