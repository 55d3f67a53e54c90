#include "app/local_info.h"

namespace velotrap::app {

LocalProgramInfo MakeLocalInfo() {
    return {"Velotrap", BuildVersion(), "http://update.velotrap.org/update.txt"};
}

QString WindowCaption(const LocalProgramInfo& info) {
    return QString::fromStdString(info.Name + " (ver. " + VersionText(info.Version) + ")");
}

}  // namespace velotrap::app
