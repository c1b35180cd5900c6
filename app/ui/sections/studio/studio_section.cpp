#include "app/ui/sections/studio/studio_section.h"

#include "app/home/tocko_home_state.h"
#include "app/profiles/profile_actions.h"
#include "app/ui/dialogs/studio_dialogs.h"
#include "app/ui/sections/studio/pack_actions.h"
#include "app/ui/sections/studio/packs_card.h"
#include "app/ui/sections/studio/profiles_card.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/section_heading.h"

#include <QBoxLayout>

namespace tocko::ui {
namespace {
constexpr int kSideBySideHeight = 440;
constexpr int kStackedHeight = 340;
}  // namespace

StudioSection::StudioSection(TockoHomeState& home, StudioDialogs* dialogs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("studio-section"));
    setMaximumWidth(720);
    if (!dialogs) {
        ownDialogs_ = std::make_unique<WindowStudioDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    packActions_ = std::make_unique<PackActions>(home, *dialogs);
    profileActions_ = std::make_unique<ProfileActions>(home.profileHost(), *dialogs);
    profiles_ = new ProfilesCard(home, *profileActions_);
    packs_ = new PacksCard(home, *packActions_);
    cards_ = new QWidget(this);
    auto* cards = new QBoxLayout(QBoxLayout::LeftToRight, cards_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(theme::kSpace4);
    cards->addWidget(profiles_, 1);
    cards->addWidget(packs_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace8);
    layout->addWidget(new SectionHeading(QStringLiteral("Make it completely yours."),
                                         QStringLiteral("Save profiles and manage your custom sound packs."), this));
    layout->addWidget(cards_);
    arrange();
}

StudioSection::~StudioSection() = default;

void StudioSection::refresh(Aspects changed) {
    if (changed & kProfilesShow) profiles_->refresh();
    if (changed & kPacksShow) packs_->refresh();
}

void StudioSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (sideBySide(width()) != sideBySide_) arrange();
}

void StudioSection::arrange() {
    sideBySide_ = sideBySide(width());
    auto* cards = static_cast<QBoxLayout*>(cards_->layout());
    cards->setDirection(sideBySide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QWidget* card : {static_cast<QWidget*>(profiles_), static_cast<QWidget*>(packs_)})
        card->setFixedHeight(sideBySide_ ? kSideBySideHeight : kStackedHeight);
}

}  // namespace tocko::ui
