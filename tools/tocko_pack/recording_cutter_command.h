#pragma once
// tocko-pack from-recording: a recording of a keyboard and its key events cut into a pack.

#include "app/recording/recorded_pack.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tocko::tools {

struct RecordingCutRequest {
    QString recording;
    QString events;
    QString output;
    QString name = QStringLiteral("My keyboard");
    double latencyMs = 50.0;
};

// The arguments after "from-recording"; none when they do not fit the usage.
std::optional<RecordingCutRequest> parseRecordingCutRequest(const QStringList& args);

struct RecordingCut {
    recording::RecordedPack pack;
    QStringList report;  // what the command prints
};

// Throws PackImportException for a recording or events file that cannot be used.
RecordingCut cutRecording(const RecordingCutRequest& request);

}  // namespace tocko::tools
