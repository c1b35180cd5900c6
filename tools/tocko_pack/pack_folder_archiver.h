#pragma once
// Zips a pack folder into a .tocko archive for tocko-pack create.

#include <QString>

namespace tocko::tools {

// Every visible file below `folder`, stored under its "/"-separated path relative to it and
// deflated; hidden files and folders and symbolic links are left out. Replaces `archivePath`.
// Returns an error text, empty on success.
QString archivePackFolder(const QString& folder, const QString& archivePath);

}  // namespace tocko::tools
