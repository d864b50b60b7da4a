#pragma once
// UiEvent<Args...> is the listener list of a widget (a button's click, a toggle's or slider's value
// change), in the form game code expects from an engine's interface events: add_listener with a
// plain function or with an object and member, remove_listener by that object and member,
// remove_all_listeners, invoke. Listeners run in the order they were added; adding or removing one
// during an invoke affects the next invoke only. It is engine::Event underneath: a listener that
// is a member of a behaviour belongs to that behaviour and ends when it is destroyed, and any other
// listener on a runtime object that has been freed is skipped with a log line. Limit: a
// plain-function listener has no identity and can only go through remove_all_listeners (or a
// token the caller chooses).

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace engine {

template <typename... Args>
class UiEvent {
public:
    explicit UiEvent(const char* name = "ui_event") : m_event(name) {}

    void add_listener(std::function<void(Args...)> listener) { m_event.sink().connect(std::move(listener)).release(); }
    // A plain function that can be removed again through the token (any address the caller owns).
    void add_listener(const void* token, std::function<void(Args...)> listener) {
        m_event.sink().connect(std::move(listener), token).release();
    }
    void remove_listener(const void* token) { m_event.sink().disconnect(token); }

    template <typename T, typename R, typename... Params>
    void add_listener(T* object, R (T::*method)(Params...)) {
        keep(object, m_event.sink().connect(object, method));
    }
    template <typename T, typename R, typename... Params>
    void remove_listener(T* object, R (T::*method)(Params...)) {
        m_event.sink().disconnect(object, method);
    }
    template <typename T, typename R, typename... Params>
    void add_listener(T* object, R (T::*method)(Params...) const) {
        keep(object, m_event.sink().connect(object, method));
    }
    template <typename T, typename R, typename... Params>
    void remove_listener(T* object, R (T::*method)(Params...) const) {
        m_event.sink().disconnect(object, method);
    }

    void remove_all_listeners() { m_event.clear(); }
    void invoke(Args... args) const { m_event.raise(args...); }
    std::size_t listener_count() const { return m_event.subscriber_count(); }

private:
    template <typename T>
    static void keep(T* object, Connection connection) {
        if constexpr (std::is_base_of_v<Behaviour, T>)
            object->keep_connection(std::move(connection));
        else
            connection.release();
    }
    Event<Args...> m_event;
};

// Whether a change of a widget's value tells its listeners.
enum class Notify { Listeners, Nobody };

// The click event of a button.
using ButtonClickedEvent = UiEvent<>;

}  // namespace engine
