#pragma once
// The "Quiet" card of the Settings section: when the sounds keep quiet by themselves (while a
// fullscreen window has focus, while typing in a password field, while one of the listed programs
// has focus) and the shortcut that mutes them by hand. Its subtitle says what this desktop lets the rules see.

#include "app/ui/widgets/card.h"

#include <QIcon>
#include <QString>
#include <QStringList>

class QVBoxLayout;

namespace tocko::ui {

class SettingRow;
class ShortcutField;
class TextButton;

// Which desktop the rules run on: what it lets other programs see of the focus.
enum class QuietDesktop { X11, Wayland, Windows };
QuietDesktop currentQuietDesktop();
QString quietCardSubtitle(QuietDesktop desktop);
// What the password rule sees on this desktop, and what it costs.
QString quietPasswordSubtitle(QuietDesktop desktop);

class QuietCard : public Card {
    Q_OBJECT
public:
    explicit QuietCard(QuietDesktop desktop, QWidget* parent = nullptr);

    SettingRow* fullscreen() const { return fullscreen_; }
    SettingRow* passwordFields() const { return passwordFields_; }
    TextButton* addProgram() const { return addProgram_; }
    ShortcutField* shortcut() const { return shortcut_; }
    TextButton* shortcutOff() const { return shortcutOff_; }
    // One row per listed program, with its Remove action; rebuilt only when the list changed.
    void showPrograms(const QStringList& programs);
    void showShortcut(const QString& chord);

signals:
    void removeProgramRequested(const QString& program);

private:
    SettingRow* fullscreen_;
    SettingRow* passwordFields_;
    QVBoxLayout* programRows_;
    QStringList shownPrograms_;
    TextButton* addProgram_;
    ShortcutField* shortcut_;
    TextButton* shortcutOff_;
};

}  // namespace tocko::ui
