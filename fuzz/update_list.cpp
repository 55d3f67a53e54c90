// Reading the program's block out of an arbitrary update list, and the request for the archive
// address it names: whatever the list holds, the request keeps its shape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "core/update/http_request.h"
#include "core/update/http_url.h"
#include "core/update/update_list.h"

namespace {

void CheckRequestShape(const std::string& archiveUrl) {
    velotrap::HttpUrl url;
    try {
        url = velotrap::ParseHttpUrl(archiveUrl);
    } catch (const velotrap::Error&) {
        return;
    }
    const velotrap::ProxySettings proxy{true, "127.0.0.1", 3128, "", ""};
    const std::string request = velotrap::BuildGetRequest(url, proxy, "");
    // Request line, five fields, the empty line: seven line ends and no other CR or LF.
    const auto lineEnds = std::count(request.begin(), request.end(), '\n');
    const auto returns = std::count(request.begin(), request.end(), '\r');
    if (lineEnds != 7 || returns != 7 || request.find("\r\n\r\n") != request.size() - 4) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const velotrap::ProgramInfo local{"Velotrap", velotrap::MakeVersion(1, 2, 0, 9), ""};
    velotrap::ProgramInfo remote;
    try {
        if (!velotrap::FindUpdateInfo(list, local, remote)) {
            return 0;
        }
    } catch (const velotrap::ConversionError&) {
        return 0;
    }
    if (remote.Url.size() > velotrap::kProgramUrlMaxLength) {
        __builtin_trap();
    }
    CheckRequestShape(remote.Url);
    return 0;
}
