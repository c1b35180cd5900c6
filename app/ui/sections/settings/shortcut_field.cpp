#include "app/ui/sections/settings/shortcut_field.h"

#include "app/ui/style/theme.h"
#include "keys/key_chord.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace tocko::ui {

namespace {
constexpr int kHeight = 36;

// The Windows virtual-key code of a letter, digit or function key; 0 for any other key.
std::uint32_t virtualKeyOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return std::uint32_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + std::uint32_t(key - Qt::Key_F1);
    return 0;
}

class ShortcutFieldAccessible : public QAccessibleWidget {
public:
    explicit ShortcutFieldAccessible(ShortcutField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}
    QString text(QAccessible::Text t) const override {
        const auto* field = static_cast<const ShortcutField*>(widget());
        if (t == QAccessible::Name) return QStringLiteral("Mute shortcut");
        if (t == QAccessible::Value) return field->shownText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<ShortcutField*>(widget())->startRecording();
    }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("tocko::ui::ShortcutField") && object && object->isWidgetType())
        return new ShortcutFieldAccessible(static_cast<ShortcutField*>(object));
    return nullptr;
}
}  // namespace

std::optional<QString> shortcutText(Qt::KeyboardModifiers modifiers, int key) {
    using keys::KeyChord;
    KeyChord chord{.virtualKey = virtualKeyOf(key)};
    if (modifiers & Qt::ControlModifier) chord.modifiers |= KeyChord::kCtrl;
    if (modifiers & Qt::AltModifier) chord.modifiers |= KeyChord::kAlt;
    if (modifiers & Qt::ShiftModifier) chord.modifiers |= KeyChord::kShift;
    if (modifiers & Qt::MetaModifier) chord.modifiers |= KeyChord::kMeta;
    const std::optional<std::string> text = keys::formatKeyChord(chord);
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

ShortcutField::ShortcutField(const QString& elementKey, QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(elementKey);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
}

void ShortcutField::setChord(const QString& chord) {
    if (chord == chord_) return;
    chord_ = chord;
    update();
    QAccessibleValueChangeEvent event(this, shownText());
    QAccessible::updateAccessibility(&event);
}

QString ShortcutField::shownText() const {
    if (recording_) return QStringLiteral("Press the new shortcut");
    return chord_.isEmpty() ? QStringLiteral("Off") : chord_;
}

void ShortcutField::startRecording() {
    setFocus(Qt::OtherFocusReason);
    if (recording_) return;
    recording_ = true;
    update();
    emit recordingChanged(true);
}

void ShortcutField::stopRecording() {
    if (!recording_) return;
    recording_ = false;
    update();
    emit recordingChanged(false);
}

QSize ShortcutField::sizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("Press the new shortcut")) + 2 * theme::kSpace4, kHeight};
}

void ShortcutField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(recording_ || hasFocus() ? theme::kAccent : theme::kLine), 1));
    painter.setBrush(QColor::fromRgba(recording_ ? theme::kTonal : theme::kField));
    painter.drawRoundedRect(box, theme::kButtonRadius, theme::kButtonRadius);
    painter.setFont(theme::bodyFont());
    painter.setPen(QColor::fromRgba(recording_ || !chord_.isEmpty() ? theme::kInk : theme::kInkMuted));
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}

void ShortcutField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) startRecording();
}

void ShortcutField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!recording_) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            startRecording();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape) {
        stopRecording();
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        stopRecording();
        emit chordChosen(QString());
    } else if (const std::optional<QString> text = shortcutText(event->modifiers(), key)) {
        stopRecording();
        emit chordChosen(*text);
    }
    // Anything else (a modifier alone, a key without one) waits for the rest of the chord.
}

void ShortcutField::focusOutEvent(QFocusEvent* event) {
    stopRecording();
    QWidget::focusOutEvent(event);
}

}  // namespace tocko::ui
