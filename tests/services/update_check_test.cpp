// The update check against a real HTTP server on 127.0.0.1: the version table, every shape of
// answer, failures, and what the user is shown in each mode.

#include "app/services/update_checker.h"
#include "app/services/update_document.h"
#include "services/http_test_server.h"
#include "tests/qt_application.h"
#include "services/qt_printers.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <vector>

namespace tocko {
namespace {

using testing::CannedResponse;
using testing::HttpTestServer;

TEST(IsNewerVersion, FollowsTheVersionTable) {
    const struct {
        const char* given;
        bool newer;
    } rows[] = {
        {"1.0.1", true},   {"1.1", true},     {"2.0.0", true},   {"1.0.0", false},
        {"1.0", false},    {"1.0.0+7", false}, {"0.9.9", false}, {"1.0.0.1", true},
        {"v1.1.0", true},  {"", false},       {"1.0.0-beta", false}, {"1.1.0+build.5", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(row.given)), row.newer) << row.given;
    }
}

class UpdateCheckTest : public testing::QtTest {
protected:
    void SetUp() override {
        recreateChecker(server.url(QStringLiteral("/api/v1/updates/windows/latest")).toString());
    }

    void recreateChecker(const QString& address) {
        checker = std::make_unique<UpdateChecker>(address, [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        QObject::connect(checker.get(), &UpdateChecker::noticeRequested,
                         [this](const Notice& notice) { notices.push_back(notice); });
        QObject::connect(checker.get(), &UpdateChecker::changed,
                         [this] { checkingSeen.push_back(checker->checkingForUpdates()); });
    }

    void check(bool silent) { QCoro::waitFor(checker->checkForUpdates(silent)); }

    HttpTestServer server;
    std::unique_ptr<UpdateChecker> checker;
    std::vector<Notice> notices;
    std::vector<QUrl> opened;
    std::vector<bool> checkingSeen;
};

constexpr char kUpToDate[] = "Tocko is up to date.";
constexpr char kAvailable[] = "A Tocko update is available.";
constexpr char kFailed[] = "Could not check for updates. Try again later.";

TEST_F(UpdateCheckTest, AnswersAreReportedByTheirRules) {
    const struct {
        const char* what;
        int status;
        QByteArray body;
        const char* manualNotice;  // null: nothing shown
        const char* silentNotice;
        const char* downloadUrl;  // null: none
    } rows[] = {
        {"only version, current", 200, R"({"version":"1.0.0"})", kUpToDate, nullptr, nullptr},
        {"newer with download", 200, R"({"latest_version":"1.1.0","download_url":"https://dl.example/t.exe"})",
         kAvailable, kAvailable, "https://dl.example/t.exe"},
        {"flag only", 200, R"({"update_available":true})", kAvailable, kAvailable, nullptr},
        {"flag, empty address", 200, R"({"update_available":true,"download_url":""})", kAvailable, kAvailable,
         nullptr},
        {"version wins over flag", 200, R"({"latest_version":"1.0.0","update_available":true})", kUpToDate,
         nullptr, nullptr},
        {"null latest falls back", 200, R"({"latest_version":null,"version":"1.0.1"})", kAvailable, kAvailable,
         nullptr},
        {"flag as text is not true", 200, R"({"update_available":"true"})", kUpToDate, nullptr, nullptr},
        {"empty object", 200, "{}", kUpToDate, nullptr, nullptr},
        {"no update drops the address", 200, R"({"version":"0.9.9","download_url":"https://dl.example/x"})",
         kUpToDate, nullptr, nullptr},
        {"unreadable address", 200, R"({"version":"2.0.0","download_url":"http://exa mple.com/%zz"})",
         kAvailable, kAvailable, nullptr},
        {"script address is never opened", 200, R"x({"version":"2.0.0","download_url":"javascript:alert(1)"})x",
         kAvailable, kAvailable, nullptr},
        {"file address is never opened", 200, R"({"version":"2.0.0","download_url":"file:///etc/passwd"})",
         kAvailable, kAvailable, nullptr},
        {"ftp address with a host is never opened", 200,
         R"({"version":"2.0.0","download_url":"ftp://dl.example/tocko.exe"})", kAvailable, kAvailable, nullptr},
        {"status 500", 500, R"({"version":"9.0.0"})", kFailed, nullptr, nullptr},
        {"status 404", 404, R"({"version":"9.0.0"})", kFailed, nullptr, nullptr},
        {"a JSON array", 200, R"([{"version":"9.0.0"}])", kFailed, nullptr, nullptr},
        {"not JSON", 200, "<html>maintenance</html>", kFailed, nullptr, nullptr},
        {"empty body", 200, "", kFailed, nullptr, nullptr},
        {"ill-formed UTF-8", 200, "{\"version\":\"1.1\xff\xfe\"}", kFailed, nullptr, nullptr},
        {"version as number", 200, R"({"latest_version":2})", kFailed, nullptr, nullptr},
        {"address as number", 200, R"({"version":"2.0.0","download_url":5})", kFailed, nullptr, nullptr},
        {"50 MB answer", 200, QByteArray(50 * 1024 * 1024, ' ') + "{}", kFailed, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (silent ? " (silent)" : " (manual)"));
            recreateChecker(server.url(QStringLiteral("/api/v1/updates/windows/latest")).toString());
            notices.clear();
            checkingSeen.clear();
            server.respondWith(CannedResponse(row.status, row.body));

            check(silent);

            const char* expected = silent ? row.silentNotice : row.manualNotice;
            if (expected) {
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_EQ(notices[0].text, QString::fromUtf8(expected));
            } else {
                EXPECT_TRUE(notices.empty());
            }
            EXPECT_EQ(checker->downloadUrl(),
                      row.downloadUrl ? std::optional<QUrl>(QUrl(row.downloadUrl)) : std::nullopt);
            if (!notices.empty()) {
                // Only a notice that offers the download waits for the user; all others last 4 s.
                EXPECT_EQ(notices[0].action.has_value(), row.downloadUrl != nullptr);
                EXPECT_EQ(notices[0].duration.has_value(), row.downloadUrl == nullptr);
                if (notices[0].duration) {
                    EXPECT_EQ(*notices[0].duration, kNoticeDuration);
                }
            }
            EXPECT_EQ(checkingSeen, (std::vector<bool>{true, false}));
            EXPECT_FALSE(checker->checkingForUpdates());
        }
    }
}

TEST_F(UpdateCheckTest, AsksTheUpdateAddressForJson) {
    server.respondWith(CannedResponse(200, R"({"version":"1.0.0"})"));
    check(true);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/api/v1/updates/windows/latest");
    EXPECT_EQ(server.requests()[0].headers.value("accept"), "application/json");
}

TEST_F(UpdateCheckTest, DownloadActionOpensTheAddressFound) {
    server.respondWith(CannedResponse(200, R"({"latest_version":"1.1.0","download_url":"https://dl.example/t.exe"})"));
    check(true);
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_TRUE(notices[0].action);
    EXPECT_EQ(notices[0].action->label, QStringLiteral("Download"));
    EXPECT_TRUE(opened.empty());
    notices[0].action->run();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://dl.example/t.exe")});
}

TEST_F(UpdateCheckTest, FailedCheckKeepsTheKnownAddressAndALaterNoUpdateClearsIt) {
    server.respondWith(CannedResponse(200, R"({"version":"1.2.0","download_url":"https://dl.example/a"})"));
    check(false);
    server.respondWith(CannedResponse(500, "{}"));
    check(false);
    EXPECT_EQ(checker->downloadUrl(), QUrl("https://dl.example/a"));
    server.respondWith(CannedResponse(200, R"({"version":"1.0.0"})"));
    check(false);
    EXPECT_EQ(checker->downloadUrl(), std::nullopt);
}

TEST_F(UpdateCheckTest, UpdateActionOpensAKnownAddressWithoutAskingAgain) {
    server.respondWith(CannedResponse(200, R"({"version":"1.2.0","download_url":"http://dl.example/a"})"));
    check(true);
    QCoro::waitFor(checker->handleUpdateAction());
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("http://dl.example/a")});
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateCheckTest, UpdateActionWithoutAddressRunsAReportingCheck) {
    server.respondWith(CannedResponse(200, R"({"version":"1.0.0"})"));
    QCoro::waitFor(checker->handleUpdateAction());
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QString::fromUtf8(kUpToDate));
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, UnreachableServiceFailsLikeAServerError) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    recreateChecker(QStringLiteral("http://127.0.0.1:%1/latest").arg(port));
    check(false);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QString::fromUtf8(kFailed));
}

TEST_F(UpdateCheckTest, CheckThatEndsOffScreenChangesAndShowsNothing) {
    server.respondWith(CannedResponse(200, R"({"version":"1.2.0","download_url":"https://dl.example/a"})",
                                      std::chrono::milliseconds(200)));
    auto task = checker->checkForUpdates(false);
    EXPECT_TRUE(checker->checkingForUpdates());
    checker->leaveScreen();
    QCoro::waitFor(std::move(task));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(checker->downloadUrl(), std::nullopt);
    EXPECT_EQ(checkingSeen, std::vector<bool>{true});
}

}  // namespace
}  // namespace tocko
