#include "app/local_info.h"

#include "core/io/program_folder.h"
#include "core/update/own_version.h"

namespace velotrap::app {

ProgramInfo MakeLocalInfo() {
    return velotrap::MakeLocalInfo(GetOwnVersion(ProgramFile()), std::nullopt);
}

QString WindowCaption(const ProgramInfo& info) {
    return QString::fromStdString(info.Name + " (ver. " + VersionText(info.Version) + ")");
}

}  // namespace velotrap::app
