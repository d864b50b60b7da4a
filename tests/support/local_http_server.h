#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for web request tests. Each route writes its raw response
// (status line, headers, body) on its own thread, so a route can also stall, trickle or stream.
// One request per connection. Limit: test use only; it parses nothing but the request line.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class LocalHttpServer {
public:
    // A route gets the connected socket and may write any bytes to it.
    using Route = std::function<void(LocalHttpServer& server, int socket)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void add(const std::string& path, Route route);
    // A fixed response: status line such as "200 OK", extra header lines, body; Content-Length is
    // sent unless `with_length` is false (then the body ends when the connection closes).
    void add_response(const std::string& path, const std::string& status, const std::string& body,
                      const std::string& headers = "", bool with_length = true);

    std::uint16_t port() const { return m_port; }
    std::string url(const std::string& path) const;

    // Connections accepted, requests read from them, and stalled connections that the client
    // closed.
    int accepted() const { return m_accepted.load(); }
    int requests() const { return m_requests.load(); }
    int closed_by_client() const { return m_closed_by_client.load(); }
    bool stopping() const { return m_stop.load(); }

    // Route helpers.
    static bool send_all(int socket, const std::string& bytes);
    // Blocks until the client closes the connection or the server stops; counts the former.
    void stall(int socket);

private:
    void accept_loop();
    void serve(int socket);

    int m_listen = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_closed_by_client{0};
    std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

}  // namespace engine::testing
