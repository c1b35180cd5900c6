#pragma once
// TockoApp: the application object's part of the look. It loads the typefaces, sets the shared
// palette and font and the US English locale, and teaches Qt's accessibility
// layer our custom controls. Called once when the library starts.

namespace tocko::ui {

class TockoApp {
public:
    // False when a typeface is missing (the build rules it out); the screens still come up.
    static bool apply();
};

}  // namespace tocko::ui
