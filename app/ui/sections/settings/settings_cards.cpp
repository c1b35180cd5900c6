#include "app/ui/sections/settings/settings_cards.h"

#include "tocko_version.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/rail.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/setting_row.h"
#include "app/ui/widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {


QVBoxLayout* cardLayout(Card* card, int spacing) {
    auto* layout = new QVBoxLayout(card);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* versionChip(QWidget* parent) {
    QFont font = theme::captionFont();
    font.setCapitalization(QFont::MixedCase);  // the "v" stays small
    auto* chip = themedLabel(versionChipText(), font, theme::kInkMuted, parent);
    chip->setObjectName(QStringLiteral("version-chip"));
    chip->setContentsMargins(theme::kSpace3, theme::kSpace1 + 2, theme::kSpace3, theme::kSpace1 + 2);
    chip->setStyleSheet(QStringLiteral("QLabel#version-chip { background: %1; border-radius: 12px; }")
                            .arg(QColor::fromRgba(theme::kField).name()));
    return chip;
}

}  // namespace

UpdateButtonLook updateButtonLook(bool checking, bool downloadKnown) {
    const QString icon = downloadKnown ? QStringLiteral("download") : QStringLiteral("refresh-cw");
    if (checking) return {QStringLiteral("Checking…"), icon, false};
    if (downloadKnown) return {QStringLiteral("Download update"), icon, true};
    return {QStringLiteral("Check now"), icon, true};
}

QString versionChipText() {
    return QStringLiteral("v%1  •  BUILD %2").arg(QLatin1String(kAppVersion), QLatin1String(kBuildNumber));
}

StartupTexts startupTexts() {
#ifdef _WIN32
    return {QStringLiteral("Start with Windows"), QStringLiteral("Launch Tocko when you sign in.")};
#else
    return {QStringLiteral("Start at sign-in"), QStringLiteral("Launch Tocko when you sign in.")};
#endif
}

GeneralCard::GeneralCard(QWidget* parent)
    : Card(parent),
      // The switch is named "Tocko", so a screen reader reads "Enable Tocko", as the row says.
      enabled_(new SettingRow(QStringLiteral("settings-enabled-toggle"), QStringLiteral("Enable Tocko"),
                              QStringLiteral("Play sounds while you type."), theme::bodyFont(), this,
                              QStringLiteral("Tocko"))),
      startup_(new SettingRow(QStringLiteral("startup-toggle"), startupTexts().title, startupTexts().subtitle,
                              theme::bodyFont(), this)),
      spatial_(new SettingRow(QStringLiteral("settings-spatial-toggle"), QStringLiteral("Spatial sound"),
                              QStringLiteral("Give keys a wider sense of position."), theme::bodyFont(), this)),
      variation_(new SettingRow(QStringLiteral("settings-variation-toggle"), QStringLiteral("Volume variation"),
                                QStringLiteral("Avoid identical repeated clicks."), theme::bodyFont(), this)) {
    QVBoxLayout* layout = cardLayout(this, theme::kSpace6);
    for (SettingRow* row : {enabled_, startup_, spatial_, variation_}) layout->addWidget(row);
}

UpdateCard::UpdateCard(QWidget* parent)
    : Card(parent),
      autoCheck_(new SettingRow(QStringLiteral("auto-update-toggle"), QStringLiteral("Automatic update checks"),
                                QStringLiteral("Check for new builds when Tocko starts."), theme::cardTitleFont(),
                                this)),
      button_(new TextButton(QStringLiteral("check-updates"), QStringLiteral("Check now"), QStringLiteral("refresh-cw"),
                             TextButtonStyle::plain(), this)) {
    QVBoxLayout* layout = cardLayout(this, theme::kSpace6);
    layout->addWidget(autoCheck_);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(theme::kSpace3);
    bottom->addWidget(versionChip(this), 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    bottom->addWidget(button_);
    layout->addLayout(bottom);
}

void UpdateCard::showButton(const UpdateButtonLook& look) {
    button_->setLabel(look.text, look.icon);
    button_->setEnabled(look.enabled);
}

RailCard::RailCard(const Texts& texts, QWidget* parent)
    : Card(parent),
      row_(new SettingRow(texts.toggleKey, texts.title, texts.subtitle, theme::cardTitleFont(), this, texts.switchName)),
      rail_(new TockoRail(Qt::Horizontal, RailView::line(texts.railIconSize), texts.railKey, texts.railLabel,
                          texts.railIcon, this)) {
    QVBoxLayout* layout = cardLayout(this, theme::kSpace4);
    layout->addWidget(row_);
    layout->addWidget(rail_);
}

void RailCard::show(bool on, double value) {
    row_->toggle()->setValue(on);
    rail_->setValue(value);
    rail_->setActive(on);
}

}  // namespace tocko::ui
