#pragma once
// Hostile and broken Mechvibes-format packs, each a zip archive with the one message its import
// shows first. The import tests, the tool tests and the Studio tests run the same table.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tocko::test {

struct ForeignRefusal {
    const char* name;
    std::function<QByteArray()> archive;
    QString message;
};

const std::vector<ForeignRefusal>& foreignRefusals();

}  // namespace tocko::test
