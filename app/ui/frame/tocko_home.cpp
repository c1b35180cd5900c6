#include "app/ui/frame/tocko_home.h"

#include "app/home/tocko_home_state.h"
#include "app/services/endpoints.h"
#include "app/ui/frame/notice_bar.h"
#include "app/ui/frame/pager.h"
#include "app/ui/frame/side_rail.h"
#include "app/ui/frame/stage.h"
#include "app/ui/frame/top_bar.h"
#include "app/ui/sections/settings/settings_section.h"
#include "app/ui/sections/sounds/sounds_section.h"
#include "app/ui/sections/studio/studio_section.h"
#include "app/ui/sections/support/support_form.h"
#include "app/ui/sections/typing/typing_section.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/card.h"

#include <QPainter>

namespace tocko::ui {

TockoHome::TockoHome(TockoHomeState& home, QWidget* parent)
    : QWidget(parent), home_(home), sounds_(new SoundsSection(home)), studio_(new StudioSection(home)),
      settings_(new SettingsSection(home)), typing_(new TypingSection(home)),
      support_(new SupportForm(tockoFeedbackUrl, [&home](const Notice& notice) { emit home.noticeRequested(notice); })) {
    setObjectName(QStringLiteral("tocko-home"));
    const QVector<Stage*> stages = {
        new Stage(sounds_),
        new Stage(studio_),
        new Stage(settings_),
        new Stage(typing_),
        new Stage(support_),
    };
    pager_ = new Pager(home.pageController(), stages, this);
    rail_ = new SideRail(this);
    topBar_ = new TopBar(this);
    notice_ = new NoticeBar(this);
    connect(rail_, &SideRail::selected, &home, &TockoHomeState::goToPage);
    // The marker moves with the page, not after it has arrived.
    connect(pager_, &Pager::heading, rail_, &SideRail::setCurrent);
    connect(&home, &TockoHomeState::changed, this, &TockoHome::refresh);
    connect(&home, &TockoHomeState::noticeRequested, notice_, &NoticeBar::showNotice);
    refresh();
}

void TockoHome::refresh(Aspects changed) {
    if (changed & Aspect::Section) rail_->setCurrent(pager_->target());
    if (changed & SoundsSection::kShows) sounds_->refresh(changed);
    if (changed & StudioSection::kShows) studio_->refresh(changed);
    if (changed & SettingsSection::kShows) settings_->refresh();
    if (changed & TypingSection::kShows) typing_->refresh();
}

void TockoHome::setCompact(bool compact) {
    compact_ = compact;
    for (Stage* stage : pager_->stages()) stage->setCompact(compact);
    for (Card* card : findChildren<Card*>()) card->setCompact(compact);
}

void TockoHome::resizeEvent(QResizeEvent*) {
    if (isCompact(width()) != compact_) setCompact(!compact_);
    pager_->setGeometry(rect());
    topBar_->setGeometry(0, 0, width(), topBar_->height());
    const QSize railSize = rail_->sizeHint();
    rail_->setGeometry(width() - railSize.width() - theme::kSpace4, (height() - railSize.height()) / 2,
                       railSize.width(), railSize.height());
    notice_->reposition();
}

void TockoHome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::kWindow));
}

}  // namespace tocko::ui
