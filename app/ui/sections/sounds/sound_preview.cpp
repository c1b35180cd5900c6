#include "app/ui/sections/sounds/sound_preview.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/tone_pad.h"
#include "app/ui/widgets/rail.h"

#include <QHBoxLayout>

namespace tocko::ui {

SoundPreview::SoundPreview(TockoHomeState& home, QWidget* parent)
    : QWidget(parent), home_(home),
      rail_(new TockoRail(Qt::Vertical, RailView::volume(), QStringLiteral("volume-control"), QStringLiteral("Volume"),
                          QStringLiteral("volume-2"), this)),
      pad_(new TonePad(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace3);
    rail_->setFixedWidth(56);
    layout->addWidget(rail_);
    layout->addWidget(pad_, 1);

    connect(rail_, &TockoRail::changed, this, [this](double value) { home_.setVolume(value); });
    connect(pad_, &TonePad::changed, this, [this](double x, double y) { home_.updateTone(x, y); });
    // Letting go plays one keystroke so the user hears the result; it runs on by itself.
    connect(rail_, &TockoRail::changeEnded, this, [this] { home_.playSelectedKeyStroke(); });
    connect(pad_, &TonePad::changeEnded, this, [this] { home_.playSelectedKeyStroke(); });
    refresh();
}

void SoundPreview::refresh() {
    const TockoSettings& settings = home_.settings();
    rail_->setValue(settings.tuning.volume);
    pad_->setTone(settings.tuning.toneX, settings.tuning.toneY);
}

}  // namespace tocko::ui
