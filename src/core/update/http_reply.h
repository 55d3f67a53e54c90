#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velotrap {

// Receives the body of a successful reply piece by piece.
using BodySink = std::function<void(std::string_view piece)>;

// Told once the header of a successful reply has been read, before any of its body, with the
// body size that the reply announced, if any.
using HeaderSink = std::function<void(std::optional<std::uint64_t> bodySize)>;

// Reads one HTTP reply from the bytes of a connection as they arrive. The body is read by its
// Content-Length, by chunked coding or up to the close of the connection; only the body of a
// reply with a status from 200 to 299 goes to the sink. Interim replies (1xx but 101) that
// come before the final one are skipped.
class ReplyReader {
public:
    ReplyReader(std::uint64_t bodyLimit, BodySink sink, HeaderSink header = {});
    ~ReplyReader();
    ReplyReader(const ReplyReader&) = delete;
    ReplyReader& operator=(const ReplyReader&) = delete;

    // Takes the next bytes received; bytes after the end of the reply are ignored. Raises
    // Error for a malformed reply or a body longer than the limit.
    void Feed(std::string_view bytes);

    // The server closed the connection: this ends a body that runs up to the close. Raises
    // Error when the reply is incomplete.
    void FeedEnd();

    // The final reply's header is done (interim replies do not count).
    bool HeaderDone() const;
    bool Done() const;
    // The final reply's status code, once its header is done.
    int Status() const;
    // The values of the final reply's Set-Cookie fields, in their order.
    const std::vector<std::string>& SetCookies() const;

private:
    class Parser;
    void StartReply();

    std::uint64_t bodyLimit_;
    BodySink sink_;
    HeaderSink header_;
    std::unique_ptr<Parser> parser_;
    std::string pending_;
};

}  // namespace velotrap
