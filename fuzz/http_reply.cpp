// The reply reader and the cookie store on arbitrary bytes from a server, interim replies
// included. The first byte picks the size of the pieces the reply arrives in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/update/cookie_store.h"
#include "core/update/http_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 64 + 1;
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t received = 0;
    int headers = 0;
    velotrap::ReplyReader reader(
        4096,
        [&](std::string_view piece) {
            // The body of a success follows its header, heard once.
            if (headers != 1) {
                __builtin_trap();
            }
            received += piece.size();
        },
        [&](std::optional<std::uint64_t>) {
            if (++headers > 1 || received > 0) {
                __builtin_trap();
            }
        });
    try {
        for (std::size_t i = 0; i < reply.size() && !reader.Done(); i += step) {
            reader.Feed(reply.substr(i, step));
        }
        if (!reader.Done()) {
            reader.FeedEnd();
        }
    } catch (const velotrap::Error&) {
    }
    if (received > 4096) {
        __builtin_trap();
    }
    if (!reader.HeaderDone()) {
        return 0;
    }
    velotrap::CookieStore cookies;
    const std::chrono::sys_seconds now{std::chrono::seconds{1'800'000'000}};
    for (const auto& setCookie : reader.SetCookies()) {
        cookies.Receive(setCookie, "update.velotrap.test", "/files/update.txt", now);
    }
    for (const std::string_view host : {"update.velotrap.test", "velotrap.test", "other.test"}) {
        for (const std::string_view path : {"/", "/files/a.zip", "/other"}) {
            const auto field = cookies.FieldFor(host, path, now);
            if (field.find_first_of("\r\n") != std::string::npos) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
