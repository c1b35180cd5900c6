#pragma once
// The studio's confirmation: an icon tile (accent on tonal, or red), the title, the message, the
// item's name in a grey box and the action row. Only the confirm button answers yes.

#include "app/ui/dialogs/dialog_panel.h"

namespace tocko::ui {

struct ConfirmTexts {
    QString confirmLabel;
    QString icon;
    QString name;
    QString message;
    QString title;
    bool destructive = false;
};

class ConfirmDialog : public DialogPanel {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* window, const ConfirmTexts& texts);
    // Shows the dialog over `window`'s window and waits for the answer.
    static QCoro::Task<bool> ask(QWidget* window, ConfirmTexts texts);
};

}  // namespace tocko::ui
