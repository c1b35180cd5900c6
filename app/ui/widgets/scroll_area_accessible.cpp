#include "app/ui/widgets/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QLatin1String>

namespace tocko::ui {

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

QAccessibleInterface* scrollAreaAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QAbstractScrollArea") && className != QLatin1String("QScrollArea")) return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

}  // namespace tocko::ui
