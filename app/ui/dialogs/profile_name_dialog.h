#pragma once
// The profile name dialog ("New profile", "Rename profile"): one field of at most 40 characters
// with its counter. "Save profile" or Enter yields the trimmed name; a blank one keeps it open.

#include "app/ui/dialogs/dialog_panel.h"

#include <optional>

class QLineEdit;

namespace tocko::ui {

class InputField;

class ProfileNameDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 40;

    ProfileNameDialog(QWidget* window, const QString& title, const QString& text);
    static QCoro::Task<std::optional<QString>> ask(QWidget* window, QString title, QString text);

    InputField* field() const { return field_; }
    QLineEdit* lineEdit() const;

private:
    void save();
    InputField* field_;
};

}  // namespace tocko::ui
