#pragma once
// The message queue holds the work that reaches the game from outside between frames: interface
// events (presses, toggles, slides) and object messages (a method by name on the first active
// object of a name, with a string value), among them the host's answers, which carry the real
// time at which they fall due. The world flushes it at the input and message step of the frame:
// input events first, then the messages that are due.
//
// When a message is due: one sent without a time is delivered at the next message step (the one
// of this frame, if the frame has not reached it yet). One sent for real time `t` is delivered at
// the message step of the first frame that begins at or after `t`, so an answer the host gives
// during a frame reaches the game in the next frame, at any time scale. Due messages go in the
// order of their due times, and in the order they were sent where those are equal. Work queued
// while the queue is being flushed waits for the next frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ObjectMessage {
    std::string object, method, value;
};

class MessageQueue {
public:
    void queue_input(std::function<void()> event) { m_input.push_back(std::move(event)); }
    // `now` is the real time of the call; the message is due at once.
    void send(ObjectMessage message, double now);
    void send_at(ObjectMessage message, double due);

    // The interface events queued since the last flush, taken out of the queue.
    std::vector<std::function<void()>> take_input();
    // The messages due in a frame that began at real time `frame_start`, taken out in delivery
    // order; the rest stay queued.
    std::vector<ObjectMessage> take_due(double frame_start);

    std::size_t pending_messages() const { return m_messages.size(); }
    bool empty() const { return m_input.empty() && m_messages.empty(); }

private:
    struct Entry {
        ObjectMessage message;
        double due;
        bool at_once;  // sent without a time: due at the next flush, whatever the clock says
        std::uint64_t sequence;
    };
    std::vector<std::function<void()>> m_input;
    std::vector<Entry> m_messages;
    std::uint64_t m_next_sequence = 1;
};

}  // namespace engine
