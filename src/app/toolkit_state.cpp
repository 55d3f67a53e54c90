/*
 * Points the user-scope path of both QSettings formats at one folder; QSettings objects made
 * earlier are not affected.
 */
#include "app/toolkit_state.h"

#include <QFile>
#include <QSettings>

namespace velotrap::app {

void KeepToolkitStateIn(const std::filesystem::path& folder) {
    const QString path = QFile::decodeName(folder.c_str());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

}  // namespace velotrap::app
