#pragma once
// The sound pack record: one recorded switch with a press and a release sound for each key
// category, optionally its own mouse sounds, and how the screens show it.

#include <QMap>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tocko {

// The tone pad's starting point: the tone of every pack until the user moves the pad.
inline constexpr double kDefaultToneX = 0.72;
inline constexpr double kDefaultToneY = 0.22;

enum class SoundPackOrigin { bundled, custom };

// Immutable; packs are compared by identity, so they travel as shared pointers to const and an
// edited pack is a new record.
struct SoundPack {
    QString id;
    QString name;
    QString kind;
    std::uint32_t color = 0xFF000000u;  // ARGB, alpha always 0xFF
    QString key;
    QString assetFolder;  // built-in packs: equal to id; custom packs: empty
    SoundPackOrigin origin = SoundPackOrigin::bundled;
    std::optional<QString> directory;  // custom packs: absolute installation folder
    // Custom packs: "<category>_<state>" and "mouse_<state>" to a path relative to directory
    // ("/"-separated), or none for a silent sound. Absent and none differ for mouse sounds.
    QMap<QString, std::optional<QString>> sounds;

    // Built-in pack: the asset key "<assetFolder>/<category>_<state>.wav" (below "assets/").
    // Custom pack: directory + "/" + the mapped path; none when unmapped or mapped to none.
    std::optional<QString> soundPath(const QString& category, const QString& state) const;
    // Whether the mapping has a mouse entry for the state, whatever its value.
    bool hasSound(const QString& state) const;
};

using SoundPackPtr = std::shared_ptr<const SoundPack>;

namespace sound {
inline const QString kAlpha = QStringLiteral("alpha");
inline const QString kSpace = QStringLiteral("space");
inline const QString kEnter = QStringLiteral("enter");
inline const QString kBackspace = QStringLiteral("backspace");
inline const QString kMouse = QStringLiteral("mouse");
inline const QString kDown = QStringLiteral("down");
inline const QString kUp = QStringLiteral("up");
// The four key categories in the order packs are loaded and listed.
inline const std::array<QString, 4> kKeyCategories = {kAlpha, kSpace, kEnter, kBackspace};
inline const std::array<QString, 2> kStates = {kDown, kUp};
}  // namespace sound

// The shared mouse sound asset for a state: "mouse_down.wav" or "mouse_up.wav".
QString sharedMouseAsset(const QString& state);

// The 21 built-in packs in their fixed order (positions are stored in the settings).
const std::array<SoundPackPtr, 21>& builtInPacks();
constexpr int kDefaultPackIndex = 12;  // "akko-piano-pro"

}  // namespace tocko
