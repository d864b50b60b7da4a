/*
 * Answers HTTP requests on a loopback port, with one acceptor thread and one worker thread per
 * connection. A connection passes from accept_loop to serve, which reads up to the blank line
 * after the headers, finds the route for the path and lets it write to the socket. m_mutex guards
 * the route table and the worker list. The waiting loops poll for at most 20 ms at a time, so they
 * see m_stop soon after the destructor sets it.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::testing {

LocalHttpServer::LocalHttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) {
        throw std::runtime_error("test server: socket failed");
    }
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, so servers running side by side do not collide;
    // getsockname below reads back the number picked.
    address.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 16) != 0) {
        ::close(m_listen);
        throw std::runtime_error("test server: bind/listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because the thread polls m_listen at once.
    m_acceptor = std::thread([this] { accept_loop(); });
}

LocalHttpServer::~LocalHttpServer() {
    m_stop = true;
    // Once the acceptor has ended, no worker can be added behind the swap below.
    m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        // The joins run without m_mutex: a worker may still need it to look up its route, and
        // would otherwise never finish.
        workers.swap(m_workers);
    }
    for (auto& worker : workers) {
        worker.join();
    }
    ::close(m_listen);
}

void LocalHttpServer::add(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

void LocalHttpServer::add_response(const std::string& path, const std::string& status, const std::string& body,
                                   const std::string& headers, bool with_length) {
    std::string response = "HTTP/1.1 " + status + "\r\n" + headers;
    if (with_length) {
        response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    response += "Connection: close\r\n\r\n" + body;
    add(path, [response](LocalHttpServer&, int socket) { send_all(socket, response); });
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool LocalHttpServer::send_all(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    // One send may take only part of the bytes: if it takes 600 of 1000, the next starts at offset
    // 600 with 400 left.
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a client that hangs up must not kill the test with SIGPIPE.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void LocalHttpServer::stall(int socket) {
    while (!m_stop) {
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 20) > 0) {
            char buffer[256];
            // Zero means the client closed and a negative result is an error such as a reset; both
            // count as closed. Bytes that do arrive are dropped.
            if (::recv(socket, buffer, sizeof buffer, 0) <= 0) {
                ++m_closed_by_client;
                return;
            }
        }
    }
}

void LocalHttpServer::accept_loop() {
    while (!m_stop) {
        pollfd watch{m_listen, POLLIN, 0};
        if (::poll(&watch, 1, 20) <= 0) {
            continue;
        }
        const int socket = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        ++m_accepted;
        std::lock_guard lock(m_mutex);
        m_workers.emplace_back([this, socket] { serve(socket); });
    }
}

void LocalHttpServer::serve(int socket) {
    std::string request;
    while (!m_stop && request.find("\r\n\r\n") == std::string::npos) {
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 20) <= 0) {
            continue;
        }
        char buffer[1024];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(socket);
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    ++m_requests;
    // "GET /path HTTP/1.1"
    const auto first = request.find(' ');
    const auto second = request.find(' ', first + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a".
    const std::string path =
        first == std::string::npos || second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
    // A copy, so the route runs without the lock: it may stall for long while the test adds or
    // replaces routes.
    Route route;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_routes.find(path); found != m_routes.end()) {
            route = found->second;
        }
    }
    if (route) {
        route(*this, socket);
    } else {
        send_all(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}

}  // namespace engine::testing
