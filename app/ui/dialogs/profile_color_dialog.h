#pragma once
// "Profile color": the palette and "Save color", which yields the chosen colour (the profile's
// own when no circle was tapped, even one outside the palette).

#include "app/ui/dialogs/dialog_panel.h"

#include <cstdint>
#include <optional>

namespace tocko::ui {

class ColorPalette;

class ProfileColorDialog : public DialogPanel {
    Q_OBJECT
public:
    ProfileColorDialog(QWidget* window, std::uint32_t current);
    static QCoro::Task<std::optional<std::uint32_t>> ask(QWidget* window, std::uint32_t current);
    ColorPalette* palette() const { return palette_; }

private:
    ColorPalette* palette_;
};

}  // namespace tocko::ui
