#include "app/recording/key_event.h"

#include "app/catalog/key_positions.h"
#include "app/packs/pack_import_exception.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tocko::recording {

namespace {

[[noreturn]] void refuse(std::size_t index, const QString& what) {
    throw PackImportException(QStringLiteral("Key event %1 %2.").arg(index + 1).arg(what));
}

}  // namespace

std::vector<KeyEvent> parseKeyEvents(const QByteArray& json) {
    const nlohmann::json document = nlohmann::json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!document.is_array()) throw PackImportException(QStringLiteral("The key events are not a JSON array."));
    std::vector<KeyEvent> events;
    events.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        const nlohmann::json& entry = document[i];
        if (!entry.is_object()) refuse(i, QStringLiteral("is not an object"));
        const auto key = entry.find("key");
        const auto down = entry.find("down");
        const auto time = entry.find("timeMs");
        if (key == entry.end() || !key->is_string()) refuse(i, QStringLiteral("has no \"key\" text"));
        const QString name = QString::fromStdString(key->get<std::string>());
        if (!keyPositionNamed(name)) refuse(i, QStringLiteral("names an unknown key “%1”").arg(name));
        if (down == entry.end() || !down->is_boolean()) refuse(i, QStringLiteral("has no \"down\" true or false"));
        if (time == entry.end() || !time->is_number()) refuse(i, QStringLiteral("has no \"timeMs\" number"));
        const double ms = time->get<double>();
        if (!std::isfinite(ms) || ms < 0.0) refuse(i, QStringLiteral("has a time before the recording"));
        events.push_back({name, down->get<bool>(), ms});
    }
    return events;
}

QByteArray keyEventsJson(const std::vector<KeyEvent>& events) {
    nlohmann::json document = nlohmann::json::array();
    for (const KeyEvent& event : events)
        document.push_back({{"key", event.key.toStdString()}, {"down", event.down}, {"timeMs", event.timeMs}});
    return QByteArray::fromStdString(document.dump(1));
}

}  // namespace tocko::recording
