#pragma once
// A pack badge of the studio: a rounded square in the given colour, or else the pack's, showing the
// pack's key in near-black or white by the fill's luminance. Element key "pack-badge-" + pack id.

#include "app/catalog/sound_pack.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace tocko::ui {

class PackBadge : public QWidget {
    Q_OBJECT
public:
    explicit PackBadge(QWidget* parent = nullptr);
    void setPack(const SoundPackPtr& pack, std::optional<std::uint32_t> color = std::nullopt);
    QString key() const { return key_; }
    QRgb fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QRgb fill_ = 0;
};

}  // namespace tocko::ui
