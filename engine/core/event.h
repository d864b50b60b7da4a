#pragma once
// Event<Args...> is a multicast callback list, the runtime's form of a static event of the game.
// Handlers are subscribed and unsubscribed by identity (object plus member function), so the same
// handler subscribed twice is called twice and one unsubscribe removes one copy, as game code
// expects. raise() reads the handler list once and calls in subscription order; subscribing or
// unsubscribing during a raise affects the next raise only. A handler whose runtime object has been
// destroyed is skipped with a log line instead of being called.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

void log_dead_handler_skipped(const char* event_name);

template <typename... Args>
class Event {
public:
    using Key = std::array<unsigned char, 16>;

    explicit Event(const char* name = "event") : m_name(name) {}

    // Subscribes a member function of an object. A runtime Object is watched for destruction.
    template <typename T, typename Method>
        requires std::is_member_function_pointer_v<Method>
    void subscribe(T* object, Method method) {
        Entry e;
        e.object = object;
        e.key = key_of(method);
        if constexpr (std::is_base_of_v<Object, T>) e.alive = object->life_token();
        e.call = [object, method](Args... args) { (object->*method)(args...); };
        m_entries.push_back(std::move(e));
    }
    template <typename T, typename Method>
        requires std::is_member_function_pointer_v<Method>
    void unsubscribe(T* object, Method method) {
        const Key key = key_of(method);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->object == object && it->key == key) {
                m_entries.erase(it);
                return;
            }
        }
    }

    // Free handlers are identified by the token the caller picks (any address it owns).
    void subscribe(const void* token, std::function<void(Args...)> handler) {
        Entry e;
        e.object = token;
        e.key = Key{};
        e.call = std::move(handler);
        m_entries.push_back(std::move(e));
    }
    void unsubscribe(const void* token) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->object == token && it->key == Key{}) {
                m_entries.erase(it);
                return;
            }
        }
    }

    void raise(Args... args) const {
        if (m_entries.empty()) return;
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot) {
            if (e.alive && !*e.alive) {
                log_dead_handler_skipped(m_name);
                continue;
            }
            e.call(args...);
        }
    }

    std::size_t subscriber_count() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        const void* object = nullptr;
        Key key{};
        std::shared_ptr<bool> alive;
        std::function<void(Args...)> call;
    };

    template <typename Method>
    static Key key_of(Method method) {
        static_assert(sizeof(Method) <= sizeof(Key), "member function pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    const char* m_name;
    std::vector<Entry> m_entries;
};

}  // namespace engine
