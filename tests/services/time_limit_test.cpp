// The services' time limits against a server that answers too late: 9 s for the update check
// (limit 8 s) and 13 s for feedback (limit 12 s). Both run at once to keep the suite short.

#include "app/services/feedback_submission.h"
#include "app/services/update_checker.h"
#include "services/http_test_server.h"
#include "tests/qt_application.h"
#include "services/qt_printers.h"

#include <QCoroTask>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tocko {
namespace {

using namespace std::chrono_literals;
using testing::CannedResponse;
using testing::HttpTestServer;

QCoro::Task<> sendLateFeedback(QUrl address, bool& failedInTime, qint64& elapsedMs) {
    QElapsedTimer clock;
    clock.start();
    try {
        auto sending = sendFeedback(address, {QStringLiteral("Support"), QStringLiteral("m"), {}}, std::nullopt);
        co_await std::move(sending);
    } catch (const HttpExchangeError&) {
        failedInTime = true;
    }
    elapsedMs = clock.elapsed();
}

QCoro::Task<> checkLate(UpdateChecker& checker, qint64& elapsedMs) {
    QElapsedTimer clock;
    clock.start();
    auto check = checker.checkForUpdates(false);
    co_await std::move(check);
    elapsedMs = clock.elapsed();
}

TEST(TimeLimits, LateAnswersAreFailures) {
    testing::qtApplication();
    HttpTestServer server;
    server.respondWith([](const testing::RecordedRequest& request) {
        const bool feedback = request.method == "POST";
        return CannedResponse(feedback ? 201 : 200, R"({"version":"9.0.0"})", feedback ? 13s : 9s);
    });

    std::vector<Notice> notices;
    UpdateChecker checker(server.url(QStringLiteral("/latest")).toString(), [](const QUrl&) { return true; });
    QObject::connect(&checker, &UpdateChecker::noticeRequested, [&](const Notice& n) { notices.push_back(n); });

    bool feedbackFailed = false;
    qint64 feedbackMs = 0;
    qint64 updateMs = 0;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        auto feedback = sendLateFeedback(server.url(QStringLiteral("/api/v1/feedback")), feedbackFailed, feedbackMs);
        auto check = checkLate(checker, updateMs);
        co_await std::move(check);
        co_await std::move(feedback);
    }());

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("Could not check for updates. Try again later."));
    EXPECT_FALSE(checker.downloadUrl());
    EXPECT_GE(updateMs, 7900) << "the limit is 8 s, not less";
    EXPECT_LT(updateMs, 9000) << "the late answer was waited for";

    EXPECT_TRUE(feedbackFailed);
    EXPECT_GE(feedbackMs, 11900);
    EXPECT_LT(feedbackMs, 13000);
}

}  // namespace
}  // namespace tocko
