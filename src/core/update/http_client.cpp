/*
 * Performs one GET from start to finish on the calling thread and turns each way it can fail into
 * an exception. Get builds the request, looks up the host, then connects, writes and reads as
 * single asynchronous operations, each given an expiry on the stream and run to its end by
 * RunPending before the next one starts. Received bytes go through a ReplyReader, which passes the
 * body to the transfer's sink, while a TransferClock supplies the expiries. The cookie store is
 * read before the request and filled from the reply, so it carries state from one Get to the next.
 */
#include "core/update/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <stop_token>
#include <vector>

#include "core/update/http_request.h"
#include "core/update/transfer_clock.h"

namespace velotrap {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;
using boost::system::error_code;

constexpr std::size_t kReadSize = 64 * 1024;

std::chrono::sys_seconds Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Runs the one pending operation to its end; the stream's expiry bounds it, and a stop of the
// transfer cancels it.
void RunPending(asio::io_context& context, const std::stop_token& stop) {
    // A context that has run out of work stays stopped, so without the restart the next run would
    // return at once and leave its operation undone.
    context.restart();
    context.run();
    // Checked here as well: a stop asked between two operations finds none to cancel.
    if (stop.stop_requested()) {
        // A cancelled operation ends with an ordinary error code. Throwing here, before the caller
        // looks at that code, reports a stop as a stop and not as a network failure.
        throw TransferStopped();
    }
}

[[noreturn]] void Fail(const std::string& what, const error_code& error,
                       const TransferClock& clock) {
    // The stream reports an expiry with the same code whichever limit set it, so the reason is
    // asked of the clock.
    if (error == beast::error::timeout) {
        throw Error(what + ": " + clock.ExpiryReason());
    }
    throw Error(what + ": " + error.message());
}

}  // namespace

HttpStatusError::HttpStatusError(int status)
    : Error("The server answered with status " + std::to_string(status)), status_(status) {}

int HttpClient::Get(const HttpUrl& url, const HttpTransfer& transfer) {
    TransferClock clock(timeouts_, transfer.pace, TransferClock::Clock::now());
    const bool viaProxy = UsesProxy(proxy_);
    const std::string host = viaProxy ? proxy_.host : url.host;
    const std::int32_t port = viaProxy ? proxy_.port : url.port;
    // ParseHttpUrl yields only ports from 1 to 65535, so for its URLs this catches a bad proxy
    // setting.
    if (port < 1 || port > 65535) {
        throw Error("The proxy port " + std::to_string(port) + " lies outside 1 to 65535");
    }
    // Cookies are matched against the URL's own host, also when the connection goes to a proxy.
    const std::string request =
        BuildGetRequest(url, proxy_, cookies_.FieldFor(url.host, url.path, Now()));
    const std::string peer = host + ":" + std::to_string(port);

    asio::io_context context;
    error_code error;
    // Name lookup is synchronous and bounded by the system resolver's own time-outs.
    const auto endpoints = tcp::resolver(context).resolve(host, std::to_string(port), error);
    // Tested before the lookup's result, so a stop asked meanwhile wins over a failed lookup.
    if (transfer.stop.stop_requested()) {
        throw TransferStopped();
    }
    if (error) {
        throw Error("Cannot find " + host + ": " + error.message());
    }

    // The order of declaration matters: cancelOnStop is destroyed first, and its destructor waits
    // for a callback running on another thread, so none can reach a stream or context that is
    // gone.
    beast::tcp_stream stream(context);
    // The stop comes from another thread: the stream is cancelled on the context's own.
    const std::stop_callback cancelOnStop(
        transfer.stop, [&] { asio::post(context, [&stream] { stream.cancel(); }); });
    // The expiry must be set before the operation starts. It covers the attempts on all endpoints
    // together.
    stream.expires_at(clock.WaitEnd(timeouts_.connect, TransferClock::Clock::now()));
    stream.async_connect(endpoints,
                         [&](const error_code& result, const tcp::endpoint&) { error = result; });
    RunPending(context, transfer.stop);
    if (error) {
        Fail("Cannot connect to " + peer, error, clock);
    }

    stream.expires_at(clock.WaitEnd(timeouts_.transfer, TransferClock::Clock::now()));
    asio::async_write(stream, asio::buffer(request),
                      [&](const error_code& result, std::size_t) { error = result; });
    RunPending(context, transfer.stop);
    if (error) {
        Fail("Cannot send the request to " + peer, error, clock);
    }

    // The clock is told of body bytes only; the header and the framing of chunks do not count
    // towards the rate.
    ReplyReader reader(
        transfer.bodyLimit,
        [&](std::string_view piece) {
            clock.Received(piece.size(), TransferClock::Clock::now());
            transfer.body(piece);
        },
        transfer.header);
    bool headerTaken = false;
    // Cookies are kept from every reply; only a status from 200 to 299 lets the body count.
    const auto takeHeader = [&] {
        if (headerTaken || !reader.HeaderDone()) {
            return;
        }
        // Set before the work, as takeHeader runs after each piece and the cookies must be stored
        // once.
        headerTaken = true;
        for (const auto& setCookie : reader.SetCookies()) {
            cookies_.Receive(setCookie, url.host, url.path, Now());
        }
        if (reader.Status() < 200 || reader.Status() > 299) {
            throw HttpStatusError(reader.Status());
        }
    };
    std::vector<char> buffer(kReadSize);
    while (!reader.Done()) {
        std::size_t received = 0;
        // Each read gets a new expiry, so the transfer time-out limits a single silence and not
        // the whole download.
        stream.expires_at(clock.WaitEnd(timeouts_.transfer, TransferClock::Clock::now()));
        stream.async_read_some(asio::buffer(buffer),
                               [&](const error_code& result, std::size_t count) {
                                   error = result;
                                   received = count;
                               });
        RunPending(context, transfer.stop);
        if (error == asio::error::eof) {
            takeHeader();
            reader.FeedEnd();
            break;
        }
        if (error) {
            Fail("Cannot receive the reply from " + peer, error, clock);
        }
        // For a 2xx reply this may already hand over the first body bytes before takeHeader stores
        // the cookies; for other statuses the reader withholds the body.
        reader.Feed(std::string_view(buffer.data(), received));
        takeHeader();
    }
    takeHeader();
    return reader.Status();
}

}  // namespace velotrap
