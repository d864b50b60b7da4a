#pragma once
// The loopback HTTP server of a session: it serves one folder on 127.0.0.1 at a port the system
// picks, so the game's downloads (the promotion images) run end to end in a session without a
// network. Each path may carry a scripted fault: an HTTP status, a connection reset, a delay
// before the answer, a body cut short after some bytes, or no answer at all. Every request is
// counted by its path.
//
// A session's server runs in a process of its own (LoopbackServerProcess), forked from the runner
// before the first launch, so the runner itself stays single-threaded and may fork its launches
// safely (a fork copies no other thread, and a lock one held, in the allocator say, would stay
// locked in the child for ever). The faults and the counts live in a table in memory that all of
// these processes share (mapped before any of them is forked), so a launch's script can change a
// fault and read a count while the server answers its requests. Limit: GET only, one request per connection, at most
// `LoopbackTable::kSlots` paths of at most `kPathMax - 1` bytes (faults and counts of further
// paths are dropped; their files are still served); a path with a ".." segment is refused (404).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace runner {

enum class FaultKind : int {
    None = 0,  // the file, or 404 when there is none
    Status,    // this HTTP status with a short body, whatever the folder holds
    Reset,     // the connection is reset before any answer
    Delay,     // the normal answer once `value` milliseconds of the session's clock have passed
    Truncate,  // the headers of the whole file, then only `value` bytes of it, then the end
    Silent,    // never answers; the connection is held until the client gives up
};

struct PathFault {
    FaultKind kind = FaultKind::None;
    int value = 0;  // status code, milliseconds or bytes
};

// The table the server and the launches share. It lives in shared memory: plain atomics and a
// spin lock, nothing that allocates.
class LoopbackTable {
public:
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kPathMax = 512;

    // A table in memory shared with every process forked from now on; it lasts as long as the
    // returned pointer.
    static std::shared_ptr<LoopbackTable> create_shared();

    void set_fault(std::string_view path, PathFault fault);
    PathFault fault(std::string_view path);
    // Counts a request for `path`.
    void count(std::string_view path);
    int requests(std::string_view path);
    int total_requests() const { return m_total.load(); }
    // Connections the server holds on purpose right now (silent paths, delays under way).
    int held() const { return m_held.load(); }
    void hold_begin() { ++m_held; }
    void hold_end() { --m_held; }

    // ---- delays, on the session's clock ------------------------------------------------------
    // A delayed answer waits for the launch, not for the wall clock: the server takes a slot for
    // it (held from then on); the launch, at a fixed point of each frame, gives each new slot its
    // due time on the session's clock (simulated seconds, as `wait` counts them) and releases the
    // slots that are due, which stop being held at once. So the frame a delayed answer arrives in
    // is the same on every machine.
    static constexpr std::size_t kDelays = 64;
    // Server: a slot for an answer held `ms` milliseconds, counted as held; -1 when every slot is
    // taken (the answer then goes at once).
    int delay_begin(int ms);
    // Server: whether the launch released the slot (then free it with delay_end).
    bool delay_released(int slot) const;
    // Server: the slot is done with: released, or its client went away before (then it stops
    // being held here).
    void delay_end(int slot);
    // Launch: gives new slots their due time, `now` + their delay, and releases those due at `now`
    // (seconds of the session's clock).
    void delays_tick(double now);

private:
    struct Slot {
        std::atomic<int> used{0};
        char path[kPathMax] = {};
        std::atomic<int> kind{0};
        std::atomic<int> value{0};
        std::atomic<int> requests{0};
    };
    // The slot of `path`, made when `add`; nullptr when there is none (or no room).
    Slot* find(std::string_view path, bool add);

    struct DelaySlot {
        std::atomic<int> state{0};  // 0 free, 1 waiting for a due time, 2 timed, 3 released
        std::atomic<int> ms{0};
        std::atomic<long long> due_us{0};
    };
    DelaySlot m_delays[kDelays];
    std::atomic<bool> m_lock{false};
    std::atomic<int> m_total{0};
    std::atomic<int> m_held{0};
    Slot m_slots[kSlots];
};

// A socket listening on 127.0.0.1 at a port the system picked.
struct ListeningSocket {
    int fd = -1;
    std::uint16_t port = 0;

    // Throws std::runtime_error when it cannot listen.
    static ListeningSocket open();
};

// The server in this process: one thread accepts, one thread answers each connection.
class LoopbackServer {
public:
    // Listens on 127.0.0.1 at a free port; throws std::runtime_error when it cannot.
    LoopbackServer(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table);
    // Serves on a socket that listens already, which it then owns.
    LoopbackServer(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table, ListeningSocket socket);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // "http://127.0.0.1:PORT", with no "/" at the end.
    std::string url() const;
    const std::filesystem::path& folder() const { return m_folder; }
    LoopbackTable& table() { return *m_table; }

private:
    void accept_loop();
    void serve(int socket);
    void hold(int socket) const;
    // A delayed answer: true once the launch released it, false when the client went away or the
    // server stops.
    bool wait_for_release(int socket, int ms) const;

    std::filesystem::path m_folder;
    std::shared_ptr<LoopbackTable> m_table;
    int m_listen = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

// The server in a process of its own, forked now; it ends with this object (or with the process
// that made it, whichever goes first). Call it while this process has no other thread.
class LoopbackServerProcess {
public:
    LoopbackServerProcess(std::filesystem::path folder, std::shared_ptr<LoopbackTable> table);
    ~LoopbackServerProcess();
    LoopbackServerProcess(const LoopbackServerProcess&) = delete;
    LoopbackServerProcess& operator=(const LoopbackServerProcess&) = delete;

    std::uint16_t port() const { return m_port; }
    std::string url() const;

private:
    int m_pid = -1;
    std::uint16_t m_port = 0;
};

// The path part of a request target: up to "?" or "#".
std::string request_path(std::string_view target);

}  // namespace runner
