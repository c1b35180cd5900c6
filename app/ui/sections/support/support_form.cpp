#include "app/ui/sections/support/support_form.h"

#include "app/ui/sections/support/screenshot_box.h"
#include "app/ui/sections/support/support_validation.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/card.h"
#include "app/ui/widgets/text_button.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

const QStringList kTypes = {QStringLiteral("Support"), QStringLiteral("Bug report"), QStringLiteral("Feature request")};

// Filled fields: no border at rest, accent with focus, destructive on error.
QString fieldStyleSheet() {
    const auto name = [](QRgb rgb) { return QColor::fromRgba(rgb).name(); };
    return QStringLiteral(
               "QPlainTextEdit, QLineEdit, QComboBox { background: %1; color: %2; border: 2px solid %1;"
               " border-radius: 12px; padding: 8px 10px; selection-background-color: %3; }"
               "QPlainTextEdit:focus, QLineEdit:focus, QComboBox:focus { border-color: %3; }"
               "QPlainTextEdit[error=\"true\"], QLineEdit[error=\"true\"] { border-color: %4; }"
               "QComboBox::drop-down { border: none; width: 24px; }"
               "QComboBox QAbstractItemView { background: %5; color: %2; selection-background-color: %6;"
               " selection-color: %2; border: 1px solid %7; outline: none; }")
        .arg(name(theme::kField), name(theme::kInk), name(theme::kAccent), name(theme::kDestructive),
             name(theme::kSurface), name(theme::kTonal), name(theme::kLine));
}

void markError(QWidget* field, bool error) {
    if (field->property("error").toBool() == error) return;
    field->setProperty("error", error);
    field->style()->unpolish(field);
    field->style()->polish(field);
}

QLabel* errorLabel(QWidget* parent) {
    QLabel* label = themedLabel(QString(), theme::errorFont(), theme::kDestructive, parent);
    label->setWordWrap(true);
    // At most two lines; one line is kept free so an error does not move what follows.
    const int line = QFontMetrics(label->font()).lineSpacing();
    label->setMinimumHeight(line);
    label->setMaximumHeight(2 * line);
    return label;
}

}  // namespace

SupportForm::SupportForm(QString feedbackAddress, Notify notify, QWidget* parent, ScreenshotChooser chooser)
    : QWidget(parent),
      submission_(new SupportSubmission(std::move(feedbackAddress), std::move(notify), std::move(chooser), this)),
      message_(new QPlainTextEdit),
      email_(new QLineEdit),
      type_(new QComboBox),
      screenshotBox_(new ScreenshotBox),
      send_(new TextButton(QStringLiteral("support-send"), QStringLiteral("Send feedback ↗"), QString(),
                           TextButtonStyle::filled())) {
    setObjectName(QStringLiteral("support-section"));
    setMaximumWidth(1050);
    setStyleSheet(fieldStyleSheet());
    intro_ = buildIntro();
    form_ = buildForm();
    auto* card = new Card(this);
    auto* inCard = new QVBoxLayout(card);
    inCard->addWidget(form_);
    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(theme::kSpace12);
    columns_->addWidget(intro_, 2);
    columns_->addWidget(card, 3);
    form_->installEventFilter(this);

    connect(message_, &QPlainTextEdit::textChanged, this, &SupportForm::messageChanged);
    // The address is checked while the user edits it, from the first keystroke on.
    connect(email_, &QLineEdit::textEdited, this, [this] { showEmailError(tocko::ui::emailError(email_->text())); });
    connect(screenshotBox_, &ScreenshotBox::clicked, this, &SupportForm::screenshotTapped);
    connect(send_, &TextButton::clicked, this, [this] { submit(); });
    connect(submission_, &SupportSubmission::stateChanged, this, &SupportForm::showState);
    showState();
}

QWidget* SupportForm::buildIntro() {
    auto* intro = new QWidget(this);
    auto* layout = new QVBoxLayout(intro);
    // In line with the card's visible edge, inside its shadow room.
    layout->setContentsMargins(theme::kSpace2, 0, theme::kSpace2, 0);
    layout->setSpacing(theme::kSpace4);
    QLabel* headline = themedLabel(QStringLiteral("Help make\nTockoTap\nbetter."), theme::headingFont(), theme::kInk, intro);
    layout->addWidget(headline);
    QLabel* line = themedLabel(QStringLiteral("Report a bug, share what you think, or suggest something you would love to use."),
                               theme::sectionLineFont(), theme::kInkMuted, intro);
    line->setWordWrap(true);
    layout->addWidget(line);
    QLabel* mail = themedLabel(QStringLiteral("Prefer email? <b>%1</b>").arg(QLatin1String(kSupportEmail)),
                               theme::subtitleFont(), theme::kInkMuted, intro);
    mail->setTextFormat(Qt::RichText);
    layout->addWidget(mail);
    layout->addStretch(1);
    return intro;
}

QWidget* SupportForm::fieldWithCaption(const QString& title, const QString& note, QWidget* field, QLabel* error) {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace2);
    auto* captions = new QHBoxLayout;
    QLabel* titleLabel = themedLabel(title, theme::captionFont(), theme::kInkMuted, box);
    // Every caption row as tall as one with a note, so the three fields line up.
    titleLabel->setMinimumHeight(QFontMetrics(theme::subtitleFont()).height());
    captions->addWidget(titleLabel);
    captions->addStretch(1);
    if (!note.isEmpty()) {
        QLabel* noteLabel = themedLabel(note, theme::subtitleFont(), theme::kInkFaint, box);
        noteLabel->setObjectName(title.toLower() + QStringLiteral("-note"));
        captions->addWidget(noteLabel);
    }
    layout->addLayout(captions);
    field->setParent(box);
    layout->addWidget(field);
    if (error) {
        error->setParent(box);
        layout->addWidget(error);
    } else {
        layout->addStretch(1);
    }
    return box;
}

QWidget* SupportForm::buildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace2);

    auto* captions = new QHBoxLayout;
    captions->addWidget(themedLabel(QStringLiteral("YOUR MESSAGE"), theme::captionFont(), theme::kInkMuted, form));
    captions->addStretch(1);
    counter_ = themedLabel(QStringLiteral("0/4000"), theme::captionFont(), theme::kInkMuted, form);
    counter_->setObjectName(QStringLiteral("support-counter"));
    captions->addWidget(counter_);
    layout->addLayout(captions);

    message_->setObjectName(QStringLiteral("support-details"));
    message_->setAccessibleName(QStringLiteral("Your message"));
    message_->setPlaceholderText(QStringLiteral("Tell us what happened or what you would like to see..."));
    message_->setFont(theme::fontOf(14, QFont::Normal));
    message_->setTabChangesFocus(true);
    message_->setFixedHeight(7 * QFontMetrics(message_->font()).lineSpacing() + 2 * (8 + 2) + 4);
    message_->setParent(form);
    layout->addWidget(message_);
    messageError_ = errorLabel(form);
    messageError_->setObjectName(QStringLiteral("support-details-error"));
    layout->addWidget(messageError_);

    type_->setObjectName(QStringLiteral("support-type"));
    type_->setAccessibleName(QStringLiteral("Type"));
    type_->addItems(kTypes);
    type_->setCursor(Qt::PointingHandCursor);
    email_->setObjectName(QStringLiteral("support-email"));
    email_->setAccessibleName(QStringLiteral("Email"));
    email_->setPlaceholderText(QLatin1String(kSampleEmail));
    emailError_ = errorLabel(form);
    emailError_->setObjectName(QStringLiteral("support-email-error"));
    for (QWidget* field : std::initializer_list<QWidget*>{type_, email_}) field->setFont(theme::bodyFont());
    type_->setFixedHeight(screenshotBox_->sizeHint().height());
    email_->setFixedHeight(screenshotBox_->sizeHint().height());
    typeField_ = fieldWithCaption(QStringLiteral("TYPE"), QString(), type_, nullptr);
    emailField_ = fieldWithCaption(QStringLiteral("EMAIL"), QStringLiteral("Optional, if you would like a reply"),
                                   email_, emailError_);
    screenshotField_ = fieldWithCaption(QStringLiteral("SCREENSHOT"), QStringLiteral("Optional · 3 MB max"),
                                        screenshotBox_, nullptr);
    fieldRow_ = new QGridLayout;
    fieldRow_->setContentsMargins(0, theme::kSpace2, 0, 0);
    fieldRow_->setHorizontalSpacing(theme::kSpace3);
    fieldRow_->setVerticalSpacing(theme::kSpace3);
    layout->addLayout(fieldRow_);
    arrangeFields(true);

    auto* sendRow = new QHBoxLayout;
    sendRow->setContentsMargins(0, theme::kSpace4, 0, 0);
    sendRow->setSpacing(theme::kSpace4);
    sendRow->addStretch(1);
    QLabel* note = themedLabel(QStringLiteral("No account needed. We only use your email to reply."),
                               theme::subtitleFont(), theme::kInkMuted, form);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sendRow->addWidget(note, 1);
    send_->setParent(form);
    sendRow->addWidget(send_);
    layout->addLayout(sendRow);
    return form;
}

void SupportForm::arrangeFields(bool oneRow) {
    if (fieldsInOneRow_ == oneRow) return;
    fieldsInOneRow_ = oneRow;
    const QList<QWidget*> fields = {typeField_, emailField_, screenshotField_};
    for (QWidget* field : fields) fieldRow_->removeWidget(field);
    const int parts[] = {10, 16, 16};
    for (int i = 0; i < 3; ++i) {
        if (oneRow) {
            fieldRow_->addWidget(fields[i], 0, i, Qt::AlignTop);
        } else {
            fieldRow_->addWidget(fields[i], i, 0);
        }
        fieldRow_->setColumnStretch(i, oneRow ? parts[i] : (i == 0 ? 1 : 0));
    }
}

void SupportForm::arrange(bool introBeside) {
    if (introBeside_ == introBeside) return;
    introBeside_ = introBeside;
    columns_->setDirection(introBeside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    columns_->setSpacing(introBeside ? theme::kSpace12 : theme::kSpace8);
}

void SupportForm::resizeEvent(QResizeEvent* event) {
    arrange(introBeside(event->size().width()));
    QWidget::resizeEvent(event);
}

bool SupportForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Resize)
        arrangeFields(fieldsInOneRow(static_cast<QResizeEvent*>(event)->size().width()));
    return QWidget::eventFilter(watched, event);
}

void SupportForm::messageChanged() {
    QString text = message_->toPlainText();
    if (text.size() > kMessageLimit) {
        // The input takes no more than the limit; the cursor stays where the user typed.
        const QSignalBlocker quiet(message_);
        QTextCursor cursor = message_->textCursor();
        const int position = cursor.position();
        const int excess = int(text.size()) - kMessageLimit;
        cursor.setPosition(std::max(0, position - excess));
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        text = message_->toPlainText();
    }
    counter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMessageLimit));
    // An error shown stays in step with the text until it is gone.
    if (!messageError_->text().isEmpty()) showMessageError(requiredField(text));
}

void SupportForm::showMessageError(const std::optional<QString>& error) {
    messageError_->setText(error.value_or(QString()));
    message_->setAccessibleDescription(error.value_or(QString()));
    markError(message_, error.has_value());
}

void SupportForm::showEmailError(const std::optional<QString>& error) {
    emailError_->setText(error.value_or(QString()));
    email_->setAccessibleDescription(error.value_or(QString()));
    markError(email_, error.has_value());
}

bool SupportForm::validate() {
    const std::optional<QString> messageProblem = requiredField(message_->toPlainText());
    const std::optional<QString> emailProblem = tocko::ui::emailError(email_->text());
    showMessageError(messageProblem);
    showEmailError(emailProblem);
    return !messageProblem && !emailProblem;
}

void SupportForm::screenshotTapped() {
    if (submission_->screenshot())
        submission_->dropScreenshot();
    else
        selectScreenshot();
}

void SupportForm::selectScreenshot() { submission_->chooseScreenshot(this); }

QCoro::Task<> SupportForm::submit() {
    if (submission_->submitting()) co_return;
    if (!validate()) co_return;
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    QPointer<SupportForm> self(this);
    auto submitting =
        submission_->submit(FeedbackFields::fromInput(type_->currentText(), message_->toPlainText(), email_->text()));
    const bool sent = co_await std::move(submitting);
    if (!self || !sent) co_return;
    message_->clear();
    email_->clear();
    showEmailError(std::nullopt);
    type_->setCurrentIndex(0);
}

void SupportForm::showState() {
    const std::optional<FeedbackScreenshot>& screenshot = submission_->screenshot();
    screenshotBox_->showState(screenshot ? QFileInfo(screenshot->path).fileName() : QString(), submission_->picking(),
                              submission_->busy());
    const bool submitting = submission_->submitting();
    send_->setLabel(submitting ? QStringLiteral("Sending...") : QStringLiteral("Send feedback ↗"), QString());
    send_->setEnabled(!submitting);
}

}  // namespace tocko::ui
