// The support form: its validators from tables, the bounded screenshot reader on files at and
// over the limit, and whole sends to a local HTTP server with both outcomes.

#include "app/ui/sections/support/support_form.h"
#include "app/services/feedback_submission.h"
#include "app/ui/sections/support/screenshot_box.h"
#include "app/ui/sections/support/screenshot_reader.h"
#include "app/ui/sections/support/support_validation.h"
#include "app/ui/widgets/text_button.h"
#include "services/http_test_server.h"
#include "ui/ui_fixture.h"

#include <QComboBox>
#include <QCoroTask>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace tocko::testing {
namespace {

using ui::SupportForm;

TEST(SupportValidation, Email) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},          {"   ", true},        {"a@b.c", true},     {" me@example.com ", true},
        {"me@example", false}, {"a@@b.c", false},  {"a@b@c.d", false},  {"me @example.com", false},
        {"@b.c", false},     {"a@.c", false},      {"a@b.", false},     {"plain", false},
        {"a.b@c.d.e", true},
    };
    for (const auto& [text, valid] : cases) {
        const auto error = ui::emailError(QString::fromLatin1(text));
        EXPECT_EQ(!error.has_value(), valid) << '"' << text << '"';
        if (error) {
            EXPECT_EQ(*error, QStringLiteral("Enter an email like you@example.com"));
        }
    }
}

TEST(SupportValidation, RequiredField) {
    EXPECT_EQ(ui::requiredField(QString()), QStringLiteral("This field is required"));
    EXPECT_EQ(ui::requiredField(QStringLiteral(" \n\t ")), QStringLiteral("This field is required"));
    EXPECT_FALSE(ui::requiredField(QStringLiteral(" x ")).has_value());
}

// A file of the given size; sparse, so 3 MB costs nothing.
QString fileOfSize(const QTemporaryDir& dir, const QString& name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));
    return path;
}

TEST(ScreenshotReader, BoundIsInclusive) {
    QTemporaryDir dir;
    const qint64 limit = kScreenshotSizeLimit;
    EXPECT_EQ(limit, 3145728);
    const auto atLimit = ui::readScreenshot(fileOfSize(dir, QStringLiteral("at.png"), limit), limit);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(atLimit));
    EXPECT_EQ(std::get<QByteArray>(atLimit).size(), limit);
    EXPECT_TRUE(std::holds_alternative<ui::ScreenshotTooLarge>(
        ui::readScreenshot(fileOfSize(dir, QStringLiteral("over.png"), limit + 1), limit)));
    EXPECT_TRUE(std::holds_alternative<ui::ScreenshotUnreadable>(
        ui::readScreenshot(dir.filePath(QStringLiteral("missing.png")), limit)));
}

class SupportFormTest : public ::testing::Test {
protected:
    void makeForm(const QString& address) {
        form = std::make_unique<SupportForm>(
            address, [this](const Notice& notice) { notices.push_back(notice.text); }, nullptr,
            [this](QWidget*) -> std::optional<QString> {
                ++dialogs;
                EXPECT_FALSE(form->sendButton()->isHidden());
                pickingSeen = !form->screenshotBox()->isEnabled();
                return chosen;
            });
        form->resize(1000, 700);
        form->show();
    }
    void fill(const QString& message, const QString& email) {
        QTest::keyClicks(form->message(), message);
        QTest::keyClicks(form->email(), email);
    }
    void send() { QCoro::waitFor(form->submit()); }

    HttpTestServer server;
    std::unique_ptr<SupportForm> form;
    std::vector<QString> notices;
    std::optional<QString> chosen;
    int dialogs = 0;
    bool pickingSeen = false;
    QTemporaryDir dir;
};

TEST_F(SupportFormTest, RefusesABlankMessageAndABadAddress) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    fill(QStringLiteral("   "), QString());
    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(form->messageError()->text(), QStringLiteral("This field is required"));
    EXPECT_EQ(form->message()->accessibleDescription(), QStringLiteral("This field is required"));

    QTest::keyClicks(form->message(), QStringLiteral("It crackles."));
    EXPECT_TRUE(form->messageError()->text().isEmpty()) << "the error leaves with the blank";
    QTest::keyClicks(form->email(), QStringLiteral("me@example"));
    EXPECT_EQ(form->emailError()->text(), QStringLiteral("Enter an email like you@example.com")) << "checked while typed";
    send();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(SupportFormTest, SendsAndClearsOnSuccess) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    server.respondWith(CannedResponse(201));
    chosen = fileOfSize(dir, QStringLiteral("shot.png"), 1000);
    form->message()->setPlainText(QStringLiteral("\n  The space bar rattles.\nTwice.  \n"));
    fill(QString(), QStringLiteral("  me@example.com "));
    EXPECT_EQ(form->counter()->text(), QStringLiteral("%1/4000").arg(form->message()->toPlainText().size()));
    form->type()->setCurrentIndex(1);
    QTest::mouseClick(form->screenshotBox(), Qt::LeftButton);
    EXPECT_TRUE(pickingSeen) << "the box ignores taps while the dialog is open";
    EXPECT_EQ(form->screenshotBox()->shownText(), QStringLiteral("shot.png"));

    send();
    ASSERT_EQ(server.requests().size(), 1);
    const QList<FormPart> parts = parseFormData(server.requests().first());
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts[0].data, "Bug report");
    EXPECT_EQ(parts[1].data, "The space bar rattles.\nTwice.");
    EXPECT_EQ(parts[2].data, "me@example.com");
    EXPECT_EQ(parts[6].fileName, QByteArray("shot.png"));
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Thanks — your feedback was sent.")});
    EXPECT_EQ(form->counter()->text(), QStringLiteral("0/4000"));
    EXPECT_EQ(form->type()->currentText(), QStringLiteral("Support"));
    EXPECT_TRUE(form->email()->text().isEmpty());
    EXPECT_EQ(form->screenshotBox()->shownText(), QStringLiteral("Choose an image"));
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Send feedback ↗"));
}

TEST_F(SupportFormTest, KeepsEverythingOnFailure) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    server.respondWith(CannedResponse(500));
    chosen = fileOfSize(dir, QStringLiteral("shot.png"), 10);
    fill(QStringLiteral("Hello"), QStringLiteral("me@example.com"));
    form->type()->setCurrentIndex(2);
    QTest::mouseClick(form->screenshotBox(), Qt::LeftButton);

    auto sending = form->submit();
    EXPECT_EQ(form->sendButton()->text(), QStringLiteral("Sending..."));
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_FALSE(form->screenshotBox()->isEnabled());
    QCoro::waitFor(std::move(sending));

    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Could not send feedback. Please try again.")});
    EXPECT_EQ(form->message()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(form->email()->text(), QStringLiteral("me@example.com"));
    EXPECT_EQ(form->type()->currentText(), QStringLiteral("Feature request"));
    EXPECT_EQ(form->screenshotBox()->shownText(), QStringLiteral("shot.png"));
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

// The screenshot is read once, when chosen: what the user chose is what is sent, even when the
// file changes or goes away before the press.
TEST_F(SupportFormTest, SendsTheScreenshotAsItWasChosen) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    server.respondWith(CannedResponse(201));
    chosen = dir.filePath(QStringLiteral("shot.png"));
    QFile file(*chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("as chosen");
    file.close();
    fill(QStringLiteral("Hello"), QString());
    QTest::mouseClick(form->screenshotBox(), Qt::LeftButton);
    ASSERT_EQ(form->screenshotBox()->shownText(), QStringLiteral("shot.png"));
    fileOfSize(dir, QStringLiteral("shot.png"), kScreenshotSizeLimit + 1);

    send();
    ASSERT_EQ(server.requests().size(), 1);
    const QList<FormPart> parts = parseFormData(server.requests().first());
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts[6].data, QByteArray("as chosen"));
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Thanks — your feedback was sent.")});
}

TEST_F(SupportFormTest, UnusableAddressSendsNothing) {
    makeForm(QStringLiteral("/api/v1/feedback"));
    fill(QStringLiteral("Hello"), QString());
    send();
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Feedback service is not configured.")});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

TEST_F(SupportFormTest, ScreenshotPicker) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    struct Case {
        const char* what;
        std::optional<qint64> size;  // none: the dialog is cancelled
        QString shown;
        std::vector<QString> notices;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, QStringLiteral("Choose an image"), {}},
        {"one byte over",
         kScreenshotSizeLimit + 1,
         QStringLiteral("Choose an image"),
         {QStringLiteral("Screenshot must be 3 MB or smaller.")}},
        {"exactly 3 MB", kScreenshotSizeLimit, QStringLiteral("big.png"), {}},
    };
    for (const Case& c : cases) {
        notices.clear();
        chosen = c.size ? std::optional(fileOfSize(dir, QStringLiteral("big.png"), *c.size)) : std::nullopt;
        QTest::mouseClick(form->screenshotBox(), Qt::LeftButton);
        EXPECT_EQ(form->screenshotBox()->shownText(), c.shown) << c.what;
        EXPECT_EQ(notices, c.notices) << c.what;
        EXPECT_TRUE(form->screenshotBox()->isEnabled()) << c.what;
    }
    // With a file chosen a tap removes it without a dialog.
    const int before = dialogs;
    QTest::mouseClick(form->screenshotBox(), Qt::LeftButton);
    EXPECT_EQ(dialogs, before);
    EXPECT_EQ(form->screenshotBox()->shownText(), QStringLiteral("Choose an image"));
}

TEST_F(SupportFormTest, MessageStopsAt4000) {
    makeForm(server.url(QStringLiteral("/feedback")).toString());
    form->message()->setPlainText(QString(3998, QLatin1Char('a')));
    form->message()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->message(), QStringLiteral("bcdef"));
    EXPECT_EQ(form->message()->toPlainText().size(), 4000);
    EXPECT_TRUE(form->message()->toPlainText().endsWith(QStringLiteral("bc")));
    EXPECT_EQ(form->counter()->text(), QStringLiteral("4000/4000"));
}

}  // namespace
}  // namespace tocko::testing
