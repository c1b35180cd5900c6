// What an import tells the user, for one pack and for several: every outcome is said, a failure
// without a sentence of its own included.

#include "app/ui/sections/studio/pack_import_outcome.h"

#include <gtest/gtest.h>

#include <memory>

namespace tocko::ui {
namespace {

SoundPackPtr packNamed(const QString& name) {
    auto pack = std::make_shared<SoundPack>();
    pack->name = name;
    return pack;
}

TEST(PackImportOutcome, EveryOutcomeIsSaidOnce) {
    const SoundPackPtr board = packNamed("Board");
    const struct {
        const char* what;
        QList<PackImportOutcome> outcomes;
        std::optional<QString> notice;
    } cases[] = {
        {"one pack, nothing to say", {{"/p/board.zip", board, ""}}, std::nullopt},
        {"one pack with a report", {{"/p/board.zip", board, "Keys without a place: Fn"}},
         "Imported “Board”. Keys without a place: Fn"},
        {"one refusal", {{"/p/bad.zip", nullptr, "The pack's sounds last more than 2.5 minutes in all."}},
         "The pack's sounds last more than 2.5 minutes in all."},
        {"one failure without a sentence", {{"/p/bad.zip", nullptr, ""}}, "Could not install this pack."},
        {"several, a failure among them",
         {{"/p/board.zip", board, ""}, {"/p/bad.zip", nullptr, ""}, {"/p/x/config.json", nullptr, "No."}},
         "Imported 1 of 3 packs. “board.zip”: imported. “bad.zip”: Could not install this pack. “x”: No."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(importNotice(c.outcomes), c.notice);
    }
}

}  // namespace
}  // namespace tocko::ui
