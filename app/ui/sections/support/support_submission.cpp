#include "app/ui/sections/support/support_submission.h"

#include "app/ui/sections/support/screenshot_reader.h"

#include <QFileDialog>
#include <QPointer>

namespace tocko::ui {

SupportSubmission::SupportSubmission(QString feedbackAddress, Notify notify, ScreenshotChooser chooser, QObject* parent)
    : QObject(parent), address_(std::move(feedbackAddress)), notify_(std::move(notify)), chooser_(std::move(chooser)) {}

SupportSubmission::ScreenshotChooser SupportSubmission::systemScreenshotChooser() {
    return [](QWidget* parent) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Choose a screenshot"), QString(),
                                                          QStringLiteral("Screenshot (*.jpg *.jpeg *.png *.webp)"));
        if (path.isEmpty()) return std::nullopt;
        return path;
    };
}

void SupportSubmission::chooseScreenshot(QWidget* dialogParent) {
    if (busy()) return;
    picking_ = true;
    emit stateChanged();
    QPointer<SupportSubmission> self(this);
    std::optional<QString> chosen;
    try {
        chosen = chooser_(dialogParent);
    } catch (...) {
        if (!self) return;
        notify_(Notice(QStringLiteral("Could not open the screenshot picker.")));
        chosen.reset();
    }
    if (!self) return;
    if (chosen) {
        // The bytes read here are the bytes sent.
        ScreenshotRead read = readScreenshot(*chosen, kScreenshotSizeLimit);
        if (std::holds_alternative<ScreenshotTooLarge>(read)) {
            notify_(Notice(QStringLiteral("Screenshot must be 3 MB or smaller.")));
        } else if (std::holds_alternative<ScreenshotUnreadable>(read)) {
            notify_(Notice(QStringLiteral("Could not open the screenshot picker.")));
        } else {
            screenshot_ = FeedbackScreenshot{*chosen, std::move(std::get<QByteArray>(read))};
        }
    }
    picking_ = false;
    emit stateChanged();
}

void SupportSubmission::dropScreenshot() {
    if (busy() || !screenshot_) return;
    screenshot_.reset();
    emit stateChanged();
}

QCoro::Task<bool> SupportSubmission::submit(FeedbackFields fields) {
    if (submitting_) co_return false;
    if (!isUsableFeedbackAddress(address_)) {
        notify_(Notice(QStringLiteral("Feedback service is not configured.")));
        co_return false;
    }
    submitting_ = true;
    emit stateChanged();
    QPointer<SupportSubmission> self(this);
    bool sent = false;
    try {
        auto sending = sendFeedback(QUrl(address_), std::move(fields), screenshot_);
        co_await std::move(sending);
        sent = true;
    } catch (...) {
    }
    if (!self) co_return false;
    if (sent) {
        screenshot_.reset();
        notify_(Notice(QStringLiteral("Thanks — your feedback was sent.")));
    } else {
        notify_(Notice(QStringLiteral("Could not send feedback. Please try again.")));
    }
    submitting_ = false;
    emit stateChanged();
    co_return sent;
}

}  // namespace tocko::ui
