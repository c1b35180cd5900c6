// The host's X connections ignore their own errors (a window or device gone before its query)
// and leave every other connection's errors to the handler that was there before them.
#include "host/platform/linux/x11_error_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <X11/Xlib.h>

using tocko::host::linux_backend::X11ErrorGuard;

namespace {

std::vector<Display*> earlierHandlerSaw;

int earlierHandler(Display* display, XErrorEvent*) {
    earlierHandlerSaw.push_back(display);
    return 0;
}

// A request that fails: the window does not exist.
void failOn(Display* display) {
    XMapWindow(display, 0x1fffffff);
    XSync(display, False);
}

class X11ErrorGuardTest : public testing::Test {
protected:
    void SetUp() override {
        for (Display*& display : displays) {
            display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr) << "needs an X server";
        }
        earlierHandlerSaw.clear();
        XSetErrorHandler(earlierHandler);
    }
    void TearDown() override {
        for (Display* display : displays)
            if (display) XCloseDisplay(display);
        XSetErrorHandler(nullptr);
    }
    Display* displays[3] = {};
};

TEST_F(X11ErrorGuardTest, GuardedErrorsAreIgnoredAndOthersReachTheEarlierHandler) {
    X11ErrorGuard guard(displays[0]);
    failOn(displays[0]);
    EXPECT_TRUE(earlierHandlerSaw.empty());
    failOn(displays[2]);
    EXPECT_EQ(earlierHandlerSaw, std::vector<Display*>{displays[2]});
}

// Two connections guarded at once, closed in either order: the one still open stays guarded, and
// once both are gone the earlier handler is back in place.
TEST_F(X11ErrorGuardTest, EachGuardLastsItsOwnLifeWhateverTheOrder) {
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "opened first, closed first" : "opened first, closed last");
        earlierHandlerSaw.clear();
        std::optional<X11ErrorGuard> first(std::in_place, displays[0]);
        std::optional<X11ErrorGuard> second(std::in_place, displays[1]);
        (firstGoesFirst ? first : second).reset();
        Display* stillOpen = firstGoesFirst ? displays[1] : displays[0];
        Display* closed = firstGoesFirst ? displays[0] : displays[1];
        failOn(stillOpen);
        EXPECT_TRUE(earlierHandlerSaw.empty());
        failOn(closed);
        EXPECT_EQ(earlierHandlerSaw, std::vector<Display*>{closed});
        first.reset();
        second.reset();
        EXPECT_EQ(XSetErrorHandler(earlierHandler), &earlierHandler);
    }
}

}  // namespace
