#include "app/ui/widgets/section_heading.h"

#include "app/ui/style/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {

SectionHeading::SectionHeading(const QString& heading, const QString& line, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace2);
    auto* title = new QLabel(heading, this);
    title->setFont(theme::headingFont());
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInk));
    title->setPalette(palette);
    auto* subtitle = new QLabel(line, this);
    subtitle->setFont(theme::sectionLineFont());
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setWordWrap(true);
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInkMuted));
    subtitle->setPalette(palette);
    layout->addWidget(title);
    layout->addWidget(subtitle);
}

}  // namespace tocko::ui
