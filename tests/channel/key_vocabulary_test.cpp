// The key vocabulary host and application share: category names, the chord's text both ways, and
// the one table of physical positions under each of its four names.

#include "keys/key_category.h"
#include "keys/key_chord.h"
#include "keys/key_positions.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <linux/input-event-codes.h>
#endif

#include <optional>
#include <string>

namespace tocko::keys {
namespace {

TEST(KeyVocabularyTest, CategoriesByNameAndByKey) {
    for (const KeyCategory category : kKeyCategories) {
        EXPECT_EQ(keyCategoryNamed(keyCategoryName(category)), category) << keyCategoryName(category);
    }
    EXPECT_EQ(keyCategoryNamed("Alpha"), std::nullopt);
    EXPECT_EQ(keyCategoryNamed("mouse"), std::nullopt);

    const struct {
        std::uint32_t virtualKey;
        KeyCategory category;
    } keys[] = {
        {0x08, KeyCategory::Backspace}, {0x2E, KeyCategory::Backspace}, {0x0D, KeyCategory::Enter},
        {0x20, KeyCategory::Space},     {0x41, KeyCategory::Alpha},     {0x70, KeyCategory::Alpha},
    };
    for (const auto& key : keys) EXPECT_EQ(keyCategoryOf(key.virtualKey), key.category) << key.virtualKey;
}

TEST(KeyVocabularyTest, AChordReadsBackAsItsText) {
    const struct {
        const char* text;
        std::optional<KeyChord> chord;
        const char* written;  // how the chord is written back, when it differs
    } rows[] = {
        {"Ctrl+Alt+M", KeyChord{KeyChord::kCtrl | KeyChord::kAlt, 'M'}, nullptr},
        {"Alt+Ctrl+M", KeyChord{KeyChord::kCtrl | KeyChord::kAlt, 'M'}, "Ctrl+Alt+M"},
        {"Ctrl+Shift+Meta+F24", KeyChord{KeyChord::kCtrl | KeyChord::kShift | KeyChord::kMeta, 0x87}, nullptr},
        {"Meta+0", KeyChord{KeyChord::kMeta, '0'}, nullptr},
        {"Shift+A", std::nullopt, nullptr},
        {"Ctrl+Ctrl+A", std::nullopt, nullptr},
        {"Ctrl+F0", std::nullopt, nullptr},
        {"Ctrl+F25", std::nullopt, nullptr},
        {"Ctrl+a", std::nullopt, nullptr},
        {"Ctrl+", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseKeyChord(row.text), row.chord);
        if (row.chord) EXPECT_EQ(formatKeyChord(*row.chord), std::string(row.written ? row.written : row.text));
    }
    EXPECT_EQ(formatKeyChord({KeyChord::kShift, 'A'}), std::nullopt) << "Shift and a letter is typing";
    EXPECT_EQ(formatKeyChord({KeyChord::kCtrl, 0x20}), std::nullopt) << "the space bar is no chord key";
    EXPECT_TRUE(parseKeyChord(kDefaultMuteChord));
}

TEST(KeyVocabularyTest, OnePositionUnderEachOfItsNames) {
    const struct {
        const char* name;
        KeyPosition position;
        int uiohookCode;
        unsigned evdevCode;
    } rows[] = {
        {"KeyQ", 0x51, 0x0010, 16},   {"Space", 0x20, 0x0039, 57},      {"Enter", 0x0D, 0x001C, 28},
        {"ArrowUp", 0x26, 0xE048, 103}, {"ContextMenu", 0x5D, 0x0E5D, 127}, {"F12", 0x7B, 0x0058, 88},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keyPositionNamed(row.name), row.position);
        EXPECT_EQ(keyPositionName(row.position), row.name);
        EXPECT_EQ(keyPositionOfUiohookCode(row.uiohookCode), row.position);
        EXPECT_EQ(usVirtualKeyAtEvdevCode(row.evdevCode), row.position);
    }
    EXPECT_EQ(keyPositionOfUiohookCode(0x0E1C), 0x0D) << "the keypad's Enter shares the main Enter's code";
    EXPECT_EQ(keyPositionOfUiohookCode(0xEE52), 0x2D) << "Insert as Windows numbers it";
    EXPECT_EQ(keyPositionName(0x7C), "F13");
    EXPECT_EQ(keyPositionName(0xAD), "") << "a key with a code but no manifest name";
    EXPECT_EQ(keyPositionNamed("keyq"), std::nullopt);
    EXPECT_EQ(keyPositionNamed(""), std::nullopt);
    EXPECT_EQ(keyPositionOfUiohookCode(0), std::nullopt);
    EXPECT_EQ(usVirtualKeyAtEvdevCode(4000), 0u);
#if defined(__linux__)
    // The evdev column follows the kernel's own numbers.
    EXPECT_EQ(usVirtualKeyAtEvdevCode(KEY_KPENTER), 0x0Du);
    EXPECT_EQ(usVirtualKeyAtEvdevCode(KEY_MUTE), 0xADu);
    EXPECT_EQ(usVirtualKeyAtEvdevCode(KEY_102ND), 0xE2u);
    EXPECT_EQ(usVirtualKeyAtEvdevCode(KEY_MEDIA), 0xB5u);
#endif
}

}  // namespace
}  // namespace tocko::keys
