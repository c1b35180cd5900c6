#include "app/ui/dialogs/record_keyboard_dialog.h"

#include "app/catalog/key_positions.h"
#include "app/packs/pack_import_exception.h"
#include "app/recording/board_layout.h"
#include "app/ui/dialogs/dialog_actions.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/board_picture.h"
#include "app/ui/widgets/input_field.h"
#include "app/ui/widgets/mini_toggle.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace tocko::ui {

namespace {

using recording::RecordingSession;
using Step = RecordingSession::Step;

constexpr int kPollMs = 30;
constexpr int kMeterFloorDb = -60;

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}


QLabel* textLabel(const QString& key, int size, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setFont(theme::fontOf(size, size > 16 ? QFont::Bold : QFont::Normal));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

QPushButton* plainButton(const QString& key, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

QString recordedKeyName(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    const int scan = int(event.nativeScanCode());
#else
    // X11 numbers a key by its evdev code plus 8; for the main block that code is the set-1 scan code.
    const int scan = event.nativeScanCode() > 8 ? int(event.nativeScanCode()) - 8 : 0;
#endif
    if (scan > 0) {
        if (const std::optional<KeyPosition> position = keyPositionOfUiohookCode(scan)) return keyPositionName(*position);
    }
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QStringLiteral("Key") + QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QStringLiteral("Digit") + QChar(u'0' + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Return: return QStringLiteral("Enter");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    default: return {};
    }
}

RecordKeyboardDialog::RecordKeyboardDialog(QWidget* window, recording::CaptureSource& source, const QStringList& devices,
                                           std::function<bool(const QString&)> idTaken)
    : DialogPanel(window, QStringLiteral("record-keyboard-dialog"), 560),
      session_(source),
      idTaken_(std::move(idTaken)) {
    addCaption(QStringLiteral("CUSTOM PACK"));
    addTitle(QStringLiteral("Record my keyboard"));
    addMessage(QStringLiteral("Keys you press here are recorded, not played."));

    devices_ = new QComboBox(panel());
    devices_->setObjectName(QStringLiteral("record-device"));
    devices_->setAccessibleName(QStringLiteral("Microphone"));
    devices_->addItem(QStringLiteral("System default"), QString());
    for (const QString& device : devices) devices_->addItem(device, device);
    meter_ = new QProgressBar(panel());
    meter_->setObjectName(QStringLiteral("record-level"));
    meter_->setAccessibleName(QStringLiteral("Input level"));
    meter_->setRange(kMeterFloorDb, 0);
    meter_->setTextVisible(false);
    meter_->setFixedHeight(8);
    meter_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                         "QProgressBar::chunk { background: %2; border-radius: 4px; }")
                              .arg(QColor::fromRgba(theme::kField).name(), QColor::fromRgba(theme::kAccent).name()));
    auto* input = new QHBoxLayout;
    input->addWidget(devices_, 2);
    input->addWidget(meter_, 3);
    body()->addLayout(input);

    status_ = textLabel(QStringLiteral("record-status"), 13, theme::kInkMuted, panel());
    checkAgain_ = plainButton(QStringLiteral("record-check-again"), QStringLiteral("Check again"), panel());
    body()->addWidget(status_);
    body()->addWidget(checkAgain_, 0, Qt::AlignLeft);
    board_ = new BoardPicture(QStringLiteral("record-board"), panel());
    body()->addWidget(board_);
    prompt_ = textLabel(QStringLiteral("record-prompt"), 22, theme::kInk, panel());
    prompt_->setAlignment(Qt::AlignCenter);
    retake_ = textLabel(QStringLiteral("record-retake"), 13, theme::kDestructive, panel());
    retake_->setAlignment(Qt::AlignCenter);
    body()->addWidget(prompt_);
    body()->addWidget(retake_);

    finish_ = plainButton(QStringLiteral("record-finish"), QStringLiteral("Finish with these keys"), panel());
    goOn_ = plainButton(QStringLiteral("record-go-on"), QStringLiteral("Go on through the whole board"), panel());
    auto* choices = new QHBoxLayout;
    choices->addWidget(finish_);
    choices->addWidget(goOn_);
    body()->addLayout(choices);

    auto* name = new InputField(QStringLiteral("record-name"), QStringLiteral("Name"), 60, false, panel());
    name_ = name->lineEdit();
    name_->setText(QStringLiteral("My keyboard"));
    body()->addWidget(name);
    keepRaw_ = new TockoMiniToggle(QStringLiteral("record-keep-raw"), QStringLiteral("Keep the raw recording"), panel());
    auto* keep = new QHBoxLayout;
    keep->addWidget(new QLabel(QStringLiteral("Keep the raw recording"), panel()));
    keep->addStretch();
    keep->addWidget(keepRaw_);
    body()->addLayout(keep);
    auto* actions = new DialogActions(QStringLiteral("Create pack"), false, panel());
    confirm_ = actions->confirmButton();
    body()->addWidget(actions);

    connect(actions, &DialogActions::cancelled, this, &DialogPanel::dismiss);
    connect(actions, &DialogActions::confirmed, this, &RecordKeyboardDialog::create);
    connect(keepRaw_, &TockoMiniToggle::changed, keepRaw_, &TockoMiniToggle::setValue);
    connect(checkAgain_, &QPushButton::clicked, &session_, &RecordingSession::checkNoiseAgain);
    connect(finish_, &QPushButton::clicked, &session_, &RecordingSession::finish);
    connect(goOn_, &QPushButton::clicked, &session_, &RecordingSession::goOn);
    connect(devices_, &QComboBox::currentIndexChanged, this,
            [this] { session_.start(devices_->currentData().toString()); });
    connect(&session_, &RecordingSession::changed, this, &RecordKeyboardDialog::refresh);
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, &session_, &RecordingSession::poll);
    poll_->start(kPollMs);
    qApp->installEventFilter(this);
    session_.start(QString());
    refresh();
}

RecordKeyboardDialog::~RecordKeyboardDialog() {
    qApp->removeEventFilter(this);
    if (session_.step() != Step::Done) session_.finish();
}

bool RecordKeyboardDialog::recordingKeys() const {
    return session_.step() == Step::Prompting && isOpen();
}

void RecordKeyboardDialog::keyEvent(const QString& key, bool down) { session_.keyEvent(key, down, steadyNanos()); }

bool RecordKeyboardDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEventType = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (keyEventType && recordingKeys() && watched->isWidgetType()) {
        const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
        if (keyEvent.key() == Qt::Key_End) {
            if (event->type() == QEvent::KeyPress) session_.finish();
            return true;
        }
        const QString name = recordedKeyName(keyEvent);
        if (!name.isEmpty() && recording::boardKey(name)) {
            // Taken at the first widget it reaches (the focused one), so it goes no further.
            if (!keyEvent.isAutoRepeat()) this->keyEvent(name, event->type() == QEvent::KeyPress);
            return true;
        }
    }
    return DialogPanel::eventFilter(watched, event);
}

void RecordKeyboardDialog::refresh() {
    const Step step = session_.step();
    meter_->setValue(std::max(kMeterFloorDb, int(std::lround(session_.levelDbfs()))));
    meter_->setAccessibleDescription(QStringLiteral("%1 dBFS").arg(int(std::lround(session_.levelDbfs()))));
    QString status;
    switch (step) {
    case Step::Idle: status = QStringLiteral("This microphone cannot be opened: %1").arg(session_.captureError()); break;
    case Step::NoiseCheck: status = QStringLiteral("Listening to the room for 2 seconds; please keep still."); break;
    case Step::NoiseTooLoud:
        status = QStringLiteral("The room is too loud to hear soft strokes (%1 dBFS). Move away from the noise, then check again.")
                     .arg(session_.noise().dbfs(), 0, 'f', 0);
        break;
    case Step::Prompting: status = QStringLiteral("Type each key as asked. End finishes early."); break;
    case Step::LettersDone: status = QStringLiteral("The letters are in. Finish, or go on through the rest of the board."); break;
    case Step::Done: status = QStringLiteral("%1 keys recorded. Name the pack and create it.").arg(session_.recordedKeys().size()); break;
    }
    status_->setText(status);
    checkAgain_->setVisible(step == Step::NoiseTooLoud);
    const QString text = session_.promptText();
    prompt_->setText(text);
    prompt_->setAccessibleName(text);
    retake_->setText(session_.lastProblem().isEmpty() ? QString() : QStringLiteral("Again: ") + session_.lastProblem());
    const QStringList recorded = session_.recordedKeys();
    board_->show(session_.promptKey(), QSet<QString>(recorded.begin(), recorded.end()), session_.promptLabel());
    finish_->setVisible(step == Step::LettersDone);
    goOn_->setVisible(step == Step::LettersDone);
    const bool naming = step == Step::LettersDone || step == Step::Done;
    name_->setEnabled(naming);
    confirm_->setEnabled(naming && !recorded.isEmpty());
}

void RecordKeyboardDialog::create() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty() || session_.recordedKeys().isEmpty()) return;
    session_.finish();
    QString id = recording::recordedPackId(name);
    for (int n = 2; idTaken_ && idTaken_(id); ++n) id = recording::recordedPackId(name) + u'-' + QString::number(n);
    try {
        const recording::RecordedPack pack = session_.buildPack({id, name});
        result_ = RecordedKeyboard{pack.archive, pack.id, keepRaw_->value(), session_.recording(), session_.events()};
    } catch (const PackImportException& refusal) {
        status_->setText(refusal.message());
        return;
    }
    confirm();
}

QCoro::Task<std::optional<RecordedKeyboard>> RecordKeyboardDialog::ask(QWidget* window, recording::CaptureSource& source,
                                                                      QStringList devices,
                                                                      std::function<bool(const QString&)> idTaken) {
    QPointer<RecordKeyboardDialog> dialog = new RecordKeyboardDialog(window->window(), source, devices, std::move(idTaken));
    auto answer = dialog->run(dialog->devices());
    const bool confirmed = co_await std::move(answer);
    if (!dialog) co_return std::nullopt;
    std::optional<RecordedKeyboard> result = dialog->takeResult();
    dialog->deleteLater();
    if (!confirmed) co_return std::nullopt;
    co_return result;
}

}  // namespace tocko::ui
