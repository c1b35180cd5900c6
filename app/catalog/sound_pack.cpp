#include "app/catalog/sound_pack.h"

#include "app/catalog/board_places.h"
#include "app/catalog/built_in_gains.h"

namespace tocko {

std::optional<QString> SoundPack::soundPath(const QString& category, const QString& state) const {
    const QString name = category + u'_' + state;
    if (origin == SoundPackOrigin::bundled) return assetFolder + u'/' + name + QStringLiteral(".wav");
    const auto it = sounds.constFind(name);
    if (it == sounds.constEnd() || !it->has_value() || !directory) return std::nullopt;
    return *directory + u'/' + **it;
}

bool SoundPack::hasSound(const QString& state) const {
    return sounds.contains(QStringLiteral("mouse_") + state);
}

const KeyClips* SoundPack::keyClips(KeyPosition position, const QString& state) const {
    const auto it = keySounds.constFind(position);
    if (it == keySounds.constEnd()) return nullptr;
    const std::optional<KeyClips>& clips = state == sound::kUp ? it->up : it->down;
    return clips ? &*clips : nullptr;
}

QString SoundPack::clipLocation(const SoundClip& clip) const {
    if (origin == SoundPackOrigin::bundled) return assetFolder + u'/' + clip.path;
    return directory.value_or(QString()) + u'/' + clip.path;
}

QString sharedMouseAsset(const QString& state) {
    return QStringLiteral("mouse_") + state + QStringLiteral(".wav");
}

namespace {

// Every key a board place lists plays that place's press and release.
QMap<KeyPosition, KeySounds> boardKeySounds() {
    QMap<KeyPosition, KeySounds> keys;
    for (const BoardPlace& place : boardPlaces()) {
        const KeySounds sounds{KeyClips{SoundClip{boardPlaceRecording(place, sound::kDown)}},
                               KeyClips{SoundClip{boardPlaceRecording(place, sound::kUp)}}};
        const QString names = QString::fromLatin1(place.keys.data(), static_cast<qsizetype>(place.keys.size()));
        for (const QString& name : names.split(u' ', Qt::SkipEmptyParts)) {
            if (const std::optional<KeyPosition> position = keyPositionNamed(name)) keys.insert(*position, sounds);
        }
    }
    return keys;
}

SoundPackPtr builtIn(const char* id, const char* name, const char* kind, const char* key,
                     std::uint32_t color) {
    auto pack = std::make_shared<SoundPack>();
    pack->id = QString::fromLatin1(id);
    pack->name = QString::fromLatin1(name);
    pack->kind = QString::fromLatin1(kind);
    pack->key = QString::fromLatin1(key);
    pack->color = color;
    pack->assetFolder = pack->id;
    pack->origin = SoundPackOrigin::bundled;
    static const QMap<KeyPosition, KeySounds> keys = boardKeySounds();
    pack->keySounds = keys;
    pack->gain = builtInPackGain(pack->id);
    return pack;
}

}  // namespace

const std::array<SoundPackPtr, 21>& builtInPacks() {
    static const std::array<SoundPackPtr, 21> catalog = {
        builtIn("novelkeys-cream", "NovelKeys Cream", "WARM / LINEAR", "NC", 0xFFEAD9BD),
        builtIn("gateron-ink-black", "Gateron Ink Black", "DEEP / LINEAR", "IB", 0xFF252832),
        builtIn("gateron-ink-red", "Gateron Ink Red", "LIGHT / LINEAR", "IR", 0xFFE3A7A3),
        builtIn("gateron-turquoise-tealios", "Gateron Tealios", "SMOOTH / LINEAR", "GT", 0xFF84D8D4),
        builtIn("drop-holy-panda", "Drop Holy Panda", "ROUND / TACTILE", "HP", 0xFFE9D5A7),
        builtIn("durock-alpaca", "Durock Alpaca", "SOFT / LINEAR", "DA", 0xFFE2B7C2),
        builtIn("kailh-box-navy", "Kailh Box Navy", "HEAVY / CLICKY", "KN", 0xFF657B9B),
        builtIn("alps-skcm-blue", "Alps SKCM Blue", "CRISP / CLICKY", "AB", 0xFF9BC5E5),
        builtIn("ibm-buckling-spring", "IBM Buckling Spring", "CLASSIC / CLICKY", "IBM", 0xFFD7D1C3),
        builtIn("topre-classic", "Topre Classic", "DEEP / CAPACITIVE", "TC", 0xFFB9B2A4),
        builtIn("akko-cs-jelly-black", "Akko Jelly Black", "SOLID / LINEAR", "JB", 0xFF3A3C44),
        builtIn("akko-clicky-pink", "Akko Clicky Pink", "BRIGHT / CLICKY", "AP", 0xFFF0AFC8),
        builtIn("akko-piano-pro", "Akko Piano Pro", "CLEAN / LINEAR", "PP", 0xFFDED9CF),
        builtIn("akko-v3-pro-cream-yellow", "Akko Cream Yellow", "CREAMY / LINEAR", "CY", 0xFFF1D26A),
        builtIn("aflion-carrot", "Aflion Carrot", "POPPY / LINEAR", "AC", 0xFFF3A04B),
        builtIn("iqunix-mq80", "IQUNIX MQ80", "CLEAN / MODERN", "MQ", 0xFFB9C9D5),
        builtIn("keychron-k2-max-brown", "Keychron K2 Brown", "BALANCED / TACTILE", "KB", 0xFFA8866A),
        builtIn("keychron-k2-max-red", "Keychron K2 Red", "QUIET / LINEAR", "KR", 0xFFD96565),
        builtIn("lofree-flow-2-pulse", "Lofree Flow Pulse", "PUNCHY / LINEAR", "LP", 0xFF8A8E9D),
        builtIn("lofree-flow-2-surfer", "Lofree Flow Surfer", "AIRY / LINEAR", "LS", 0xFF72B8C8),
        builtIn("lofree-flow-2-void", "Lofree Flow Void", "DARK / LINEAR", "LV", 0xFF545866),
    };
    return catalog;
}

}  // namespace tocko
