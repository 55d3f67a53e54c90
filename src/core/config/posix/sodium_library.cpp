#include "core/config/posix/sodium_library.h"

#include <sodium.h>

#include "core/error.h"

namespace velotrap {

void RequireSodium() {
    // sodium_init is safe to call again and from several threads.
    if (sodium_init() < 0) {
        throw Error("The cryptography library cannot start");
    }
}

}  // namespace velotrap
