#pragma once
// The hostile and broken archives of the pack tests, each with the one message an import shows
// for it. The import tests and the tocko-pack tests run the same table.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tocko::test {

struct Refusal {
    const char* name;
    std::function<QByteArray()> archive;
    QString message;
};

const std::vector<Refusal>& refusals();

}  // namespace tocko::test
