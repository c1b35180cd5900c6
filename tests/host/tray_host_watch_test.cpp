// The X11 tray host watch on a real X server: it hears of a notification-area host starting,
// ending and being replaced from the server's events alone.

#include "host/platform/linux/x11_tray_host_watch.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "fake_tray_host.h"

namespace tocko::host::linux_backend {
namespace {

using test_support::FakeTrayHost;

// Only bounds a hang: each step waits for the event it expects.
constexpr int kDeadlineMs = 10000;

class TrayHostWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        watch = X11TrayHostWatch::open([this](bool present) { heard.push_back(present); });
        ASSERT_NE(watch, nullptr) << "no X server";
    }
    ::testing::AssertionResult hear(const std::vector<bool>& expected) {
        if (QTest::qWaitFor([&] { return heard == expected; }, kDeadlineMs)) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure() << "heard:";
        for (const bool present : heard) failure << (present ? " start" : " end");
        return failure;
    }

    std::vector<bool> heard;
    std::unique_ptr<X11TrayHostWatch> watch;
};

TEST_F(TrayHostWatchTest, HearsAHostStartAndEnd) {
    auto host = std::make_unique<FakeTrayHost>();
    EXPECT_TRUE(hear({true}));
    host.reset();
    EXPECT_TRUE(hear({true, false}));
}

TEST_F(TrayHostWatchTest, AHostThatReplacesAnotherIsFollowedToItsEnd) {
    auto first = std::make_unique<FakeTrayHost>();
    ASSERT_TRUE(hear({true}));
    auto second = std::make_unique<FakeTrayHost>();
    ASSERT_TRUE(hear({true, true}));
    // The first host's window ending is no longer news; the second's is.
    first.reset();
    second.reset();
    EXPECT_TRUE(hear({true, true, false}));
    // A later host marks the end of what the two could have caused.
    const FakeTrayHost third;
    EXPECT_TRUE(hear({true, true, false, true}));
}

TEST(TrayHostWatchStart, AHostRunningBeforeTheWatchIsFollowedToItsEnd) {
    auto host = std::make_unique<FakeTrayHost>();
    std::vector<bool> heard;
    const auto watch = X11TrayHostWatch::open([&](bool present) { heard.push_back(present); });
    ASSERT_NE(watch, nullptr);
    host.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == std::vector<bool>{false}; }, kDeadlineMs));
}

}  // namespace
}  // namespace tocko::host::linux_backend
