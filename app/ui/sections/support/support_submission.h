#pragma once
// What the support form does with its input: takes the screenshot the user chooses (read once,
// within the one limit of what is sent, and refused with a notice otherwise) and sends the
// feedback, one sending at a time, to the feedback address. Outcomes and refusals are notices;
// the form shows `picking` and `submitting` from stateChanged.

#include "app/services/feedback_submission.h"
#include "app/services/notice.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace tocko::ui {

class SupportSubmission : public QObject {
    Q_OBJECT
public:
    // The file-open dialog: the chosen path, or none when cancelled; throws when it cannot open.
    using ScreenshotChooser = std::function<std::optional<QString>(QWidget* parent)>;
    using Notify = std::function<void(const Notice&)>;

    SupportSubmission(QString feedbackAddress, Notify notify, ScreenshotChooser chooser, QObject* parent = nullptr);
    static ScreenshotChooser systemScreenshotChooser();

    // Opens the chooser over `dialogParent` and keeps the file it gives when it fits the limit.
    void chooseScreenshot(QWidget* dialogParent);
    void dropScreenshot();
    // Sends the fields with the screenshot; true when the service took them (the screenshot is
    // then dropped). False at once while a sending runs or when no feedback address is set.
    QCoro::Task<bool> submit(FeedbackFields fields);

    const std::optional<FeedbackScreenshot>& screenshot() const { return screenshot_; }
    bool picking() const { return picking_; }
    bool submitting() const { return submitting_; }
    bool busy() const { return picking_ || submitting_; }

signals:
    void stateChanged();

private:
    QString address_;
    Notify notify_;
    ScreenshotChooser chooser_;
    std::optional<FeedbackScreenshot> screenshot_;
    bool picking_ = false;
    bool submitting_ = false;
};

}  // namespace tocko::ui
