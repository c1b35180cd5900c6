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

QString milliseconds(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" ms"); }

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
    if (!latency->serverMs)
        return QStringLiteral("Latency: %1 buffer + sound server unknown").arg(milliseconds(latency->bufferMs));
    return QStringLiteral("Latency: %1 (%2 buffer + %3 sound server)")
        .arg(milliseconds(latency->bufferMs + *latency->serverMs), milliseconds(latency->bufferMs),
             milliseconds(*latency->serverMs));
}

OutputCard::OutputCard(QWidget* parent)
    : Card(parent),
      button_(new TextButton(QStringLiteral("output-device"), kSystemDefault, QStringLiteral("chevron-down"),
                             TextButtonStyle::plain(), this)),
      latency_(themedLabel(latencyText(std::nullopt), theme::subtitleFont(), theme::kInkMuted, this)) {
    setObjectName(QStringLiteral("output-card"));
    latency_->setObjectName(QStringLiteral("output-latency"));
    latency_->setAccessibleName(QStringLiteral("Output latency"));
    button_->setAccessibleName(QStringLiteral("Output"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(theme::kSpace2);
    auto* top = new QHBoxLayout;
    top->setSpacing(theme::kSpace3);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themedLabel(QStringLiteral("Output"), theme::cardTitleFont(), theme::kInk, this));
    texts->addWidget(themedLabel(QStringLiteral("Where key sounds play."), theme::subtitleFont(), theme::kInkMuted, this));
    top->addLayout(texts, 1);
    top->addWidget(button_, 0, Qt::AlignVCenter);
    layout->addLayout(top);
    layout->addWidget(latency_);
}

void OutputCard::show(const QString& chosen, const QStringList& devices, const std::optional<OutputLatency>& latency) {
    const QString label = outputLabel(chosen, chosen.isEmpty() || devices.contains(chosen));
    button_->setLabel(label, QStringLiteral("chevron-down"));
    // The button's name stays "Output"; what it is set to is its description.
    button_->setAccessibleName(QStringLiteral("Output"));
    button_->setAccessibleDescription(label);
    latency_->setText(latencyText(latency));
    entries_ = outputEntries(chosen, devices);
}

}  // namespace tocko::ui
