#include "app/packs/foreign/foreign_key_plan.h"

#include "app/packs/foreign/foreign_pack_files.h"

#include <set>
#include <utility>

namespace tocko {

namespace {

// The clips whose file is there; the others go to `missing` by name.
QList<ForeignClip> present(const QList<ForeignClip>& clips, const ForeignPackFiles& files, QStringList& missing) {
    QList<ForeignClip> kept;
    for (const ForeignClip& clip : clips) {
        if (clip.endMs || files.has(clip.file)) {
            kept.append(clip);
        } else {
            missing.append(clip.file);
        }
    }
    return kept;
}

void report(ForeignKeyPlan& plan, const QStringList& files, const QString& fallback) {
    for (const QString& file : files) plan.missing.append({file, fallback});
}

}  // namespace

ForeignKeyPlan planForeignKeys(const MechvibesConfig& config, const ForeignPackFiles& files) {
    ForeignKeyPlan plan;
    const auto genericRange = [&](const QList<ForeignClip>& range, const QString& what) {
        QStringList missing;
        QList<ForeignClip> kept = present(range, files, missing);
        report(plan, missing, kept.isEmpty() ? QStringLiteral("its keys play their category sounds")
                                             : QStringLiteral("the other files of ") + what + QStringLiteral(" play"));
        return kept;
    };
    const QList<ForeignClip> genericDown = genericRange(config.genericDown, QStringLiteral("the generic sound"));
    const QList<ForeignClip> genericUp = genericRange(config.genericUp, QStringLiteral("the generic release"));

    const QList<KeyPosition> board = uiohookKeyPositions();
    const auto generic = [&](bool down, KeyPosition position) -> QList<ForeignClip> {
        const QList<ForeignClip>& range = down ? genericDown : genericUp;
        if (range.isEmpty()) return {};
        return {range[std::max<qsizetype>(board.indexOf(position), 0) % range.size()]};
    };

    std::set<std::pair<KeyPosition, bool>> placed;
    std::set<KeyPosition> own;
    std::set<KeyPosition> generics;
    for (const ForeignKeySound& key : config.keys) {
        const QString label = QStringLiteral("key ") + key.label + (key.down ? QString() : QStringLiteral("-up"));
        QStringList missing;
        QList<ForeignClip> variants = present(key.variants, files, missing);
        const bool ownLeft = key.variants.isEmpty() || !variants.isEmpty();
        if (!ownLeft) variants = generic(key.down, key.position);
        report(plan, missing,
               ownLeft ? label + QStringLiteral(" plays the other files of its range")
               : variants.isEmpty() ? label + QStringLiteral(" plays its category sound")
                                    : label + (key.down ? QStringLiteral(" plays the generic sound")
                                                        : QStringLiteral(" plays the generic release")));
        if (!ownLeft && variants.isEmpty()) continue;
        (ownLeft ? own : generics).insert(key.position);
        placed.insert({key.position, key.down});
        plan.sounds.push_back({key.position, key.label, key.down, std::move(variants)});
    }

    for (const KeyPosition position : board) {
        for (const bool down : {true, false}) {
            if (placed.contains({position, down})) continue;
            QList<ForeignClip> variants = generic(down, position);
            if (variants.isEmpty()) continue;
            generics.insert(position);
            plan.sounds.push_back({position, keyPositionName(position), down, std::move(variants)});
        }
    }
    plan.ownKeys = int(own.size());
    for (const KeyPosition position : generics) plan.genericKeys += own.contains(position) ? 0 : 1;
    return plan;
}

}  // namespace tocko
