#pragma once
// Routines are the runtime's resumable procedures: C++20 coroutines returning `Routine`, started on
// a behaviour and resumed by the frame loop once their wait is over. A started routine runs at
// once up to its first wait.
//
// Awaitables, and where in the frame each one resumes:
//   next_frame()              the routine point of the next frame (after the per-frame calls);
//   wait_seconds(s)           the routine point once s seconds of scaled game time have passed
//                             (frozen at time scale 0);
//   wait_real_seconds(s)      the same in real time, which goes on while the game is frozen;
//   wait_until(predicate)     the first routine point, from the next frame on, where it holds;
//   wait_for(operation)       a scene load or web request: the routine point once it is done;
//   co_await routine          runs another routine as a child and continues after its end;
//   wait_for_end_of_frame()   the end of this frame, after the late per-frame calls and before
//                             the synchronous loads and destruction (the next frame's end when
//                             asked for during that very point);
//   wait_for_fixed_step()     right after the next physics step (world step and its callbacks);
//                             none comes while the time scale is 0.
// Apart from the end of frame, every wait lasts at least until the next frame, so a routine cannot
// spin inside one frame.
//
// A routine belongs to its behaviour: deactivating or destroying the behaviour's object stops it,
// which destroys the coroutine frame and everything it holds (an awaited web request included).
// A stop asked for while the routine itself is running takes effect at its next wait. An
// exception that leaves a routine ends it and the routines awaiting it, and is logged naming the
// behaviour.
//
// A routine may also be a member of another runtime object than the behaviour it runs on (a
// routine of a behaviour on object B, awaited by a routine of A or started on A). It ends with
// that object: when B is destroyed, the frame of B's routine (and of whatever it awaits) goes
// with B, after B's destroy calls and before B is freed, and is never resumed. The routine that
// awaited it goes on at the routine point of the next frame, as after the awaited routine's end,
// and may test its handle to B to tell the two apart; a routine of B started on A is simply over.
// Only B's destruction ends it: while B is inactive it runs on, as part of the routine that
// awaits it. A routine counts as a member of the object its first parameter is (`this` for a
// member function), so a free function whose first parameter is a behaviour ends with that
// behaviour too; a lambda's first parameter is the lambda itself, so a lambda routine is no
// object's member.
// Limit: a Routine object owns its frame and is move-only; a routine must not be awaited twice.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class AsyncOperation;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Predicate, Child, EndOfFrame, FixedStep };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::uint64_t since_frame = 0;
    double until = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        // The routine this one awaits, owned by it until the awaited one ends (or ends with its
        // object); null while it waits on its own.
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> continuation;
        bool finished = false;
        std::exception_ptr error;       // what left the routine's body, if anything did
        const Object* owner = nullptr;  // the runtime object the routine is a member of, if any

        promise_type() = default;
        // The coroutine's parameters, `this` first for a member function.
        template <typename First, typename... Rest>
        explicit promise_type(First& first, Rest&...) {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>) owner = &first;
        }
        ~promise_type() {
            if (child) child.destroy();
        }
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().finished = true;
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(m_handle); }
    bool done() const { return !m_handle || m_handle.promise().finished; }
    Handle handle() const { return m_handle; }
    Handle release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it as a child: it starts at once and the parent continues after
    // the child's end.
    struct ChildAwaiter;
    friend ChildAwaiter operator co_await(Routine&& r);

private:
    void destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

struct Routine::ChildAwaiter {
    Routine child;
    Handle parent;
    bool await_ready() const noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        parent = awaiting;
        Handle c = child.release();  // the parent's promise owns it while it is awaited
        parent.promise().child = c;
        parent.promise().wait.kind = WaitKind::Child;
        c.promise().continuation = parent;
        return c;
    }
    // The child's frame goes here, after its end. A child that ended on an exception passes it
    // on, so its parent ends too; one that ended with its object (the scheduler took it out)
    // has nothing to pass on.
    void await_resume() {
        if (!parent) {
            if (child.handle() && child.handle().promise().error)
                std::rethrow_exception(child.handle().promise().error);
            return;
        }
        Handle c = std::exchange(parent.promise().child, {});
        if (!c) return;
        std::exception_ptr error = c.promise().error;
        c.destroy();
        if (error) std::rethrow_exception(error);
    }
    // A parent destroyed while it awaits takes the child's frame with it here, before its own
    // older locals, which the child may refer to.
    ~ChildAwaiter() {
        if (parent)
            if (Handle c = std::exchange(parent.promise().child, {})) c.destroy();
    }
};
inline Routine::ChildAwaiter operator co_await(Routine&& r) { return Routine::ChildAwaiter{std::move(r), {}}; }

// The frame and clock values the awaitables read; defined by the frame loop.
std::uint64_t routine_clock_frame();
double routine_clock_game_time();
double routine_clock_real_time();

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        state.since_frame = routine_clock_frame();
        h.promise().wait = std::move(state);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter next_frame() { return {WaitState{WaitKind::NextFrame, 0, 0, {}}}; }
inline detail::WaitAwaiter wait_seconds(double seconds) {
    return {WaitState{WaitKind::ScaledSeconds, 0, routine_clock_game_time() + seconds, {}}};
}
inline detail::WaitAwaiter wait_real_seconds(double seconds) {
    return {WaitState{WaitKind::RealSeconds, 0, routine_clock_real_time() + seconds, {}}};
}
inline detail::WaitAwaiter wait_until(std::function<bool()> predicate) {
    return {WaitState{WaitKind::Predicate, 0, 0, std::move(predicate)}};
}
inline detail::WaitAwaiter wait_for_end_of_frame() { return {WaitState{WaitKind::EndOfFrame, 0, 0, {}}}; }
inline detail::WaitAwaiter wait_for_fixed_step() { return {WaitState{WaitKind::FixedStep, 0, 0, {}}}; }
detail::WaitAwaiter wait_for(std::shared_ptr<AsyncOperation> operation);

// Identifies a started routine so it can be stopped; 0 is "no routine".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
