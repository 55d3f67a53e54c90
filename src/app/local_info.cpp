/*
 * Supplies the program's name, version and update address, and formats the caption from the first
 * two.
 */
#include "app/local_info.h"

#include "core/io/program_folder.h"
#include "core/update/own_version.h"

namespace velotrap::app {

LocalProgramInfo MakeLocalInfo() {
    // Values follow the struct's member order.
    return {"Velotrap", GetOwnVersion(ProgramFile()), "http://update.velotrap.org/update.txt"};
}

QString WindowCaption(const LocalProgramInfo& info) {
    return QString::fromStdString(info.Name + " (ver. " + VersionText(info.Version) + ")");
}

}  // namespace velotrap::app
