#pragma once
// Runs the tocko-pack program the build made (its path in TOCKO_PACK) and keeps what it said.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tocko::test {

struct ToolRun {
    int status;
    QString out;
    QString err;
};

inline ToolRun tockoPack(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("TOCKO_PACK"), arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace tocko::test
