#include "runner/session/message_channel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace runner {

// The counters at the head of the shared memory; the ring's bytes follow them.
struct MessageChannel::Shared {
    std::atomic<std::uint64_t> written{0};  // bytes the child has put in, moved on by the child
    std::atomic<std::uint64_t> read{0};     // bytes the parent has taken, moved on by the parent
    std::atomic<std::uint32_t> takes{0};    // one more at each take: what a waiting child sleeps on
    std::atomic<std::uint32_t> waiting{0};  // 1 while the child waits for room
};

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "the channel's counters are shared by two processes: they must be lock-free");

constexpr std::size_t kHeadBytes = 4096;  // the counters, alone on their page
MessageChannel* g_sending = nullptr;      // the channel this process (a launch) sends through

char* ring_of(void* shared) { return static_cast<char*>(shared) + kHeadBytes; }

// The futex is shared by two processes, so it is not a private one.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t seen, std::chrono::milliseconds at_most) {
    timespec limit{0, long(std::chrono::nanoseconds(at_most).count())};
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, seen, &limit, nullptr, 0);
}

void futex_wake(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

}  // namespace

std::unique_ptr<MessageChannel> MessageChannel::open(std::size_t capacity) {
    void* memory = ::mmap(nullptr, kHeadBytes + capacity, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ::munmap(memory, kHeadBytes + capacity);
        return nullptr;
    }
    return std::unique_ptr<MessageChannel>(new MessageChannel(new (memory) Shared, capacity, fds[0], fds[1]));
}

MessageChannel::MessageChannel(Shared* shared, std::size_t capacity, int read_fd, int write_fd)
    : m_shared(shared), m_capacity(capacity), m_fds{read_fd, write_fd} {}

MessageChannel::~MessageChannel() {
    if (g_sending == this) g_sending = nullptr;
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
    ::munmap(m_shared, kHeadBytes + m_capacity);
}

// ---- the child ----------------------------------------------------------------------------------

void MessageChannel::become_sender() {
    ::close(m_fds[0]);
    m_fds[0] = -1;
    g_sending = this;
}

MessageChannel* MessageChannel::sending_to(int fd) {
    return g_sending && fd >= 0 && g_sending->fd() == fd ? g_sending : nullptr;
}

std::size_t MessageChannel::room() const {
    return m_capacity - std::size_t(m_written - m_shared->read.load(std::memory_order_acquire));
}

bool MessageChannel::put(std::string_view frame) {
    char* ring = ring_of(m_shared);
    while (!frame.empty()) {
        // A frame that fits in the ring waits for room for all of it, so it is never seen cut.
        const std::size_t whole = std::min(frame.size(), m_capacity);
        if (room() < whole && !wait_for_room(whole)) return false;
        const std::size_t n = std::min(frame.size(), room());
        const std::size_t at = std::size_t(m_written % m_capacity);
        const std::size_t first = std::min(n, m_capacity - at);
        std::memcpy(ring + at, frame.data(), first);
        std::memcpy(ring, frame.data() + first, n - first);
        m_written += n;
        m_shared->written.store(m_written, std::memory_order_release);
        frame.remove_prefix(n);
    }
    return true;
}

bool MessageChannel::wait_for_room(std::size_t bytes) {
    while (room() < bytes) {
        // Dekker's handshake with take: the parent wakes the child if it sees it waiting after
        // making room, and the child sees the room if it was made before it said it waits.
        const std::uint32_t seen = m_shared->takes.load(std::memory_order_seq_cst);
        m_shared->waiting.store(1, std::memory_order_seq_cst);
        if (room() >= bytes) break;
        // The pipe wakes the parent to make room. A parent that is gone (the pipe has no reader)
        // ends the child, as a write to it always did.
        const char wake = 'w';
        const ssize_t n = ::write(m_fds[1], &wake, 1);
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            m_shared->waiting.store(0, std::memory_order_seq_cst);
            return false;
        }
        futex_wait(m_shared->takes, seen, kLookEvery);
    }
    m_shared->waiting.store(0, std::memory_order_seq_cst);
    return true;
}

// ---- the parent ---------------------------------------------------------------------------------

void MessageChannel::become_reader() {
    ::close(m_fds[1]);
    m_fds[1] = -1;
}

bool MessageChannel::drain(MessageReader& reader, const std::function<void(ChildMessage&&)>& handle) {
    const std::uint64_t written = m_shared->written.load(std::memory_order_acquire);
    if (written == m_read) return true;
    const char* ring = ring_of(m_shared);
    const std::size_t n = std::size_t(written - m_read);
    const std::size_t at = std::size_t(m_read % m_capacity);
    const std::size_t first = std::min(n, m_capacity - at);
    reader.feed(std::string_view(ring + at, first));
    if (n > first) reader.feed(std::string_view(ring, n - first));
    // The bytes are the reader's now: the room goes back to the child before they are handled.
    m_read = written;
    m_shared->read.store(m_read, std::memory_order_seq_cst);
    m_shared->takes.fetch_add(1, std::memory_order_seq_cst);
    if (m_shared->waiting.load(std::memory_order_seq_cst)) futex_wake(m_shared->takes);
    while (std::optional<ChildMessage> message = reader.next()) handle(std::move(*message));
    return reader.error().empty();
}

ReadEnd MessageChannel::read_all(const std::function<void(ChildMessage&&)>& handle) {
    MessageReader reader;
    bool ended = false;
    while (!ended) {
        pollfd wake{m_fds[0], POLLIN, 0};
        const int ready = ::poll(&wake, 1, int(kLookEvery.count()));
        if (ready < 0 && errno != EINTR) ended = true;
        if (ready > 0) {
            char bytes[256];
            const ssize_t n = ::read(m_fds[0], bytes, sizeof bytes);
            // The pipe's end is the child's: everything it put in is in the ring by now.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) ended = true;
        }
        if (!drain(reader, handle)) return {reader.error(), false};
    }
    return {"", reader.pending() > 0};
}

}  // namespace runner
