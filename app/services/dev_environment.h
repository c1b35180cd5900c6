#pragma once
// The build's overrides: values fixed when the library is built (CMake cache variables), so a
// test or staging build can point the online services elsewhere. A release build has none.

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

namespace tocko {

class DevEnvironment {
public:
    DevEnvironment() = default;
    explicit DevEnvironment(QMap<QString, QString> overrides);

    // The overrides this library was built with.
    static QCoro::Task<DevEnvironment> load();

    std::optional<QString> operator[](const QString& key) const;

private:
    QMap<QString, QString> overrides_;
};

}  // namespace tocko
