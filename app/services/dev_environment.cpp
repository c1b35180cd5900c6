#include "app/services/dev_environment.h"

#include <utility>

// Empty means "not overridden"; the build passes these only to this library.
#ifndef TOCKO_UPDATE_URL
#define TOCKO_UPDATE_URL ""
#endif
#ifndef TOCKO_FEEDBACK_URL
#define TOCKO_FEEDBACK_URL ""
#endif

namespace tocko {

DevEnvironment::DevEnvironment(QMap<QString, QString> overrides) : overrides_(std::move(overrides)) {}

QCoro::Task<DevEnvironment> DevEnvironment::load() {
    QMap<QString, QString> overrides;
    const std::pair<const char*, const char*> built[] = {
        {"TOCKO_UPDATE_URL", TOCKO_UPDATE_URL},
        {"TOCKO_FEEDBACK_URL", TOCKO_FEEDBACK_URL},
    };
    for (const auto& [key, value] : built) {
        if (*value) overrides.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    }
    co_return DevEnvironment(std::move(overrides));
}

std::optional<QString> DevEnvironment::operator[](const QString& key) const {
    const auto it = overrides_.constFind(key);
    if (it == overrides_.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace tocko
