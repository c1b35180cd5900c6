#pragma once
// "Edit custom pack": name, character and key label fields and the colour palette. "Save changes"
// trims the three texts and refuses a blank one by staying open; otherwise it yields them with the
// chosen colour.

#include "app/catalog/sound_pack.h"
#include "app/ui/dialogs/dialog_panel.h"

#include <cstdint>
#include <optional>

class QLineEdit;

namespace tocko::ui {

class ColorPalette;

struct PackDetails {
    QString name;
    QString kind;
    QString key;
    std::uint32_t color;
    bool operator==(const PackDetails&) const = default;
};

class PackEditDialog : public DialogPanel {
    Q_OBJECT
public:
    PackEditDialog(QWidget* window, const SoundPack& pack);
    static QCoro::Task<std::optional<PackDetails>> ask(QWidget* window, SoundPackPtr pack);

    QLineEdit* nameField() const { return name_; }
    QLineEdit* kindField() const { return kind_; }
    QLineEdit* keyField() const { return key_; }
    ColorPalette* palette() const { return palette_; }
    // The trimmed texts and the chosen colour.
    PackDetails details() const;

private:
    void save();

    QLineEdit* name_;
    QLineEdit* kind_;
    QLineEdit* key_;
    ColorPalette* palette_;
};

}  // namespace tocko::ui
