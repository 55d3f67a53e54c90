#include "test_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <list>
#include <mutex>
#include <thread>

namespace velotrap::testing {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

ScriptedReply Reply(std::string_view statusLine, std::string_view body,
                    std::string_view extraFields) {
    std::string bytes = "HTTP/1.1 " + std::string(statusLine) + "\r\n";
    bytes += extraFields;
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    bytes += body;
    return {bytes};
}

class TestServer::Impl {
  public:
    explicit Impl(Handler handler)
        : handler_(std::move(handler)),
          acceptor_(context_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        thread_ = std::thread([this] { context_.run(); });
    }

    ~Impl() {
        context_.stop();
        thread_.join();
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    struct Connection {
        explicit Connection(asio::io_context& context) : socket(context) {}
        tcp::socket socket;
        asio::streambuf input;
        std::string output;
    };

    void Accept() {
        auto& connection = connections_.emplace_back(context_);
        acceptor_.async_accept(connection.socket, [this, &connection](const error_code& error) {
            if (error) {
                return;
            }
            Serve(connection);
            Accept();
        });
    }

    void Serve(Connection& connection) {
        asio::async_read_until(
            connection.socket, connection.input, "\r\n\r\n",
            [this, &connection](const error_code& error, std::size_t length) {
                if (error) {
                    return;
                }
                const std::string request(asio::buffers_begin(connection.input.data()),
                                          asio::buffers_begin(connection.input.data()) + length);
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request);
                }
                const ScriptedReply reply = handler_(request);
                connection.output = reply.bytes;
                asio::async_write(connection.socket, asio::buffer(connection.output),
                                  [&connection, reply](const error_code&, std::size_t) {
                                      if (reply.close && !reply.stall) {
                                          error_code ignored;
                                          connection.socket.shutdown(tcp::socket::shutdown_both,
                                                                     ignored);
                                          connection.socket.close(ignored);
                                      }
                                  });
            });
    }

    Handler handler_;
    asio::io_context context_;
    tcp::acceptor acceptor_;
    // Connections stay until the server ends, so a stalled one is never closed early.
    std::list<Connection> connections_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

TestServer::TestServer(Handler handler) : impl_(std::make_unique<Impl>(std::move(handler))) {}

TestServer::~TestServer() = default;

std::uint16_t TestServer::Port() const {
    return impl_->Port();
}

std::string TestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + std::string(path);
}

std::vector<std::string> TestServer::Requests() const {
    return impl_->Requests();
}

std::uint16_t FreePort() {
    asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

std::string RequestLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

std::string FieldValue(const std::string& request, std::string_view name) {
    const std::string prefix = "\r\n" + std::string(name) + ": ";
    const auto start = request.find(prefix);
    if (start == std::string::npos) {
        return {};
    }
    const auto valueStart = start + prefix.size();
    return request.substr(valueStart, request.find("\r\n", valueStart) - valueStart);
}

}  // namespace velotrap::testing
