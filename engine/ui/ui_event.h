#pragma once
// UiEvent<Args...> is the listener list of a widget (a button's click, a toggle's or slider's value
// change), in the form game code expects from an engine's interface events: add_listener with a
// plain function or with an object and member, remove_listener by that object and member,
// remove_all_listeners, invoke. Listeners run in the order they were added; adding or removing one
// during an invoke affects the next invoke only. It is engine::Event underneath, so a listener whose
// runtime object has been destroyed is skipped with a log line. Limit: a plain-function listener has
// no identity and can only go through remove_all_listeners (or a token the caller chooses).

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/event.h"

namespace engine {

template <typename... Args>
class UiEvent {
public:
    explicit UiEvent(const char* name = "ui_event") : m_event(name) {}

    void add_listener(std::function<void(Args...)> listener) { m_event.subscribe(nullptr, std::move(listener)); }
    // A plain function that can be removed again through the token (any address the caller owns).
    void add_listener(const void* token, std::function<void(Args...)> listener) {
        m_event.subscribe(token, std::move(listener));
    }
    void remove_listener(const void* token) { m_event.unsubscribe(token); }

    template <typename T, typename R, typename... Params>
    void add_listener(T* object, R (T::*method)(Params...)) {
        m_event.subscribe(object, method);
    }
    template <typename T, typename R, typename... Params>
    void remove_listener(T* object, R (T::*method)(Params...)) {
        m_event.unsubscribe(object, method);
    }
    template <typename T, typename R, typename... Params>
    void add_listener(T* object, R (T::*method)(Params...) const) {
        m_event.subscribe(object, method);
    }
    template <typename T, typename R, typename... Params>
    void remove_listener(T* object, R (T::*method)(Params...) const) {
        m_event.unsubscribe(object, method);
    }

    void remove_all_listeners() { m_event.clear(); }
    void invoke(Args... args) const { m_event.raise(args...); }
    std::size_t listener_count() const { return m_event.subscriber_count(); }

private:
    Event<Args...> m_event;
};

// The click event of a button.
using ButtonClickedEvent = UiEvent<>;

}  // namespace engine
