/*
 * Keeps timed calls in one unsorted list and runs those that are due. Cancelling only marks an
 * entry; run_due erases the marked ones after its calls, and the queries skip them until then.
 * Entries are tracked by sequence number, since a call may move them.
 */
#include "engine/core/invocation_queue.h"

#include <algorithm>
#include <utility>

#include "engine/core/behaviour.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 give 0.9999999999999999, which must
// still reach a due time of 1.0.
constexpr double kTimeEpsilon = 1e-9;
}

void InvocationQueue::invoke(Behaviour& owner, std::string method, double due, double rate) {
    m_entries.push_back(Entry{&owner, owner.life_token(), std::move(method), due, rate, m_next_sequence++});
}

void InvocationQueue::cancel(const Behaviour& owner, std::string_view method) {
    if (method.empty()) return;
    for (auto& e : m_entries)
        if (e.owner == &owner && e.method == method) e.cancelled = true;
}

void InvocationQueue::cancel_all(const Behaviour& owner) {
    for (auto& e : m_entries)
        if (e.owner == &owner) e.cancelled = true;
}

bool InvocationQueue::is_invoking(const Behaviour& owner, std::string_view method) const {
    for (const auto& e : m_entries)
        if (!e.cancelled && e.owner == &owner && e.method == method) return true;
    return false;
}

bool InvocationQueue::is_invoking_any(const Behaviour& owner) const {
    for (const auto& e : m_entries)
        if (!e.cancelled && e.owner == &owner) return true;
    return false;
}

void InvocationQueue::run_due(double now, const std::function<void(Behaviour&, const std::string&)>& call) {
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& e : m_entries)
        if (!e.cancelled && e.due <= now + kTimeEpsilon) due.emplace_back(e.due, e.sequence);
    std::sort(due.begin(), due.end());
    for (const auto& [when, sequence] : due) {
        // Found again by sequence: a call may have asked for more, which moves the entries.
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [seq = sequence](const Entry& e) { return e.sequence == seq; });
        if (it == m_entries.end() || it->cancelled) continue;
        if (!*it->owner_alive) {
            it->cancelled = true;
            continue;
        }
        Behaviour& owner = *it->owner;
        // A copy, as the call may grow m_entries and leave the iterator dangling.
        const std::string method = it->method;
        // Settled before the call, so the callee can cancel its own repeat, and a single
        // invocation no longer counts as pending. With due 1.0, rate 0.5 and now 1.2, the next due
        // is 1.5, not 1.7.
        if (it->rate > 0)
            it->due += it->rate;  // a repeating invocation keeps its overshoot
        else
            it->cancelled = true;
        call(owner, method);
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
