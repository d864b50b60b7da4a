#pragma once
// The invocation queue holds timed invocations: a method of a behaviour's table called by name
// after a delay of scaled game time, once or repeatedly. The world runs the due ones at its
// invocation point, earliest first (in the order they were asked for where due times are equal);
// a repeating one keeps its overshoot. An invocation asked for while the queue runs waits for the
// next frame's run, even with no delay. Invocations keep running while their behaviour's object is
// inactive and end when the behaviour goes or cancels them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

class InvocationQueue {
public:
    // `due` in scaled game time; `rate` <= 0 for a single call.
    void invoke(Behaviour& owner, std::string method, double due, double rate);
    // Cancels the owner's invocations of `method`; an empty name matches none.
    void cancel(const Behaviour& owner, std::string_view method);
    void cancel_all(const Behaviour& owner);
    bool is_invoking(const Behaviour& owner, std::string_view method) const;
    bool is_invoking_any(const Behaviour& owner) const;

    // Calls `call` for every invocation due at game time `now`, then drops the spent ones.
    void run_due(double now, const std::function<void(Behaviour&, const std::string&)>& call);

private:
    struct Entry {
        Behaviour* owner;
        std::shared_ptr<bool> owner_alive;
        std::string method;
        double due;
        double rate;
        std::uint64_t sequence;
        bool cancelled = false;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_next_sequence = 1;
};

}  // namespace engine
