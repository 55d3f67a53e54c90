#include "core/update/public_suffix.h"

#include <libpsl.h>

#include <memory>
#include <string>

namespace velotrap {
namespace {

struct PslFree {
    void operator()(psl_ctx_t* context) const { psl_free(context); }
};

const psl_ctx_t* SuffixList() {
    // Read once per run; psl_free leaves the built-in list alone.
    static const std::unique_ptr<psl_ctx_t, PslFree> latest(psl_latest(nullptr));
    return latest ? latest.get() : psl_builtin();
}

}  // namespace

bool IsPublicSuffix(std::string_view domain) {
    const psl_ctx_t* list = SuffixList();
    return list == nullptr || psl_is_public_suffix(list, std::string(domain).c_str()) != 0;
}

}  // namespace velotrap
