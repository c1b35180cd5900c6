#include "app/catalog/sound_pack.h"

#include "app/catalog/board_places.h"

#include <gtest/gtest.h>

#include <set>

namespace tocko {
namespace {

SoundPack customPack(QMap<QString, std::optional<QString>> sounds) {
    SoundPack pack;
    pack.id = QStringLiteral("my-pack");
    pack.origin = SoundPackOrigin::custom;
    pack.directory = QStringLiteral("/data/packs/my-pack");
    pack.sounds = std::move(sounds);
    return pack;
}

TEST(SoundPackTest, BuiltInCatalogKeepsItsOrderAndDefault) {
    const auto& packs = builtInPacks();
    EXPECT_EQ(packs[kDefaultPackIndex]->id, QStringLiteral("akko-piano-pro"));
    EXPECT_EQ(packs[0]->id, QStringLiteral("novelkeys-cream"));
    EXPECT_EQ(packs[20]->id, QStringLiteral("lofree-flow-2-void"));
    EXPECT_EQ(packs[8]->key, QStringLiteral("IBM"));
    std::set<QString> ids;
    for (const auto& pack : packs) {
        ids.insert(pack->id);
        EXPECT_EQ(pack->assetFolder, pack->id);
        EXPECT_EQ(pack->origin, SoundPackOrigin::bundled);
        EXPECT_FALSE(pack->directory.has_value());
        EXPECT_TRUE(pack->sounds.isEmpty());
        EXPECT_EQ(pack->color >> 24, 0xFFu) << pack->id.toStdString();
    }
    EXPECT_EQ(ids.size(), packs.size());
}

// Every key a board place names is a known position and in one place only; the long keys with a
// category of their own keep its sounds.
TEST(SoundPackTest, BuiltInKeysPlayTheirBoardPlace) {
    qsizetype named = 0;
    for (const BoardPlace& place : boardPlaces()) {
        named += QString::fromLatin1(place.keys.data(), static_cast<qsizetype>(place.keys.size()))
                     .split(u' ', Qt::SkipEmptyParts)
                     .size();
    }
    const SoundPack& piano = *builtInPacks()[kDefaultPackIndex];
    EXPECT_EQ(piano.keySounds.size(), named) << "a name that is no position, or a key in two places";
    for (const char* own : {"Space", "Enter", "Backspace", "Delete"}) {
        EXPECT_EQ(piano.keyClips(*keyPositionNamed(QString::fromLatin1(own)), sound::kDown), nullptr) << own;
    }
    const KeyClips* q = piano.keyClips(*keyPositionNamed(QStringLiteral("KeyQ")), sound::kUp);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(*q, KeyClips{SoundClip{QStringLiteral("keys/row2-left_up.wav")}});
    EXPECT_EQ(piano.clipLocation(q->front()), QStringLiteral("akko-piano-pro/keys/row2-left_up.wav"));
    for (const auto& pack : builtInPacks()) EXPECT_EQ(pack->keySounds.size(), named) << pack->id.toStdString();
}

TEST(SoundPackTest, SoundPathOfBuiltInAndCustomPacks) {
    const SoundPack& piano = *builtInPacks()[kDefaultPackIndex];
    EXPECT_EQ(piano.soundPath(sound::kSpace, sound::kDown), QStringLiteral("akko-piano-pro/space_down.wav"));
    // Any category is accepted; one outside the four simply finds no asset.
    EXPECT_EQ(piano.soundPath(QStringLiteral("tab"), sound::kDown), QStringLiteral("akko-piano-pro/tab_down.wav"));

    const SoundPack custom = customPack({{QStringLiteral("alpha_down"), QStringLiteral("sounds/a-down.wav")},
                                         {QStringLiteral("space_up"), std::nullopt}});
    EXPECT_EQ(custom.soundPath(sound::kAlpha, sound::kDown), QStringLiteral("/data/packs/my-pack/sounds/a-down.wav"));
    EXPECT_FALSE(custom.soundPath(sound::kSpace, sound::kUp).has_value());
    EXPECT_FALSE(custom.soundPath(sound::kEnter, sound::kDown).has_value());
}

TEST(SoundPackTest, MouseEntryMappedToNoneStillCounts) {
    const SoundPack custom = customPack({{QStringLiteral("mouse_down"), std::nullopt}});
    EXPECT_TRUE(custom.hasSound(sound::kDown));
    EXPECT_FALSE(custom.hasSound(sound::kUp));
    EXPECT_FALSE(builtInPacks()[0]->hasSound(sound::kDown));
    EXPECT_EQ(sharedMouseAsset(sound::kUp), QStringLiteral("mouse_up.wav"));
}

}  // namespace
}  // namespace tocko
