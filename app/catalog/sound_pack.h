#pragma once
// The sound pack record: one recorded switch with a press and a release sound for each key
// category, optionally its own mouse sounds, and how the screens show it.

#include "app/catalog/key_positions.h"
#include "keys/key_category.h"

#include <QList>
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

// One recording a key plays: a whole sound file, or the part of it between two times.
struct SoundClip {
    QString path;  // relative to the pack's sounds ("/"-separated)
    double startMs = 0.0;
    std::optional<double> endMs;  // none: to the end of the file

    bool operator==(const SoundClip&) const = default;
};

// A physical key's own sounds for one state: one clip, or several variants drawn at random on
// each stroke; an empty list is silence.
using KeyClips = QList<SoundClip>;

// None for a state: the key plays its category's sound for it.
struct KeySounds {
    std::optional<KeyClips> down;
    std::optional<KeyClips> up;
};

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
    // Optional sounds of single keys, by position; keys without an entry use the category sounds.
    // Built-in packs: the recordings of the board places (board_places.h).
    QMap<KeyPosition, KeySounds> keySounds;
    // What every stroke of the pack is multiplied by so that all packs type equally loud: the
    // manifest's "gain" for a custom pack, measured once for each built-in pack.
    double gain = 1.0;

    // Built-in pack: the asset key "<assetFolder>/<category>_<state>.wav" (below "assets/").
    // Custom pack: directory + "/" + the mapped path; none when unmapped or mapped to none.
    std::optional<QString> soundPath(const QString& category, const QString& state) const;
    // Whether the mapping has a mouse entry for the state, whatever its value.
    bool hasSound(const QString& state) const;
    // The key's own clips for the state (an empty list: silent); nullptr when the key plays its
    // category's sound.
    const KeyClips* keyClips(KeyPosition position, const QString& state) const;
    // Where a clip's file is: below the asset root for a built-in pack, in directory otherwise.
    QString clipLocation(const SoundClip& clip) const;
};

using SoundPackPtr = std::shared_ptr<const SoundPack>;

namespace sound {
// The key categories' names as Qt text.
inline QString keyCategoryText(keys::KeyCategory category) {
    const std::string_view name = keys::keyCategoryName(category);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
inline const QString kAlpha = keyCategoryText(keys::KeyCategory::Alpha);
inline const QString kSpace = keyCategoryText(keys::KeyCategory::Space);
inline const QString kEnter = keyCategoryText(keys::KeyCategory::Enter);
inline const QString kBackspace = keyCategoryText(keys::KeyCategory::Backspace);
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
