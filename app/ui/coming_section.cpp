#include "app/ui/coming_section.h"

#include "app/ui/section_heading.h"

#include <QVBoxLayout>

namespace tocko::ui {

ComingSection::ComingSection(const QString& key, const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(key);
    setMaximumWidth(720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionHeading(title, QStringLiteral("This section is on its way in a coming version."), this));
}

}  // namespace tocko::ui
