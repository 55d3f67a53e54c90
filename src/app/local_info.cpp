#include "app/local_info.h"

namespace velotrap::app {

ProgramInfo MakeLocalInfo() {
    return velotrap::MakeLocalInfo(BuildVersion(), std::nullopt);
}

QString WindowCaption(const ProgramInfo& info) {
    return QString::fromStdString(info.Name + " (ver. " + VersionText(info.Version) + ")");
}

}  // namespace velotrap::app
