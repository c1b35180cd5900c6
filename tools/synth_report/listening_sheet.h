#pragma once
// One picture of many recordings' spectrograms side by side, for a listening review: sox draws
// each spectrogram, on one time scale, and the sheet lays them out in a labelled grid.

#include <QImage>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace tocko::synth {

struct SheetTile {
    int row = 0;
    int column = 0;
    QString caption;
    std::filesystem::path recording;
};

// Throws std::runtime_error when sox cannot be run or cannot draw a recording.
QImage drawSpectrogramSheet(const std::vector<SheetTile>& tiles, const QStringList& rowLabels);

}  // namespace tocko::synth
