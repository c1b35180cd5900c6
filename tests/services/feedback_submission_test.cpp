// The feedback request against a real HTTP server on 127.0.0.1: the multipart body is parsed back
// on the server side, field by field, and the status decides success.

#include "app/services/feedback_submission.h"
#include "app/services/endpoints.h"
#include "app/services/dev_environment.h"
#include "services/http_test_server.h"
#include "tests/qt_application.h"
#include "services/qt_printers.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

using testing::CannedResponse;
using testing::FormPart;
using testing::HttpTestServer;

class FeedbackSubmissionTest : public testing::QtTest {
protected:
    QUrl address() const { return server.url(QStringLiteral("/api/v1/feedback")); }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QList<FormPart> lastSentParts() {
        EXPECT_FALSE(server.requests().isEmpty());
        return server.requests().isEmpty() ? QList<FormPart>{} : testing::parseFormData(server.requests().last());
    }

    HttpTestServer server;
    QTemporaryDir folder;
};

TEST_F(FeedbackSubmissionTest, SendsTheSixFieldsInOrder) {
    server.respondWith(CannedResponse(201, "{}"));
    const auto fields = FeedbackFields::fromInput(QStringLiteral("Bug report"),
                                                  QStringLiteral("\n\n  Clicks stop\r\nafter sleep. ü \n\n"),
                                                  QStringLiteral("   "));
    const HttpResponse response = QCoro::waitFor(submitSupportRequest(address(), fields, std::nullopt));
    EXPECT_EQ(response.status, 201);

    const auto& request = server.requests().value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/feedback");
    EXPECT_EQ(request.headers.value("accept"), "application/json");

    ASSERT_EQ(server.requests().size(), 1);
    const QList<FormPart> parts = lastSentParts();
    const std::pair<QByteArray, QByteArray> expected[] = {
        {"type", "Bug report"},
        {"message", QStringLiteral("Clicks stop\r\nafter sleep. ü").toUtf8()},
        {"email", ""},
        {"app_version", "1.0.0"},
        {"build_number", "1"},
        {"platform", "windows"},
    };
    ASSERT_EQ(parts.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(parts[i].name, expected[i].first);
        EXPECT_EQ(parts[i].data, expected[i].second) << parts[i].name.toStdString();
        EXPECT_FALSE(parts[i].fileName);
    }
}

TEST_F(FeedbackSubmissionTest, AttachesTheScreenshotUnderItsLastPathComponent) {
    // Bytes that would confuse a careless encoder: NUL, CR LF, something like a boundary.
    const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10) + "\r\n--boundary\r\n" + QByteArray(4096, '\x7f');
    const struct {
        QString fileName;  // as created in the temporary folder
        QByteArray sentName;
    } rows[] = {
        {QStringLiteral("shot.png"), "shot.png"},
        // A Windows path: the name is the text after its last backslash.
        {QStringLiteral("C:\\Users\\Me\\Pictures\\shot.png"), "shot.png"},
        // A quote or line break in a name cannot end the header early.
        {QStringLiteral("we\"ird\nname.png"), "we%22ird%0Aname.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fileName.toStdString());
        const QString path = writeFile(row.fileName, image);
        QCoro::waitFor(submitSupportRequest(
            address(), {QStringLiteral("Support"), QStringLiteral("Hi"), QStringLiteral("a@b.c")}, path));

        const QList<FormPart> parts = lastSentParts();
        ASSERT_EQ(parts.size(), 7);
        EXPECT_EQ(parts[5].name, "platform");
        EXPECT_EQ(parts[6].name, "screenshot");
        EXPECT_EQ(parts[6].fileName, row.sentName);
        EXPECT_EQ(parts[6].contentType, "application/octet-stream");
        EXPECT_EQ(parts[6].data, image);
    }
}

TEST_F(FeedbackSubmissionTest, OnlyA2xxStatusIsSuccess) {
    const struct {
        int status;
        bool success;
    } rows[] = {{200, true}, {201, true}, {204, true}, {302, false}, {400, false}, {500, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        CannedResponse response(row.status, "{}");
        // A redirect must not turn into a delivery somewhere else.
        if (row.status == 302) response.extraHeaders = {{"Location", address().toString().toUtf8()}};
        server.respondWith(response);
        const int before = server.requests().size();
        bool succeeded = false;
        QString failure;
        QCoro::waitFor([&]() -> QCoro::Task<> {
            try {
                auto sending = sendFeedback(address(), {QStringLiteral("Support"), QStringLiteral("m"), {}}, std::nullopt);
                co_await std::move(sending);
                succeeded = true;
            } catch (const FeedbackError& error) {
                failure = QString::fromUtf8(error.what());
            }
        }());
        EXPECT_EQ(succeeded, row.success);
        if (!row.success) {
            EXPECT_EQ(failure, QStringLiteral("Feedback submission failed."));
        }
        EXPECT_EQ(server.requests().size(), before + 1);
    }
}

TEST_F(FeedbackSubmissionTest, FailuresWithoutAnAnswerAreRaised) {
    const auto submit = [&](QUrl to, std::optional<QString> screenshot) -> QString {
        QString failure;
        QCoro::waitFor([&]() -> QCoro::Task<> {
            try {
                auto submission = submitSupportRequest(to, {QStringLiteral("Support"), QStringLiteral("m"), {}}, screenshot);
                co_await std::move(submission);
            } catch (const HttpExchangeError&) {
                failure = QStringLiteral("exchange");
            } catch (const FeedbackFileError&) {
                failure = QStringLiteral("file");
            }
        }());
        return failure;
    };

    EXPECT_EQ(submit(address(), folder.filePath(QStringLiteral("gone.png"))), QStringLiteral("file"));
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing is sent when the screenshot cannot be read";

    server.respondWith(CannedResponse(200, QByteArray(50 * 1024 * 1024, 'x')));
    EXPECT_EQ(submit(address(), std::nullopt), QStringLiteral("exchange"));

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/api/v1/feedback").arg(closed.serverPort()));
    closed.close();
    EXPECT_EQ(submit(refused, std::nullopt), QStringLiteral("exchange"));
}

TEST(FeedbackAddress, NeedsASchemeAndAnAuthority) {
    const struct {
        const char* address;
        bool usable;
    } rows[] = {
        {"https://tockotap.app/api/v1/feedback", true},
        {"http://127.0.0.1:8080/f", true},
        {"/api/v1/feedback", false},
        {"tockotap.app/api/v1/feedback", false},
        {"mailto:help@tockotap.app", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& row : rows) EXPECT_EQ(isUsableFeedbackAddress(QString::fromUtf8(row.address)), row.usable) << row.address;
}

TEST(Endpoints, OverridesReplaceTheirDefaultWhole) {
    testing::qtApplication();
    resolveEndpoints(DevEnvironment{});
    EXPECT_EQ(tockoUpdateUrl, QStringLiteral("https://tockotap.app/api/v1/updates/windows/latest"));
    EXPECT_EQ(tockoFeedbackUrl, QStringLiteral("https://tockotap.app/api/v1/feedback"));

    resolveEndpoints(DevEnvironment({{QStringLiteral("TOCKO_FEEDBACK_URL"), QStringLiteral("http://127.0.0.1:9/f")}}));
    EXPECT_EQ(tockoFeedbackUrl, QStringLiteral("http://127.0.0.1:9/f"));
    EXPECT_EQ(tockoUpdateUrl, defaultUpdateUrl());

    const DevEnvironment built = QCoro::waitFor(DevEnvironment::load());
    EXPECT_EQ(built[QStringLiteral("UNKNOWN_KEY")], std::nullopt);
}

}  // namespace
}  // namespace tocko
