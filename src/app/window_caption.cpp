/*
 * Joins a program's name and version text into one string, converted from UTF-8.
 */
#include "app/window_caption.h"

namespace velotrap::app {

QString WindowCaption(const ProgramInfo& info) {
    return QString::fromStdString(info.Name + " (ver. " + VersionText(info.Version) + ")");
}

}  // namespace velotrap::app
