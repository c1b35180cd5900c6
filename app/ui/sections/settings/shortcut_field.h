#pragma once
// The field of the mute shortcut: shows the chord ("Ctrl+Alt+M") or "Off". A click, Enter or
// Space asks for a new one ("Press the new shortcut"); the next chord of Ctrl, Alt or Meta (with
// Shift if wanted) and a letter, digit or function key is taken, Escape keeps the old one, and
// Backspace or Delete turns the shortcut off. A screen reader hears its name "Mute shortcut", its
// value and a press action.

#include <QString>
#include <QWidget>

#include <optional>

namespace tocko::ui {

// The stored form of a chord ("Ctrl+Alt+M"), modifiers in the order Ctrl, Alt, Shift, Meta; none
// when the keys make no shortcut (no Ctrl, Alt or Meta, or a key other than a letter, digit or
// F1 to F24).
std::optional<QString> shortcutText(Qt::KeyboardModifiers modifiers, int key);

class ShortcutField : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutField(const QString& elementKey, QWidget* parent = nullptr);

    void setChord(const QString& chord);
    const QString& chord() const { return chord_; }
    bool recording() const { return recording_; }
    // What the field shows and a screen reader reads as its value.
    QString shownText() const;
    void startRecording();

    QSize sizeHint() const override;

signals:
    // A new chord, or empty text for "off".
    void chordChosen(const QString& chord);
    // Emitted when recording starts and when it ends, before any chordChosen it ends with.
    void recordingChanged(bool recording);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void stopRecording();

    QString chord_;
    bool recording_ = false;
};

}  // namespace tocko::ui
