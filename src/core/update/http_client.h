#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "core/config/proxy_settings.h"
#include "core/error.h"
#include "core/update/cookie_store.h"
#include "core/update/http_reply.h"
#include "core/update/http_timeouts.h"
#include "core/update/http_url.h"

namespace velotrap {

// One GET request: what becomes of the reply, and what bounds its time.
struct HttpTransfer {
    std::uint64_t bodyLimit = 0;
    BodySink body;
    HeaderSink header;
    HttpPace pace = HttpPace::Deadline;
    // A stop asked through it (from any thread) ends the request at once, even while the
    // client waits for the server: the connection is closed and Get raises TransferStopped.
    std::stop_token stop;
};

// The request ended because its transfer's stop was asked for.
class TransferStopped : public Error {
public:
    TransferStopped() : Error("The transfer was stopped") {}
};

// A reply whose status lies outside 200 to 299 (redirects included: they are not followed).
class HttpStatusError : public Error {
public:
    explicit HttpStatusError(int status);
    int Status() const { return status_; }

private:
    int status_;
};

// The program's HTTP client: GET requests in HTTP/1.1, straight to the URL's server or through
// the proxy, each on a connection of its own that is closed when the request ends. Cookies
// that replies set are kept for the client's lifetime, in memory only.
class HttpClient {
public:
    void SetProxy(ProxySettings proxy) { proxy_ = std::move(proxy); }
    const ProxySettings& Proxy() const { return proxy_; }
    void SetTimeouts(const HttpTimeouts& timeouts) { timeouts_ = timeouts; }

    // Fetches `url`; the body of the reply goes to `transfer`.body, and the status (200 to
    // 299) is returned. Raises Error when the server or the proxy cannot be reached, the proxy
    // port lies outside 1 to 65535, a time-out expires, the request outlasts its deadline or
    // falls below the minimum rate, the reply is malformed or its body exceeds the limit, and
    // HttpStatusError for any other status, TransferStopped when the transfer's stop is asked
    // for. A stop asked while the name of the server is looked up acts once the lookup ends.
    int Get(const HttpUrl& url, const HttpTransfer& transfer);
    // The same, bounded by the deadline.
    int Get(const HttpUrl& url, std::uint64_t bodyLimit, const BodySink& sink) {
        return Get(url, HttpTransfer{bodyLimit, sink, {}, HttpPace::Deadline, {}});
    }

private:
    ProxySettings proxy_;
    HttpTimeouts timeouts_;
    CookieStore cookies_;
};

}  // namespace velotrap
