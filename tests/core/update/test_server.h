#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap::testing {

// What the test server does with one connection once it has read a request's header.
struct ScriptedReply {
    std::string bytes;   // sent as they are
    bool close = true;   // close the connection after sending; otherwise keep it open
    bool stall = false;  // send `bytes`, then nothing more, and never close
};

// A reply of the given status line ("200 OK") with a Content-Length body and extra header
// lines (each ending in CR LF).
ScriptedReply Reply(std::string_view statusLine, std::string_view body,
                    std::string_view extraFields = {});

// A small HTTP server on 127.0.0.1 with a port of its own. For every connection it reads one
// request header, records it and answers with what the handler makes of it.
class TestServer {
  public:
    using Handler = std::function<ScriptedReply(const std::string& request)>;

    explicit TestServer(Handler handler);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;
    // The request headers received so far (up to and including the empty line), in order.
    std::vector<std::string> Requests() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
std::uint16_t FreePort();

// The first line of a request.
std::string RequestLine(const std::string& request);

// The value of a header field of a request, empty when it is absent.
std::string FieldValue(const std::string& request, std::string_view name);

}  // namespace velotrap::testing
