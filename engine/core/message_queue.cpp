/*
 * Timed and untimed messages share one vector, each stamped with a rising sequence number, and a
 * flush splits off those that are due. Both take functions hand back a separate vector, so work
 * queued while the caller runs it lands in the members and waits for the next take.
 */
#include "engine/core/message_queue.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

void MessageQueue::send(ObjectMessage message, double now) {
    m_messages.push_back({std::move(message), now, true, m_next_sequence++});
}

void MessageQueue::send_at(ObjectMessage message, double due) {
    m_messages.push_back({std::move(message), due, false, m_next_sequence++});
}

std::vector<std::function<void()>> MessageQueue::take_input() {
    std::vector<std::function<void()>> events;
    events.swap(m_input);
    return events;
}

std::vector<ObjectMessage> MessageQueue::take_due(double frame_start) {
    if (m_messages.empty()) return {};
    // A due time up to 1e-9 past the frame start still counts as reached, so rounding does not
    // cost a message a frame.
    auto waiting = [frame_start](const Entry& e) { return !e.at_once && e.due > frame_start + kTimeEpsilon; };
    auto split = std::stable_partition(m_messages.begin(), m_messages.end(), waiting);
    std::vector<Entry> due(std::make_move_iterator(split), std::make_move_iterator(m_messages.end()));
    m_messages.erase(split, m_messages.end());
    // Due times 2.0, 1.0, 2.0 with sequences 3, 4, 5 are delivered as 4, 3, 5.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    std::vector<ObjectMessage> out;
    out.reserve(due.size());
    for (Entry& e : due) out.push_back(std::move(e.message));
    return out;
}

}  // namespace engine
