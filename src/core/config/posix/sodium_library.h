#pragma once

namespace velotrap {

// Starts libsodium once before its first use; raises Error when it cannot start.
void RequireSodium();

}  // namespace velotrap
