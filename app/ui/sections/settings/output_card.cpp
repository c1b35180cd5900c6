#include "app/ui/sections/settings/output_card.h"

#include "app/sound/output_follower.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

const QString kSystemDefault = QStringLiteral("System default");
constexpr audio::LatencyChoice kChoices[] = {audio::LatencyChoice::Lowest, audio::LatencyChoice::Balanced,
                                             audio::LatencyChoice::Safe};

QString milliseconds(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" ms"); }

// A title with its grey subtitle at the left and a menu button at the right.
QHBoxLayout* menuRow(const QString& title, const QString& subtitle, TextButton* button, QWidget* card) {
    auto* row = new QHBoxLayout;
    row->setSpacing(theme::kSpace3);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themedLabel(title, theme::cardTitleFont(), theme::kInk, card));
    QLabel* below = themedLabel(subtitle, theme::subtitleFont(), theme::kInkMuted, card);
    below->setWordWrap(true);
    texts->addWidget(below);
    row->addLayout(texts, 1);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

QString outputLabel(const QString& chosen, bool present) {
    if (chosen.isEmpty()) return kSystemDefault;
    return present ? chosen : chosen + QStringLiteral(" (not connected)");
}

QList<RowMenuEntry> outputEntries(const QString& chosen, const QStringList& devices) {
    const auto mark = [&chosen](const QString& value) {
        return value == chosen ? QStringLiteral("check") : QString();
    };
    QList<RowMenuEntry> entries{{QString(), kSystemDefault, mark(QString())}};
    for (const QString& device : devices) entries.append({device, device, mark(device)});
    if (!chosen.isEmpty() && !devices.contains(chosen)) entries.append({chosen, outputLabel(chosen, false), mark(chosen)});
    return entries;
}

QString latencyText(const std::optional<OutputLatency>& latency) {
    if (!latency) return QStringLiteral("Latency: unknown");
    const std::optional<double> server = latency->serverMs();
    if (latency->onServer && !server) return QStringLiteral("Latency: measuring…");
    const QString outside = server ? QStringLiteral("sound server %1: %2 stream buffer, %3 output")
                                         .arg(milliseconds(*server), milliseconds(*latency->serverBufferMs),
                                              milliseconds(*latency->sinkMs))
                                   : QStringLiteral("%1 device buffer").arg(milliseconds(latency->bufferMs));
    if (!latency->programMs)
        return QStringLiteral("Latency: TockoTap up to %1 + %2").arg(milliseconds(latency->bufferMs), outside);
    const double total = *latency->programMs + server.value_or(latency->bufferMs);
    return QStringLiteral("Latency: %1 (TockoTap %2 + %3)")
        .arg(milliseconds(total), milliseconds(*latency->programMs), outside);
}

QString latencyChoiceLabel(audio::LatencyChoice choice) {
    switch (choice) {
    case audio::LatencyChoice::Lowest: return QStringLiteral("Lowest");
    case audio::LatencyChoice::Balanced: return QStringLiteral("Balanced");
    case audio::LatencyChoice::Safe: return QStringLiteral("Safe");
    }
    return {};
}

QList<RowMenuEntry> latencyChoiceEntries(audio::LatencyChoice current) {
    QList<RowMenuEntry> entries;
    for (const audio::LatencyChoice choice : kChoices) {
        const audio::OutputTiming timing = audio::outputTiming(choice);
        // At most a period waiting for the mix, then what the server holds.
        const double upToMs = 1000.0 * timing.periodFrames / audio::kSampleRate + timing.serverLatencyMs;
        entries.append({QString::fromLatin1(audio::latencyChoiceKey(choice)),
                        QStringLiteral("%1 (up to %2 ms)").arg(latencyChoiceLabel(choice)).arg(qRound(upToMs)),
                        choice == current ? QStringLiteral("check") : QString()});
    }
    return entries;
}

OutputCard::OutputCard(QWidget* parent)
    : Card(parent),
      button_(new TextButton(QStringLiteral("output-device"), kSystemDefault, QStringLiteral("chevron-down"),
                             TextButtonStyle::plain(), this)),
      latencyButton_(new TextButton(QStringLiteral("audio-latency"), latencyChoiceLabel(audio::kDefaultLatencyChoice),
                                    QStringLiteral("chevron-down"), TextButtonStyle::plain(), this)),
      latency_(themedLabel(latencyText(std::nullopt), theme::subtitleFont(), theme::kInkMuted, this)),
      bluetooth_(themedLabel(kBluetoothLatencyText, theme::subtitleFont(), theme::kInk, this)) {
    setObjectName(QStringLiteral("output-card"));
    latency_->setObjectName(QStringLiteral("output-latency"));
    latency_->setAccessibleName(QStringLiteral("Output latency"));
    latency_->setWordWrap(true);
    bluetooth_->setObjectName(QStringLiteral("output-bluetooth"));
    bluetooth_->setAccessibleName(QStringLiteral("Bluetooth latency"));
    bluetooth_->setWordWrap(true);
    bluetooth_->hide();
    button_->setAccessibleName(QStringLiteral("Output"));
    latencyButton_->setAccessibleName(QStringLiteral("Audio latency"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(theme::kSpace2);
    layout->addLayout(menuRow(QStringLiteral("Output"), QStringLiteral("Where key sounds play."), button_, this));
    layout->addWidget(latency_);
    layout->addWidget(bluetooth_);
    layout->addSpacing(theme::kSpace2);
    layout->addLayout(menuRow(QStringLiteral("Audio latency"), QStringLiteral("Choose Safe if sounds crackle."),
                              latencyButton_, this));
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &OutputCard::refreshWanted);
}

void OutputCard::show(const QString& chosen, const QStringList& devices, audio::LatencyChoice choice,
                      const std::optional<OutputLatency>& latency) {
    const QString label = outputLabel(chosen, chosen.isEmpty() || devices.contains(chosen));
    button_->setLabel(label, QStringLiteral("chevron-down"));
    // The button's name stays "Output"; what it is set to is its description.
    button_->setAccessibleName(QStringLiteral("Output"));
    button_->setAccessibleDescription(label);
    const QString latencyLabel = latencyChoiceLabel(choice);
    latencyButton_->setLabel(latencyLabel, QStringLiteral("chevron-down"));
    latencyButton_->setAccessibleName(QStringLiteral("Audio latency"));
    latencyButton_->setAccessibleDescription(latencyLabel);
    latency_->setText(latencyText(latency));
    bluetooth_->setVisible(latency && latency->bluetooth);
    entries_ = outputEntries(chosen, devices);
}

void OutputCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    if (refresh_.isActive()) return;
    refresh_.start();
    emit measuringChanged(true);
    emit refreshWanted();
}

void OutputCard::hideEvent(QHideEvent* event) {
    Card::hideEvent(event);
    if (!refresh_.isActive()) return;
    refresh_.stop();
    emit measuringChanged(false);
}

}  // namespace tocko::ui
