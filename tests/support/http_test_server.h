#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the update check. Header-only, so that the
// core's tests and the window's tests can both start one.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velotrap::testing {

// What the test server does with one connection once it has read a request's header.
struct ScriptedReply {
    std::string bytes;   // sent as they are
    bool close = true;   // close the connection after sending; otherwise keep it open
    bool stall = false;  // send `bytes`, then nothing more, and never close
    // Above zero: send `bytes` one byte at a time with this pause before each, as a server
    // that keeps a client waiting without ever falling silent for long.
    std::chrono::milliseconds drip{0};
    // With a drip: this many bytes of `bytes` (a header, say) go at once before it begins.
    std::size_t head = 0;
};

// A reply of the given status line ("200 OK") with a Content-Length body and extra header
// lines (each ending in CR LF).
inline ScriptedReply Reply(std::string_view statusLine, std::string_view body,
                           std::string_view extraFields = {}) {
    std::string bytes = "HTTP/1.1 " + std::string(statusLine) + "\r\n";
    bytes += extraFields;
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    bytes += body;
    return {bytes};
}

// The first line of a request.
inline std::string RequestLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

// The value of a header field of a request, empty when it is absent.
inline std::string FieldValue(const std::string& request, std::string_view name) {
    const std::string prefix = "\r\n" + std::string(name) + ": ";
    const auto start = request.find(prefix);
    if (start == std::string::npos) {
        return {};
    }
    const auto valueStart = start + prefix.size();
    return request.substr(valueStart, request.find("\r\n", valueStart) - valueStart);
}

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
inline std::uint16_t FreePort() {
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor acceptor(context,
                                            {boost::asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

// A server with a port of its own on 127.0.0.1, running on a thread of its own. For every
// connection it reads one request header, records it and answers with what the handler makes
// of it. The handler runs on the server's thread.
class TestServer {
public:
    using Handler = std::function<ScriptedReply(const std::string& request)>;

    explicit TestServer(Handler handler)
        : handler_(std::move(handler)),
          acceptor_(context_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        Accept();
        thread_ = std::thread([this] { context_.run(); });
    }
    ~TestServer() {
        context_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(Port()) + std::string(path);
    }

    // The request headers received so far (up to and including the empty line), in order.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    using error_code = boost::system::error_code;

    struct Connection {
        explicit Connection(boost::asio::io_context& context) : socket(context), timer(context) {}
        boost::asio::ip::tcp::socket socket;
        boost::asio::steady_timer timer;
        boost::asio::streambuf input;
        std::string output;
        std::size_t sent = 0;
    };

    void Accept() {
        auto& connection = connections_.emplace_back(context_);
        acceptor_.async_accept(connection.socket, [this, &connection](const error_code& error) {
            if (!error) {
                Serve(connection);
                Accept();
            }
        });
    }

    void Serve(Connection& connection) {
        boost::asio::async_read_until(
            connection.socket, connection.input, "\r\n\r\n",
            [this, &connection](const error_code& error, std::size_t length) {
                if (error) {
                    return;
                }
                const auto begin = boost::asio::buffers_begin(connection.input.data());
                const std::string request(begin, begin + static_cast<std::ptrdiff_t>(length));
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request);
                }
                const ScriptedReply reply = handler_(request);
                connection.output = reply.bytes;
                if (reply.drip.count() > 0) {
                    connection.sent = std::min(reply.head, connection.output.size());
                    boost::asio::async_write(
                        connection.socket,
                        boost::asio::buffer(connection.output.data(), connection.sent),
                        [&connection, reply](const error_code& error, std::size_t) {
                            if (!error) {
                                Drip(connection, reply);
                            }
                        });
                    return;
                }
                boost::asio::async_write(connection.socket, boost::asio::buffer(connection.output),
                                         [&connection, reply](const error_code&, std::size_t) {
                                             Finish(connection, reply);
                                         });
            });
    }

    // Sends the next byte after the reply's pause, until all are sent or the client has gone.
    static void Drip(Connection& connection, const ScriptedReply& reply) {
        if (connection.sent == connection.output.size()) {
            Finish(connection, reply);
            return;
        }
        connection.timer.expires_after(reply.drip);
        connection.timer.async_wait([&connection, reply](const error_code& error) {
            if (error) {
                return;
            }
            boost::asio::async_write(
                connection.socket, boost::asio::buffer(&connection.output[connection.sent], 1),
                [&connection, reply](const error_code& writeError, std::size_t) {
                    if (!writeError) {
                        ++connection.sent;
                        Drip(connection, reply);
                    }
                });
        });
    }

    static void Finish(Connection& connection, const ScriptedReply& reply) {
        if (reply.close && !reply.stall) {
            error_code ignored;
            connection.socket.shutdown(boost::asio::socket_base::shutdown_both, ignored);
            connection.socket.close(ignored);
        }
    }

    Handler handler_;
    boost::asio::io_context context_;
    boost::asio::ip::tcp::acceptor acceptor_;
    // Connections stay until the server ends, so a stalled one is never closed early.
    std::list<Connection> connections_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace velotrap::testing
