#pragma once

#include <QString>

// The file name without its folder, as the window shows it: what follows the last "/" (on Windows
// also the last "\" or drive ":").
QString FileNameWithoutFolder(const QString& path);
