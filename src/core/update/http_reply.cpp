/*
 * Turns the raw bytes of a connection into one final HTTP reply, using Boost.Beast's parser. Feed
 * collects bytes in a pending buffer and puts them to the parser, whose callbacks note the status
 * and cookies and pass the header's size and the body on to the sinks. When an interim reply ends,
 * a new parser takes its place and reads on from the same buffer. FeedEnd must be called when the
 * connection closes, since a body without a length or chunks ends only there.
 */
#include "core/update/http_reply.h"

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include "core/error.h"

namespace velotrap {

namespace http = boost::beast::http;
using boost::beast::error_code;
using boost::beast::string_view;

// Holds references to the sinks of its ReplyReader, which can be neither copied nor moved, so they
// stay valid. Status and cookies live here, so those of an interim reply vanish with its parser.
class ReplyReader::Parser : public http::basic_parser<false> {
public:
    Parser(const BodySink& sink, const HeaderSink& header) : sink_(sink), header_(header) {}

    // A 1xx reply other than 101 only says that the final reply is still to come.
    bool IsInterim() const { return status >= 100 && status <= 199 && status != 101; }

    int status = 0;
    std::vector<std::string> setCookies;

private:
    void on_request_impl(http::verb, string_view, string_view, int, error_code&) override {}

    void on_response_impl(int code, string_view, int, error_code&) override { status = code; }

    // Each field is kept as a separate string, because a cookie's Expires date may hold a comma
    // and joined values could not be told apart. The copy is needed since the view points into
    // bytes that Feed erases.
    void on_field_impl(http::field name, string_view, string_view value, error_code&) override {
        if (name == http::field::set_cookie) {
            setCookies.emplace_back(value.data(), value.size());
        }
    }

    void on_header_impl(error_code&) override {
        if (status >= 200 && status <= 299 && header_) {
            std::optional<std::uint64_t> size;
            // The parser has settled the body's framing by now. A 204 that announces 5 bytes is
            // already done and reports 0; a chunked reply leaves the size empty.
            if (is_done()) {
                // A reply that ends with its header has an empty body, whatever it announced.
                size = 0;
            } else if (const auto announced = content_length()) {
                size = *announced;
            }
            header_(size);
        }
    }

    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}

    std::size_t on_body_impl(string_view body, error_code&) override {
        Deliver(body);
        // Returning the full size tells the parser that the whole piece was consumed, even when
        // Deliver dropped it.
        return body.size();
    }

    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}

    std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code&) override {
        Deliver(body);
        return body.size();
    }

    void on_finish_impl(error_code&) override {}

    void Deliver(string_view body) {
        if (status >= 200 && status <= 299 && !body.empty()) {
            sink_(std::string_view(body.data(), body.size()));
        }
    }

    const BodySink& sink_;
    const HeaderSink& header_;
};

namespace {

constexpr std::size_t kMaxPending = 64 * 1024;

[[noreturn]] void RefuseReply(const error_code& error) {
    if (error == http::error::body_limit) {
        throw Error("The server's reply is larger than allowed");
    }
    throw Error("The server's reply cannot be read: " + error.message());
}

}  // namespace

ReplyReader::ReplyReader(std::uint64_t bodyLimit, BodySink sink, HeaderSink header)
    : bodyLimit_(bodyLimit), sink_(std::move(sink)), header_(std::move(header)) {
    StartReply();
}

// The limit and the eager mode belong to a parser, so they are set again for each one. Eager lets
// one put run on from the header into the body. The pending bytes are left alone, as they may hold
// the start of the next reply.
void ReplyReader::StartReply() {
    parser_ = std::make_unique<Parser>(sink_, header_);
    parser_->body_limit(bodyLimit_);
    parser_->eager(true);
}

// Defined here because destroying the unique_ptr needs the complete Parser type.
ReplyReader::~ReplyReader() = default;

void ReplyReader::Feed(std::string_view bytes) {
    if (parser_->is_done()) {
        return;
    }
    pending_.append(bytes);
    while (!parser_->is_done() && !pending_.empty()) {
        error_code error;
        const auto used =
            parser_->put(boost::asio::const_buffer(pending_.data(), pending_.size()), error);
        pending_.erase(0, used);
        // The bytes not yet used stay in the buffer, and the next Feed appends the rest of the
        // line to them.
        if (error == http::error::need_more) {
            // Only a header or a chunk's size line waits here; neither grows without end.
            if (pending_.size() > kMaxPending) {
                throw Error("The server's reply cannot be read: a line is too long");
            }
            break;
        }
        if (error) {
            RefuseReply(error);
        }
        // When "100 Continue" and the 200 reply arrive together, the first put stops at the end of
        // the 100, and the loop gives the remaining bytes to the new parser.
        if (parser_->is_done() && parser_->IsInterim()) {
            StartReply();
        }
    }
}

void ReplyReader::FeedEnd() {
    // Also true when only interim replies came, since the parser that replaced theirs has read
    // nothing.
    if (!parser_->is_header_done()) {
        throw Error("The server closed the connection before its reply");
    }
    error_code error;
    // Completes a body that runs to the close, but gives an error when a Content-Length or the
    // chunks promised more.
    parser_->put_eof(error);
    if (error) {
        RefuseReply(error);
    }
}

bool ReplyReader::HeaderDone() const {
    return parser_->is_header_done();
}

bool ReplyReader::Done() const {
    return parser_->is_done();
}

int ReplyReader::Status() const {
    return parser_->status;
}

const std::vector<std::string>& ReplyReader::SetCookies() const {
    return parser_->setCookies;
}

}  // namespace velotrap
