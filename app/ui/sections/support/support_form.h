#pragma once
// The Support section: an introduction beside (from 850 wide) or above the feedback form. The
// form takes a request type, a message, an optional e-mail address and an optional screenshot,
// validates them and hands them to its SupportSubmission, which sends them once per press.
// Validation errors stand under their fields; outcomes and refusals are the submission's notices.

#include "app/ui/sections/support/support_submission.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QBoxLayout;
class QGridLayout;
class QPlainTextEdit;

namespace tocko::ui {

class ScreenshotBox;
class TextButton;

class SupportForm : public QWidget {
    Q_OBJECT
public:
    using ScreenshotChooser = SupportSubmission::ScreenshotChooser;
    using Notify = SupportSubmission::Notify;

    SupportForm(QString feedbackAddress, Notify notify, QWidget* parent = nullptr,
                ScreenshotChooser chooser = SupportSubmission::systemScreenshotChooser());
    static bool introBeside(int width) { return width >= 850; }
    static bool fieldsInOneRow(int width) { return width >= 620; }

    void selectScreenshot();
    QCoro::Task<> submit();

    QPlainTextEdit* message() const { return message_; }
    QLineEdit* email() const { return email_; }
    QComboBox* type() const { return type_; }
    ScreenshotBox* screenshotBox() const { return screenshotBox_; }
    TextButton* sendButton() const { return send_; }
    QLabel* messageError() const { return messageError_; }
    QLabel* emailError() const { return emailError_; }
    QLabel* counter() const { return counter_; }
    SupportSubmission* submission() const { return submission_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildIntro();
    QWidget* buildForm();
    QWidget* fieldWithCaption(const QString& title, const QString& note, QWidget* field, QLabel* error);
    void screenshotTapped();
    bool validate();
    void showMessageError(const std::optional<QString>& error);
    void showEmailError(const std::optional<QString>& error);
    void messageChanged();
    void showState();
    void arrange(bool introBeside);
    void arrangeFields(bool oneRow);

    SupportSubmission* submission_;
    QPlainTextEdit* message_;
    QLineEdit* email_;
    QComboBox* type_;
    ScreenshotBox* screenshotBox_;
    TextButton* send_;
    QLabel* messageError_;
    QLabel* emailError_;
    QLabel* counter_;
    QWidget* intro_;
    QWidget* form_;
    QBoxLayout* columns_;
    QGridLayout* fieldRow_;
    QWidget* typeField_;
    QWidget* emailField_;
    QWidget* screenshotField_;
    std::optional<bool> introBeside_;
    std::optional<bool> fieldsInOneRow_;
};

}  // namespace tocko::ui
