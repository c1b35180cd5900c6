#pragma once
// The file-open dialog of the import: one existing file, the one type group "Tocko sound pack"
// (*.tocko). It opens with its file name field focused, so typing an absolute path and Enter is
// enough to choose a file without the mouse.

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace tocko::ui {

inline constexpr char kPackFileFilter[] = "Tocko sound pack (*.tocko)";

QCoro::Task<std::optional<QString>> choosePackFile(QWidget* parent);

}  // namespace tocko::ui
