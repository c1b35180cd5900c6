#include "app/catalog/key_positions.h"

namespace tocko {

QString keyPositionName(KeyPosition position) {
    const std::string_view name = keys::keyPositionName(position);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<KeyPosition> keyPositionNamed(const QString& name) {
    return keys::keyPositionNamed(name.toStdString());
}

QList<KeyPosition> uiohookKeyPositions() {
    const std::vector<KeyPosition> positions = keys::uiohookKeyPositions();
    return {positions.begin(), positions.end()};
}

}  // namespace tocko
