#include "app/ui/widgets/setting_row.h"

#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/mini_toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {

SettingRow::SettingRow(const QString& elementKey, const QString& title, const QString& subtitle,
                       const QFont& titleFont, QWidget* parent, const QString& switchName)
    : QWidget(parent),
      toggle_(new TockoMiniToggle(elementKey, switchName.isEmpty() ? title : switchName, this)),
      subtitle_(themedLabel(subtitle, theme::subtitleFont(), theme::kInkMuted, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The switch's own room for its focus outline is part of the gap.
    row->setSpacing(theme::kSpace4 - MiniToggleStyle::standard().focusRoom);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themedLabel(title, titleFont, theme::kInk, this));
    subtitle_->setWordWrap(true);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
}

void SettingRow::setSubtitle(const QString& subtitle) { subtitle_->setText(subtitle); }

QString SettingRow::subtitle() const { return subtitle_->text(); }

}  // namespace tocko::ui
