#pragma once
// The pack made of a recording of the user's own keyboard: each recorded key plays its takes'
// presses and releases as variants, every other key of the board its nearest recorded key, and
// the four categories the recorded keys nearest to their own keys. Written and checked through
// the same writer and validator as every pack, and levelled to the common loudness.

#include "app/recording/stroke_cutter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

namespace tocko::recording {

inline const QString kRecordedPackKind = QStringLiteral("RECORDED / PER-KEY");

struct RecordedPackDetails {
    QString id;    // a valid pack id
    QString name;  // 1 to 60 characters
};

struct RecordedPack {
    QByteArray archive;  // the .tocko
    QString id;
    QStringList recordedKeys;  // in board order of the takes
    int takeCount = 0;         // usable takes in the pack
};

// A pack id made of the pack's name: lower case, runs of anything else one hyphen, at most 40
// characters (room for a "-2" when the id is taken); "my-keyboard" for a name with too little in it.
QString recordedPackId(const QString& name);

// `mono` is the recording at `sampleRate` (44100); the takes are cutTakes' for it. Throws
// PackImportException when no take is usable, for details the validator refuses, or when the
// pack would pass the 25 MB limit.
RecordedPack buildRecordedPack(std::span<const float> mono, const std::vector<Take>& takes,
                               const RecordedPackDetails& details);

}  // namespace tocko::recording
