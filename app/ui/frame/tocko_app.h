#pragma once
// TockoApp: the application object's part of the look. It sets the shared palette and font and
// the US English locale, teaches Qt's accessibility layer our custom controls, and loads the
// typefaces. The library applies the look when it starts and loads the typefaces only when the
// first screen is built: filling the font database costs a start in the background (at sign-in,
// sound only) about 1.5 MB it never uses.

namespace tocko::ui {

class TockoApp {
public:
    static void applyLook();
    // Once per process; false when a typeface is missing (the build rules it out), and the screens
    // still come up.
    static bool loadTypefaces();
    // Both, for programs that show screens at once.
    static bool apply() {
        applyLook();
        return loadTypefaces();
    }
};

}  // namespace tocko::ui
