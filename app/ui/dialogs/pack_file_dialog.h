#pragma once
// The file-open dialog of the import: one or more existing files, of the type groups "Tocko sound
// pack" (*.tocko) and "Mechvibes pack" (a .zip or its config.json). It opens with its file name
// field focused, so typing an absolute path and Enter is enough to choose a file without the mouse.

#include <QCoroTask>
#include <QStringList>

class QWidget;

namespace tocko::ui {

inline constexpr char kPackFileFilter[] = "Tocko sound pack (*.tocko)";
// Qt splits a filter's patterns at blanks, so the two are not separated by a comma.
inline constexpr char kForeignPackFileFilter[] = "Mechvibes pack (*.zip config.json)";

// The files chosen; empty when the user cancelled.
QCoro::Task<QStringList> choosePackFiles(QWidget* parent);

}  // namespace tocko::ui
