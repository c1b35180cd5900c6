#pragma once
// "Record my keyboard": the input devices with a live level meter, the room's noise measured for
// 2 s, then key by key the prompt ("Press Q, 4 times") with the key lit on a small board, a take
// that cannot be used asked for again with the reason; after the letters the user finishes or goes
// on through the board, names the pack and creates it. The keys pressed while a prompt is shown
// are the recording's: they reach no control of the dialog (End finishes early, Escape cancels).

#include "app/recording/capture_source.h"
#include "app/recording/key_event.h"
#include "app/recording/recording_session.h"
#include "app/ui/dialogs/dialog_panel.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tocko::ui {

class BoardPicture;
class TextButton;
class TockoMiniToggle;

struct RecordedKeyboard {
    QByteArray archive;  // the .tocko
    QString id;
    bool keepRaw = false;
    std::vector<float> raw;  // mono 44100 Hz
    std::vector<recording::KeyEvent> events;
};

class RecordKeyboardDialog : public DialogPanel {
    Q_OBJECT
public:
    // devices: the capture devices to offer besides the system default. idTaken says whether a
    // pack of that id is installed.
    RecordKeyboardDialog(QWidget* window, recording::CaptureSource& source, const QStringList& devices,
                         std::function<bool(const QString&)> idTaken);
    ~RecordKeyboardDialog() override;

    static QCoro::Task<std::optional<RecordedKeyboard>> ask(QWidget* window, recording::CaptureSource& source,
                                                            QStringList devices, std::function<bool(const QString&)> idTaken);

    recording::RecordingSession& session() { return session_; }
    QLabel* prompt() const { return prompt_; }
    QLabel* status() const { return status_; }
    QProgressBar* meter() const { return meter_; }
    QLineEdit* nameField() const { return name_; }
    QComboBox* devices() const { return devices_; }
    std::optional<RecordedKeyboard> takeResult() { return std::move(result_); }

    // A key of the recording, by its manifest name; what the dialog's key filter calls.
    void keyEvent(const QString& key, bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void create();
    bool recordingKeys() const;

    recording::RecordingSession session_;
    std::function<bool(const QString&)> idTaken_;
    QComboBox* devices_;
    QProgressBar* meter_;
    QLabel* status_;
    QPushButton* checkAgain_;
    BoardPicture* board_;
    QLabel* prompt_;
    QLabel* retake_;
    QPushButton* finish_;
    QPushButton* goOn_;
    QLineEdit* name_;
    TockoMiniToggle* keepRaw_;
    QPushButton* confirm_;
    QTimer* poll_;
    std::optional<RecordedKeyboard> result_;
};

// The manifest name of the key a key event comes from ("KeyQ"): by its scan code where the
// platform gives one, else by the key it types; empty for a key no manifest names.
QString recordedKeyName(const QKeyEvent& event);

}  // namespace tocko::ui
