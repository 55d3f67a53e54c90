#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// Receives the body of a successful reply piece by piece.
using BodySink = std::function<void(std::string_view piece)>;

// Reads one HTTP reply from the bytes of a connection as they arrive. The body is read by its
// Content-Length, by chunked coding or up to the close of the connection; only the body of a
// reply with a status from 200 to 299 goes to the sink.
class ReplyReader {
public:
    ReplyReader(std::uint64_t bodyLimit, BodySink sink);
    ~ReplyReader();
    ReplyReader(const ReplyReader&) = delete;
    ReplyReader& operator=(const ReplyReader&) = delete;

    // Takes the next bytes received; bytes after the end of the reply are ignored. Raises
    // Error for a malformed reply or a body longer than the limit.
    void Feed(std::string_view bytes);

    // The server closed the connection: this ends a body that runs up to the close. Raises
    // Error when the reply is incomplete.
    void FeedEnd();

    bool HeaderDone() const;
    bool Done() const;
    // The status code, once the header is done.
    int Status() const;
    // The values of the reply's Set-Cookie fields, in their order.
    const std::vector<std::string>& SetCookies() const;

private:
    class Parser;
    std::unique_ptr<Parser> parser_;
    std::string pending_;
};

}  // namespace velotrap
