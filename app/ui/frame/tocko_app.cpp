#include "app/ui/frame/tocko_app.h"

#include "app/ui/sections/typing/figure_label.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/scroll_area_accessible.h"
#include "app/ui/widgets/selectable_row.h"
#include "app/ui/widgets/slider_accessible.h"
#include "app/ui/widgets/tone_pad.h"
#include "app/ui/widgets/rail.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QToolTip>

namespace tocko::ui {
namespace {

// Our controls answer the accessibility questions themselves; Qt asks this factory by class name.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String(TockoRail::staticMetaObject.className()))
        return new SliderAccessible(static_cast<TockoRail*>(object), *static_cast<TockoRail*>(object));
    if (className == QLatin1String(TockoMiniToggle::staticMetaObject.className()))
        return new MiniToggleAccessible(static_cast<TockoMiniToggle*>(object));
    if (className == QLatin1String(TonePad::staticMetaObject.className()))
        return new TonePadAccessible(static_cast<TonePad*>(object));
    // Pack rows and studio rows alike: Qt asks again with each base class's name.
    if (className == QLatin1String(SelectableRow::staticMetaObject.className()))
        return new SelectableRowAccessible(static_cast<SelectableRow*>(object));
    // A figure's number is drawn by hand (tabular digits); it reads as the label it shows.
    if (className == QLatin1String(TabularNumber::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    return scrollAreaAccessible(className, object);
}

}  // namespace

void TockoApp::applyLook() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setFont(theme::fontOf(14, QFont::Normal));

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::kWindow));
    palette.setColor(QPalette::Base, QColor::fromRgba(theme::kSurface));
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInk));
    palette.setColor(QPalette::Text, QColor::fromRgba(theme::kInk));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(theme::kInkFaint));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(theme::kAccent));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgba(theme::kWhite));
    palette.setColor(QPalette::Button, QColor::fromRgba(theme::kSurface));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(theme::kInk));
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(theme::kInk));
    palette.setColor(QPalette::ToolTipText, QColor::fromRgba(theme::kWhite));
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
    QToolTip::setFont(theme::fontOf(12, QFont::Medium));

    FocusVisibility::install();
    static bool factoryInstalled = false;
    if (!factoryInstalled) QAccessible::installFactory(&accessibleControl);
    factoryInstalled = true;
}

bool TockoApp::loadTypefaces() {
    static const bool loaded = theme::loadTypefaces();
    return loaded;
}

}  // namespace tocko::ui
