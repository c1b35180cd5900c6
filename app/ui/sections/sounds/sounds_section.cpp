#include "app/ui/sections/sounds/sounds_section.h"

#include "app/ui/sections/sounds/pack_list.h"
#include "app/ui/sections/sounds/sound_preview.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/card.h"
#include "app/ui/widgets/section_heading.h"

#include <QVBoxLayout>

namespace tocko::ui {
namespace {

constexpr int kSideBySideHeight = 432;
constexpr int kStackedPreviewHeight = 280;
constexpr int kStackedListHeight = 360;

// The card lays out its two children itself: the arrangement follows the card's own width.
class SoundsCard : public Card {
public:
    SoundsCard(PackList* list, SoundPreview* preview, QWidget* parent) : Card(parent), list_(list), preview_(preview) {
        list_->setParent(this);
        preview_->setParent(this);
        setFixedHeight(kSideBySideHeight);
    }

protected:
    void layoutContent() override {
        const int margins = contentsMargins().top() + contentsMargins().bottom();
        const bool together = SoundsSection::sideBySide(contentsRect().width());
        const int wanted =
            together ? kSideBySideHeight : margins + kStackedPreviewHeight + theme::kSpace4 + kStackedListHeight;
        // A new height comes back here through resizeEvent, with the rectangle to lay out in.
        if (height() != wanted) {
            setFixedHeight(wanted);
            return;
        }
        const QRect inner = contentsRect();
        if (together) {
            const int gap = theme::kSpace6;
            const int listWidth = (inner.width() - gap) * 9 / 20;
            list_->setGeometry(inner.left(), inner.top(), listWidth, inner.height());
            preview_->setGeometry(inner.left() + listWidth + gap, inner.top(), inner.width() - listWidth - gap,
                                  inner.height());
        } else {
            preview_->setGeometry(inner.left(), inner.top(), inner.width(), kStackedPreviewHeight);
            list_->setGeometry(inner.left(), inner.top() + kStackedPreviewHeight + theme::kSpace4, inner.width(),
                               kStackedListHeight);
        }
    }

private:
    PackList* list_;
    SoundPreview* preview_;
};

}  // namespace

SoundsSection::SoundsSection(TockoHomeState& home, QWidget* parent)
    : QWidget(parent), list_(new PackList(home)), preview_(new SoundPreview(home)) {
    setObjectName(QStringLiteral("sounds-section"));
    setMaximumWidth(720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace8);
    layout->addWidget(new SectionHeading(QStringLiteral("Find your sound."),
                                         QStringLiteral("Pick a switch, adjust the feel, and start typing."), this));
    layout->addWidget(new SoundsCard(list_, preview_, this));
}

void SoundsSection::refresh(Aspects changed) {
    if (changed & kListShows) list_->refresh();
    if (changed & kPreviewShows) preview_->refresh();
}

}  // namespace tocko::ui
