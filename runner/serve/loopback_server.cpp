#include "runner/serve/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "runner/session/child_process.h"

namespace runner {

namespace {

// A send may take only part of the bytes, so the loop goes on from `sent`: 3000 bytes taken as
// 2000 and then 1000 need two rounds. False means the connection failed with the tail unsent.
bool send_all(int socket, std::string_view bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a client that hangs up must not end the runner with SIGPIPE.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        // A script may ask for a status that is not listed; 418 then goes out as "418 Status".
        default: return "Status";
    }
}

std::string head(int status, std::size_t length) {
    // `length` is what the header announces, not what is sent: a truncated answer passes the whole
    // file's size here and then sends less.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

// The file a request path names inside the folder, or nothing: no ".." segment, a regular file.
bool read_served_file(const std::filesystem::path& folder, const std::string& path, std::string& body) {
    // The path is rebuilt segment by segment, dropping empty ones and ".": "/img//a.png" gives
    // "img/a.png". A ".." segment refuses the whole request, even where it would stay inside the
    // folder.
    std::filesystem::path relative;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment == "..") return false;
        if (!segment.empty() && segment != ".") relative /= segment;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // "/" and "/./" leave nothing to look up, and the folder itself is not served.
    if (relative.empty()) return false;
    const std::filesystem::path file = folder / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::string request_path(std::string_view target) {
    // "/a.png?x=1" gives "/a.png". With neither mark, find_first_of returns npos and substr keeps
    // the whole target.
    const std::size_t end = target.find_first_of("?#");
    return std::string(target.substr(0, end));
}

// ---- the shared table -------------------------------------------------------------------------

std::shared_ptr<LoopbackTable> LoopbackTable::create_shared() {
    void* memory = ::mmap(nullptr, sizeof(LoopbackTable), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::runtime_error(std::string("cannot map the loopback server's table: ") + std::strerror(errno));
    // An atomic that is not lock-free may rely on a lock in the process's own memory, which the
    // other processes would not share.
    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "the table's atomics must work across processes");
    auto* table = new (memory) LoopbackTable();
    // The pointer's control block is in ordinary memory, so after a fork each process counts its
    // own owners, and munmap removes the mapping only from the process that calls it.
    return std::shared_ptr<LoopbackTable>(table, [](LoopbackTable* t) {
        t->~LoopbackTable();
        ::munmap(t, sizeof(LoopbackTable));
    });
}

LoopbackTable::Slot* LoopbackTable::find(std::string_view path, bool add) {
    // The slot must also hold the closing NUL, so 511 bytes is the longest path that fits.
    if (path.size() >= kPathMax) return nullptr;
    // The lock covers the search and the insertion together; otherwise two processes could add the
    // same path twice or fill the same slot.
    while (m_lock.exchange(true, std::memory_order_acquire)) {}
    Slot* found = nullptr;
    for (Slot& s : m_slots) {
        // Slots are filled from the front and never given back, so the first unused one ends the
        // search. With `add` it becomes the new path's slot; a full table falls through to
        // nullptr.
        if (!s.used.load()) {
            if (add) {
                std::memcpy(s.path, path.data(), path.size());
                s.path[path.size()] = '\0';
                s.used.store(1);
                found = &s;
            }
            break;
        }
        if (std::string_view(s.path) == path) {
            found = &s;
            break;
        }
    }
    m_lock.store(false, std::memory_order_release);
    return found;
}

void LoopbackTable::set_fault(std::string_view path, PathFault fault) {
    if (Slot* s = find(path, true)) {
        // The value goes in before the kind, and fault() reads the kind first, so a reader that
        // sees the new kind does not pair it with the value from before.
        s->value.store(fault.value);
        s->kind.store(int(fault.kind));
    }
}

PathFault LoopbackTable::fault(std::string_view path) {
    Slot* s = find(path, false);
    if (!s) return {};
    return {FaultKind(s->kind.load()), s->value.load()};
}

void LoopbackTable::count(std::string_view path) {
    // The total rises before the lookup, so it includes requests whose path gets no slot.
    ++m_total;
    if (Slot* s = find(path, true)) ++s->requests;
}

int LoopbackTable::requests(std::string_view path) {
    Slot* s = find(path, false);
    return s ? s->requests.load() : 0;
}

int LoopbackTable::delay_begin(int ms) {
    for (std::size_t i = 0; i < kDelays; ++i) {
        int free = 0;
        DelaySlot& d = m_delays[i];
        // State -1 claims the slot while it matches none of the states delays_tick or delay_end
        // look for, so neither touches it half filled.
        if (!d.state.compare_exchange_strong(free, -1)) continue;  // taken while it is filled in
        d.ms.store(ms);
        d.due_us.store(0);
        // Counted as held before state 1 is published; otherwise a tick could release the slot and
        // lower m_held first.
        ++m_held;
        d.state.store(1);
        return int(i);
    }
    return -1;
}

bool LoopbackTable::delay_released(int slot) const { return m_delays[std::size_t(slot)].state.load() == 3; }

void LoopbackTable::delay_end(int slot) {
    DelaySlot& d = m_delays[std::size_t(slot)];
    // Not released: the answer's client went away, and the hold ends here.
    for (int state : {1, 2}) {
        // A filled slot only moves from 1 to 2 to 3, so trying 1 and then 2 cannot miss a tick in
        // between. If both fail the slot is at 3, and delays_tick has already lowered m_held.
        int expected = state;
        if (d.state.compare_exchange_strong(expected, 0)) {
            --m_held;
            return;
        }
    }
    d.state.store(0);
}

void LoopbackTable::delays_tick(double now) {
    // Rounded to the nearest microsecond. At now = 1.5 a new slot of 250 ms is due at 1500000 +
    // 250000 = 1750000.
    const long long now_us = static_cast<long long>(now * 1e6 + 0.5);
    for (DelaySlot& d : m_delays) {
        int waiting = 1;
        if (d.state.load() == 1) {
            d.due_us.store(now_us + static_cast<long long>(d.ms.load()) * 1000);
            // The exchange fails if delay_end freed the slot meanwhile, so a freed slot is not
            // brought back to life.
            d.state.compare_exchange_strong(waiting, 2);
        }
        int timed = 2;
        // A slot timed just above is tested in the same tick, so a delay of 0 ms is released at
        // once. Whichever exchange wins, this one or delay_end's, lowers m_held, so it drops once
        // per slot.
        if (d.state.load() == 2 && d.due_us.load() <= now_us && d.state.compare_exchange_strong(timed, 3)) --m_held;
    }
}

// ---- the server -------------------------------------------------------------------------------

ListeningSocket ListeningSocket::open() {
    ListeningSocket out;
    out.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (out.fd < 0) throw std::runtime_error(std::string("loopback server: no socket: ") + std::strerror(errno));
    const int yes = 1;
    ::setsockopt(out.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(out.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(out.fd, 64) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(out.fd);
        throw std::runtime_error(std::string("loopback server: cannot listen on 127.0.0.1: ") + std::strerror(error));
    }
    socklen_t length = sizeof address;
    ::getsockname(out.fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Port 0 in the bind let the system choose; getsockname has now filled in the real one.
    out.port = ntohs(address.sin_port);
    return out;
}

LoopbackServer::LoopbackServer(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table)
    : LoopbackServer(std::move(folder), std::move(table), ListeningSocket::open()) {}

LoopbackServer::LoopbackServer(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table,
                               ListeningSocket socket)
    : m_folder(std::move(folder)), m_table(std::move(table)), m_listen(socket.fd), m_port(socket.port) {
    // Started in the constructor's body, when the members that accept_loop uses are all
    // initialised.
    m_acceptor = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop = true;
    // The acceptor is joined first, so no worker can be added after the list is taken.
    m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& worker : workers) worker.join();
    ::close(m_listen);
}

std::string LoopbackServer::url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

bool LoopbackServer::wait_for_release(int socket, int ms) const {
    const int slot = m_table->delay_begin(ms);
    // With no free slot the answer goes out undelayed, as if already released.
    if (slot < 0) return true;
    // The client may go away meanwhile (its launch ended): the answer is then not sent.
    bool released = false, gone = false;
    while (!m_stop && !gone) {
        if ((released = m_table->delay_released(slot))) break;
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 1) > 0) {
            char buffer[256];
            // Zero is an orderly close and a negative result an error; either ends the wait.
            // Further bytes from the client are read and dropped.
            if (::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) gone = true;
        }
    }
    // Reached on release, on a lost client and on a stop, so the slot is freed in each case.
    m_table->delay_end(slot);
    return released;
}

void LoopbackServer::hold(int socket) const {
    while (!m_stop) {
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 20) > 0) {
            char buffer[256];
            if (::recv(socket, buffer, sizeof buffer, 0) <= 0) return;
        }
    }
}

void LoopbackServer::accept_loop() {
    while (!m_stop) {
        pollfd watch{m_listen, POLLIN, 0};
        if (::poll(&watch, 1, 20) <= 0) continue;
        const int socket = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard lock(m_mutex);
        // The thread object stays in m_workers until the destructor joins it, even when its answer
        // is long sent.
        m_workers.emplace_back([this, socket] { serve(socket); });
    }
}

void LoopbackServer::serve(int socket) {
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reading ends at the blank line after the headers, at 64 KiB, after ten seconds, on a closed
    // connection or on a stop.
    while (!m_stop && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd watch{socket, POLLIN, 0};
        if (::poll(&watch, 1, 20) <= 0) continue;
        char buffer[2048];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, std::size_t(n));
    }
    // "GET /path HTTP/1.1"
    const std::size_t first = request.find(' ');
    const std::size_t second = first == std::string::npos ? std::string::npos : request.find(' ', first + 1);
    // Without two spaces there is no request line to answer, so the connection closes without a
    // status and nothing is counted.
    if (second == std::string::npos) {
        ::close(socket);
        return;
    }
    const std::string method = request.substr(0, first);
    const std::string path = request_path(std::string_view(request).substr(first + 1, second - first - 1));
    // Counted before the fault and the method are looked at, so resets, silent paths, 404s and
    // 405s count too. The fault is read once; a later change does not alter this answer.
    m_table->count(path);
    const PathFault fault = m_table->fault(path);

    std::string body;
    switch (fault.kind) {
        case FaultKind::Reset: {
            // A zero linger makes the close send a reset instead of an orderly end.
            const linger abort{1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(socket);
            return;
        }
        case FaultKind::Silent:
            m_table->hold_begin();
            hold(socket);
            m_table->hold_end();
            ::close(socket);
            return;
        case FaultKind::Status:
            // A fault of 503 sends "503 Service Unavailable" and a newline, 24 bytes.
            body = std::to_string(fault.value) + " " + reason(fault.value) + "\n";
            send_all(socket, head(fault.value, body.size()) + body);
            break;
        case FaultKind::Delay: {
            // Once released, the request falls through to the normal answer, and the file is read
            // only then.
            const bool waited = wait_for_release(socket, fault.value);
            if (!waited) {
                ::close(socket);
                return;
            }
        }
            [[fallthrough]];
        case FaultKind::None:
        case FaultKind::Truncate:
            if (method != "GET") {
                send_all(socket, head(405, 0));
            } else if (!read_served_file(m_folder, path, body)) {
                send_all(socket, head(404, 0));
            } else if (fault.kind == FaultKind::Truncate) {
                // For a 1000-byte file and a value of 100 the header promises 1000 bytes and 100
                // follow. A negative value sends none, one past the end sends the whole file.
                send_all(socket, head(200, body.size()) + body.substr(0, std::size_t(std::max(fault.value, 0))));
            } else {
                send_all(socket, head(200, body.size()) + body);
            }
            break;
    }
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}

// ---- the server's own process -------------------------------------------------------------------

LoopbackServerProcess::LoopbackServerProcess(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table) {
    // Opened before the fork, so the port is known here and early connections queue in the backlog
    // until the child accepts them.
    const ListeningSocket socket = ListeningSocket::open();
    m_port = socket.port;
    const pid_t pid = fork_child(0);  // never outlives the runner, killed or crashed
    if (pid < 0) {
        const int error = errno;
        ::close(socket.fd);
        throw std::runtime_error(std::string("loopback server: cannot start its process: ") + std::strerror(error));
    }
    if (pid == 0) {
        {
            // The server's threads start in the child, after the fork. The endless pause keeps the
            // child from returning into the runner's own code; the loop is there because pause
            // returns after a handled signal.
            LoopbackServer server(std::move(folder), std::move(table), socket);
            while (true) ::pause();
        }
    }
    // The launches forked later must not hold the listening socket.
    ::close(socket.fd);
    m_pid = pid;
}

LoopbackServerProcess::~LoopbackServerProcess() {
    // A kill with pid 0 or -1 would reach a whole group of processes instead of one child.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // Reaps the child so that it does not stay a zombie, trying again when a signal interrupts the
    // wait.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
}

std::string LoopbackServerProcess::url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

}  // namespace runner
