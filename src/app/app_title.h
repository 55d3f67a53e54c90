#pragma once

#include <QString>

namespace velotrap::app {

// The application's title: the task-bar name and the title of every message and error box.
inline const QString kApplicationTitle = QStringLiteral("VelotrapCSV");

}  // namespace velotrap::app
