#include "app/ui/sections/settings/quiet_card.h"

#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/setting_row.h"
#include "app/ui/sections/settings/shortcut_field.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {

QuietDesktop currentQuietDesktop() {
#ifdef Q_OS_WIN
    return QuietDesktop::Windows;
#else
    // Qt on XWayland reports "xcb" too: the session type tells what the rest of the desktop is.
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return wayland ? QuietDesktop::Wayland : QuietDesktop::X11;
#endif
}

QString quietCardSubtitle(QuietDesktop desktop) {
    switch (desktop) {
    case QuietDesktop::Wayland:
        return QStringLiteral("On Wayland, only X11 programs (XWayland) report their focus: the fullscreen and "
                              "program rules see only their windows. The shortcut works everywhere, and password "
                              "fields wherever programs report them.");
    case QuietDesktop::Windows:
        return QStringLiteral("Tocko keeps quiet on its own while one of these holds. Fullscreen is what Windows "
                              "reports (games, presentations) or any window that covers its screen.");
    case QuietDesktop::X11: break;
    }
    return QStringLiteral("Tocko keeps quiet on its own while one of these holds.");
}

QString quietPasswordSubtitle(QuietDesktop desktop) {
    // Seen only where a program reports its fields to accessibility tools; on Linux most report
    // only while one is announced, which the rule does, at a cost.
    if (desktop == QuietDesktop::Windows)
        return QStringLiteral("Works in programs that report their fields to accessibility tools.");
    return QStringLiteral("Tocko announces an accessibility tool, so Firefox, GTK and Qt apps report their fields; "
                          "apps started meanwhile use a little more memory and CPU. Chrome and Electron apps "
                          "report them only when started with their accessibility switch.");
}

QuietCard::QuietCard(QuietDesktop desktop, QWidget* parent)
    : Card(parent),
      fullscreen_(new SettingRow(QStringLiteral("quiet-fullscreen-toggle"),
                                 QStringLiteral("While a fullscreen window has focus"),
                                 QStringLiteral("Games, videos and presentations."), theme::bodyFont(), this)),
      passwordFields_(new SettingRow(QStringLiteral("quiet-password-toggle"),
                                     QStringLiteral("While typing in a password field"),
                                     quietPasswordSubtitle(desktop),
                                     theme::bodyFont(), this)),
      programRows_(new QVBoxLayout),
      addProgram_(new TextButton(QStringLiteral("quiet-program-add"), QStringLiteral("Add a program"),
                                 QStringLiteral("plus"), TextButtonStyle::plain(), this)),
      shortcut_(new ShortcutField(QStringLiteral("mute-shortcut-field"), this)),
      shortcutOff_(new TextButton(QStringLiteral("mute-shortcut-off"), QStringLiteral("Turn off"), QString(),
                                  TextButtonStyle::plain(), this)) {
    setObjectName(QStringLiteral("quiet-card"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(theme::kSpace4);
    auto* subtitle = themedLabel(quietCardSubtitle(desktop), theme::subtitleFont(), theme::kInkMuted, this);
    subtitle->setWordWrap(true);
    subtitle->setObjectName(QStringLiteral("quiet-subtitle"));
    layout->addWidget(themedLabel(QStringLiteral("Quiet"), theme::cardTitleFont(), theme::kInk, this));
    layout->addWidget(subtitle);
    layout->addWidget(fullscreen_);
    layout->addWidget(passwordFields_);

    layout->addWidget(themedLabel(QStringLiteral("While these programs have focus"), theme::bodyFont(), theme::kInk, this));
    programRows_->setSpacing(0);
    layout->addLayout(programRows_);
    layout->addWidget(addProgram_, 0, Qt::AlignLeft);

    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->setSpacing(theme::kSpace3);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themedLabel(QStringLiteral("Mute shortcut"), theme::bodyFont(), theme::kInk, this));
    auto* hint = themedLabel(QStringLiteral("Turns the sounds off and on from any program. Keys stay read "
                                            "while the sounds are off, to hear it."),
                             theme::subtitleFont(),
                             theme::kInkMuted, this);
    hint->setWordWrap(true);
    texts->addWidget(hint);
    shortcutRow->addLayout(texts, 1);
    shortcutRow->addWidget(shortcut_, 0, Qt::AlignVCenter);
    shortcutRow->addWidget(shortcutOff_, 0, Qt::AlignVCenter);
    layout->addLayout(shortcutRow);
    showPrograms({});
}

void QuietCard::showPrograms(const QStringList& programs) {
    if (programs == shownPrograms_ && programRows_->count() > 0) return;
    shownPrograms_ = programs;
    while (QLayoutItem* item = programRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (programs.isEmpty()) {
        auto* none = themedLabel(QStringLiteral("No programs yet."), theme::subtitleFont(), theme::kInkMuted, this);
        none->setObjectName(QStringLiteral("quiet-programs-empty"));
        programRows_->addWidget(none);
        return;
    }
    // Rows made now would come last in the Tab order: they are put back in their place.
    QWidget* previous = passwordFields_->toggle();
    for (const QString& program : programs) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("quiet-program-row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(themedLabel(program, theme::bodyFont(), theme::kInk, row), 1);
        auto* remove = new TextButton(QStringLiteral("quiet-program-remove"), QStringLiteral("Remove"),
                                      QStringLiteral("x"), TextButtonStyle::plain(), row);
        remove->setAccessibleName(QStringLiteral("Remove %1").arg(program));
        connect(remove, &TextButton::clicked, this, [this, program] { emit removeProgramRequested(program); });
        line->addWidget(remove);
        programRows_->addWidget(row);
        setTabOrder(previous, remove);
        previous = remove;
    }
    for (QWidget* next : std::initializer_list<QWidget*>{addProgram_, shortcut_, shortcutOff_}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void QuietCard::showShortcut(const QString& chord) {
    shortcut_->setChord(chord);
    shortcutOff_->setVisible(!chord.isEmpty());
}

}  // namespace tocko::ui
