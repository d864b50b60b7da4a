#pragma once
// The way from a launch process to the runner: the frames of its messages (child_messages.h) go
// into a ring of memory that the two processes share, mapped before the fork, with a pipe beside
// it. A frame is in the runner's hands as soon as the launch has put it in the ring, however the
// launch ends afterwards (killed by the system, its own `crash`, a fault): the launch's end closes
// the pipe, and the runner then reads what is left in the ring. So a kill loses nothing that was
// sent before it, as with a write to the pipe per message, while sending costs the launch no
// system call: a settings write and its trace event cost the launch the store's wait alone.
//
// The runner looks into the ring every kLookEvery, and at once when the pipe wakes it: when the
// launch waits for room (the ring is full) and when the launch ends. What the game does reaches
// the runner's output that much later at most, in the same order as ever. A frame that fits in the
// ring goes in whole, when there is room for all of it, so a kill never cuts one; a larger one
// goes in pieces as room is made, and a kill in the middle leaves it cut short, as on a pipe.
//
//     auto channel = MessageChannel::open();     // the runner, before the fork
//     // the launch (child): channel->become_sender(); send_message(channel->fd(), message)…
//     // the runner (parent): channel->become_reader(); channel->read_all(handle);

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runner/session/child_messages.h"

namespace runner {

class MessageChannel {
public:
    static constexpr std::size_t kDefaultCapacity = std::size_t(1) << 20;
    static constexpr std::chrono::milliseconds kLookEvery{10};

    // A channel for one child, made before the fork; nullptr when the memory or the pipe cannot be had.
    static std::unique_ptr<MessageChannel> open(std::size_t capacity = kDefaultCapacity);
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // ---- in the child --------------------------------------------------------------------
    // Keeps the pipe's sending end; from now on send_message to fd() puts frames into the ring.
    void become_sender();
    // The descriptor the child's messages are addressed to (the pipe's sending end).
    int fd() const { return m_fds[1]; }
    // Puts a frame into the ring, waiting for room as long as the runner makes some.
    bool put(std::string_view frame);
    // The channel this process sends through to `fd`, if any.
    static MessageChannel* sending_to(int fd);

    // ---- in the parent -------------------------------------------------------------------
    // Keeps the pipe's reading end.
    void become_reader();
    // Reads the child's messages to the end of the pipe (the child's end), handing each to
    // `handle` in the order sent; stops at a malformed frame, as read_messages does.
    ReadEnd read_all(const std::function<void(ChildMessage&&)>& handle);

private:
    struct Shared;
    MessageChannel(Shared* shared, std::size_t capacity, int read_fd, int write_fd);
    std::size_t room() const;
    bool wait_for_room(std::size_t bytes);
    // Takes whatever the child has put in since the last look; false at a malformed frame.
    bool drain(MessageReader& reader, const std::function<void(ChildMessage&&)>& handle);

    Shared* m_shared;
    std::size_t m_capacity;
    int m_fds[2];
    std::uint64_t m_written = 0;  // the child's count of bytes put in
    std::uint64_t m_read = 0;     // the parent's count of bytes taken
};

}  // namespace runner
