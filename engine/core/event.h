#pragma once
// Events are multicast callback lists in two parts. Event<Args...> is the raising side: its owner
// keeps it (privately, or public where anyone may raise, as a static event of the game) and calls
// raise(). EventSink<Args...> is the subscription side, handed out by Event::sink() or by the
// owner's accessor: connect() adds a handler and returns a Connection, which ends the subscription
// when it is dropped or disconnected (RAII). A behaviour that connects through its own connect()
// keeps the connection itself, so it ends when the behaviour is destroyed: no handler of a
// destroyed behaviour is ever called.
//
//     class Radio : public engine::Behaviour {
//         void awake() override { connect(Zelk_BgmManager::BGM_ON.sink(), &Radio::play); }  // ends with it
//         void play();
//     };
//     engine::Connection c = world.scene_loaded().connect([](Scene& s, LoadSceneMode) { ... });
//     c.disconnect();                                        // or let `c` go out of scope
//
// raise() reads the handler list once and calls in subscription order; connecting or
// disconnecting during a raise affects the next raise only. Handlers also have an identity (an
// object and member, or a tag the caller picks), so the same handler connected twice is called
// twice and disconnect(identity) ends one copy, the first, as game code that subscribes and
// unsubscribes by handler expects. A handler on a runtime Object that has been freed while still
// connected is skipped with a log line, never called, and dropped from the list; disconnecting by
// identity never ends it in place of a live object that took its address since.
//
// What a handler throws leaves raise() to its caller, whose own call is guarded (callback_guard.h)
// when it is game code the frame loop runs. The runtime's own events (the world's physics step,
// late step, scene loads and unloads, an asynchronous load's completion) are raised with
// raise_guarded(): there each handler is a callback of its own, what it throws is logged and the
// other handlers are called all the same. The line names a behaviour's member as its callbacks
// are named ("Radio.scene_loaded on 'Zelk_BGM' threw: ...") and a plain function by its event
// ("a handler of scene_loaded threw: ...").
// Limit: an Event is neither copyable nor movable; its connections outlive it safely (they end).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/callback_guard.h"
#include "engine/core/object.h"

namespace engine {

void log_dead_handler_skipped(const char* event_name);

namespace detail {
// What a Connection needs of its event, whatever the event's arguments.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void remove(std::uint64_t id) = 0;
    virtual bool has(std::uint64_t id) const = 0;
};
}  // namespace detail

// One subscription. Move-only; dropping it, or disconnect(), ends the subscription. A connection
// whose event has gone, or whose handler was removed by identity or by clear(), is simply over.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> event, std::uint64_t id) : m_event(std::move(event)), m_id(id) {}
    Connection(Connection&& other) noexcept : m_event(std::move(other.m_event)), m_id(std::exchange(other.m_id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_event = std::move(other.m_event);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto event = m_event.lock()) event->remove(m_id);
        m_event.reset();
        m_id = 0;
    }
    bool connected() const {
        auto event = m_event.lock();
        return event && event->has(m_id);
    }
    // Lets go without ending the subscription: it then lasts as long as the event, or until it
    // is removed by identity.
    void release() {
        m_event.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<detail::EventCore> m_event;
    std::uint64_t m_id = 0;
};

template <typename... Args>
class Event;

template <typename... Args>
class EventSink {
public:
    using Handler = std::function<void(Args...)>;

    // A member function of an object. A runtime Object is watched: should it be freed while the
    // connection lasts, its handler is skipped.
    template <typename T, typename R, typename... Params>
    Connection connect(T* object, R (T::*method)(Params...)) {
        return add_member(object, method);
    }
    template <typename T, typename R, typename... Params>
    Connection connect(T* object, R (T::*method)(Params...) const) {
        return add_member(object, method);
    }
    // A plain function; `tag` (any address the caller owns) gives it an identity to disconnect by.
    Connection connect(Handler handler, const void* tag = nullptr) {
        Entry e;
        e.object = tag;
        e.call = std::move(handler);
        return add(std::move(e));
    }

    // Ends the first subscription of this object and member, or of this tag.
    template <typename T, typename R, typename... Params>
    void disconnect(T* object, R (T::*method)(Params...)) {
        remove_first(object, key_of(method));
    }
    template <typename T, typename R, typename... Params>
    void disconnect(T* object, R (T::*method)(Params...) const) {
        remove_first(object, key_of(method));
    }
    void disconnect(const void* tag) { remove_first(tag, Key{}); }

    std::size_t size() const { return m_state->entries.size(); }
    // How many subscriptions this tag (a plain handler's identity) has.
    std::size_t count(const void* tag) const {
        std::size_t n = 0;
        for (const Entry& e : m_state->entries) n += e.object == tag && e.key == Key{};
        return n;
    }
    bool empty() const { return m_state->entries.empty(); }

private:
    friend class Event<Args...>;
    using Key = std::array<unsigned char, 16>;
    struct Entry {
        std::uint64_t id = 0;
        const void* object = nullptr;
        Key key{};
        std::shared_ptr<bool> alive;
        const Component* owner = nullptr;  // a component whose member the handler is, for error lines
        Handler call;
    };
    struct State final : detail::EventCore {
        const char* name = "event";
        std::vector<Entry> entries;
        std::uint64_t next_id = 1;
        void remove(std::uint64_t id) override {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
        bool has(std::uint64_t id) const override {
            for (const Entry& e : entries)
                if (e.id == id) return true;
            return false;
        }
    };

    explicit EventSink(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    template <typename Method>
    static Key key_of(Method method) {
        static_assert(sizeof(Method) <= sizeof(Key), "member function pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }
    template <typename T, typename Method>
    Connection add_member(T* object, Method method) {
        Entry e;
        e.object = object;
        e.key = key_of(method);
        if constexpr (std::is_base_of_v<Object, T>) e.alive = object->life_token();
        if constexpr (std::is_base_of_v<Component, T>) e.owner = object;
        e.call = [object, method](Args... args) { (object->*method)(args...); };
        return add(std::move(e));
    }
    Connection add(Entry e) {
        e.id = m_state->next_id++;
        const std::uint64_t id = e.id;
        m_state->entries.push_back(std::move(e));
        return Connection(std::weak_ptr<detail::EventCore>(m_state), id);
    }
    void remove_first(const void* object, const Key& key) {
        auto& entries = m_state->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // A dead subscriber's entry is not the live one that may have taken its address since.
            if (it->alive && !*it->alive) continue;
            if (it->object == object && it->key == key) {
                entries.erase(it);
                return;
            }
        }
    }

    std::shared_ptr<State> m_state;
};

template <typename... Args>
class Event {
public:
    explicit Event(const char* name = "event") : m_state(std::make_shared<State>()) { m_state->name = name; }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The subscription side, to hand to subscribers.
    EventSink<Args...> sink() const { return EventSink<Args...>(m_state); }

    void raise(Args... args) const {
        each([&](const Entry& e) { e.call(args...); });
    }
    // The same with every handler guarded: what one throws is logged naming `callback` (the
    // event as its subscribers know it, "scene_loaded") and the next one is called.
    void raise_guarded(const char* callback, Args... args) const {
        each([&](const Entry& e) {
            try {
                e.call(args...);
            } catch (...) {
                const bool owner_lives = e.owner && !(e.alive && !*e.alive);
                report_handler_error(owner_lives ? e.owner : nullptr, callback, std::current_exception());
            }
        });
    }

    std::size_t subscriber_count() const { return m_state->entries.size(); }
    bool empty() const { return m_state->entries.empty(); }
    // Ends every subscription at once.
    void clear() { m_state->entries.clear(); }

private:
    using State = typename EventSink<Args...>::State;
    using Entry = typename EventSink<Args...>::Entry;

    template <typename Call>
    void each(const Call& call) const {
        if (m_state->entries.empty()) return;
        // A copy: handlers may connect and disconnect while the list is read.
        const std::vector<Entry> snapshot = m_state->entries;
        bool dead_found = false;
        for (const Entry& e : snapshot) {
            if (e.alive && !*e.alive) {
                log_dead_handler_skipped(m_state->name);
                dead_found = true;
                continue;
            }
            call(e);
        }
        // A dead handler is dropped once skipped, so it is neither logged nor counted again.
        if (dead_found) std::erase_if(m_state->entries, [](const Entry& e) { return e.alive && !*e.alive; });
    }
    std::shared_ptr<State> m_state;
};

}  // namespace engine
