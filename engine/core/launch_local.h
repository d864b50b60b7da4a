#pragma once
// LaunchLocal<T> is a static of the game that lives for one launch: it holds a T that starts as
// the initial value in every launch and is reset to it when the launch's world goes, so nothing it
// holds (a callback that captured the launch's objects, a cache of the launch's assets) outlives
// that launch or reaches the next one. A launch is a process, but tests run several worlds one
// after another in one process; a value made in one of them is never seen by the next.
//
//     static engine::LaunchLocal<std::function<void()>> rewardAction;
//     rewardAction = [] { ... };          // set for this launch
//     if (*rewardAction) (*rewardAction)();
//     rewardAction.reset();               // back to the initial value at once
//
// Reading or writing it with no world running works on a value of no launch, which the next world
// does not see either. Limit: the reset happens at the end of the world's teardown, after every
// destroy call, so destroy calls still see the launch's value; T must be copyable, or default-
// constructible when no initial value is given.

#include <cstdint>
#include <utility>

namespace engine {

class LaunchLocalBase;

namespace detail {
// Resets every launch-local value; the world calls it as the last step of its teardown.
void reset_launch_locals();
// The running world's launch id, or 0 with none running.
std::uint64_t running_launch_id();
}  // namespace detail

// The bookkeeping every LaunchLocal shares: a list of all of them, so a world's end reaches each.
class LaunchLocalBase {
public:
    LaunchLocalBase(const LaunchLocalBase&) = delete;
    LaunchLocalBase& operator=(const LaunchLocalBase&) = delete;

protected:
    LaunchLocalBase();
    ~LaunchLocalBase();
    virtual void reset_for_new_launch() = 0;
    // Resets the value when it was last touched in another launch than the running one. Out of
    // line: inlined, GCC 12 devirtualises the reset on a guess at the value's type and then warns
    // about array bounds of a value of another type (a false positive under -Werror).
    void refresh();

private:
    friend void detail::reset_launch_locals();
    LaunchLocalBase* m_next = nullptr;
    LaunchLocalBase* m_previous = nullptr;
    std::uint64_t m_launch = 0;
};

template <typename T>
class LaunchLocal final : public LaunchLocalBase {
public:
    LaunchLocal() : m_initial(), m_value() {}
    explicit LaunchLocal(T initial) : m_initial(initial), m_value(std::move(initial)) {}

    T& get() {
        refresh();
        return m_value;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }
    LaunchLocal& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    // Back to the initial value now.
    void reset() {
        refresh();
        reset_for_new_launch();
    }

private:
    void reset_for_new_launch() override { m_value = m_initial; }
    T m_initial;
    T m_value;
};

}  // namespace engine
