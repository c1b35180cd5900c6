#include "app/ui/sections/studio/pack_import_outcome.h"

#include <QFileInfo>
#include <QStringList>

namespace tocko::ui {

namespace {

const QString kFailed = QStringLiteral("Could not install this pack.");

QString sourceName(const QString& source) {
    const QFileInfo info(source);
    // A config.json says nothing by its own name; its folder names the pack.
    return info.fileName() == QStringLiteral("config.json") ? QFileInfo(info.path()).fileName() : info.fileName();
}

}  // namespace

std::optional<QString> importNotice(const QList<PackImportOutcome>& outcomes) {
    if (outcomes.size() == 1) {
        const PackImportOutcome& only = outcomes.front();
        // A failure that is not the pack's fault (a full disk) is still said: the user asked.
        if (!only.pack) return only.message.isEmpty() ? kFailed : only.message;
        if (only.message.isEmpty()) return std::nullopt;
        return QStringLiteral("Imported “") + only.pack->name + QStringLiteral("”. ") + only.message;
    }
    QStringList parts;
    int installed = 0;
    for (const PackImportOutcome& outcome : outcomes) {
        if (outcome.pack) ++installed;
        const QString said = outcome.pack ? QStringLiteral("imported") + (outcome.message.isEmpty() ? QStringLiteral(".") : QStringLiteral("; ") + outcome.message)
                                          : (outcome.message.isEmpty() ? kFailed : outcome.message);
        parts << u'“' + sourceName(outcome.source) + QStringLiteral("”: ") + said;
    }
    return QStringLiteral("Imported %1 of %2 packs. ").arg(installed).arg(outcomes.size()) + parts.join(u' ');
}

}  // namespace tocko::ui
