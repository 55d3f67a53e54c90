#pragma once

#include <string_view>

namespace velotrap {

// True when `domain` (lower-case) is a public suffix such as "org" or "co.uk", under which
// anyone may register a name, by libpsl's list: the newest of the system's list file and the
// one built into the library. Names of a top-level domain that the list does not know count
// as public suffixes too. Without any list every domain counts as one.
bool IsPublicSuffix(std::string_view domain);

}  // namespace velotrap
