#pragma once
// The service room holds what a launch gives its world besides objects and frames: the settings
// store, resources, the web client, the application, screen, input and the Android bridge. The
// core neither includes nor links those services; the launch assembly (engine/launch) puts them in
// by type, and the world's accessors (world.settings(), world.input(), ...) take them out.
// A service may be made at once or on first use, and may ask for one call at two fixed points of
// the frame (before the routines resume, at the very end). Services go with the world, after
// every object, in the reverse order of their arrival.
// Limit: one service per type; a lookup of an absent one is a programming error and aborts with a
// message saying what the world lacks.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class ServiceRoom {
public:
    ServiceRoom() = default;
    ~ServiceRoom() { clear(); }
    ServiceRoom(const ServiceRoom&) = delete;
    ServiceRoom& operator=(const ServiceRoom&) = delete;

    // Puts a service in; one of the same type that is there already is replaced.
    template <typename T>
    T& add(std::unique_ptr<T> service) {
        T& ref = *service;
        slot(key<T>()).object = std::shared_ptr<void>(std::move(service));
        return ref;
    }
    // A service made by `make` the first time it is asked for.
    template <typename T>
    void add_on_first_use(std::function<std::unique_ptr<T>()> make) {
        Slot& s = slot(key<T>());
        s.object.reset();
        s.make = [make = std::move(make)]() -> std::shared_ptr<void> { return std::shared_ptr<void>(make()); };
    }

    // The service, made now if it is made on first use; nullptr when the world has none.
    // T may be incomplete here: only the caller that uses it needs its definition.
    template <typename T>
    T* find() {
        Slot* s = existing_slot(key<T>());
        if (!s) return nullptr;
        if (!s->object && s->make) s->object = s->make();
        return static_cast<T*>(s->object.get());
    }
    // The service if it has been made, without making it.
    template <typename T>
    T* find_made() const {
        const Slot* s = existing_slot(key<T>());
        return s ? static_cast<T*>(s->object.get()) : nullptr;
    }
    // The service; `what` names it in the message when the world has none.
    template <typename T>
    T& get(const char* what) {
        if (T* t = find<T>()) return *t;
        std::fprintf(stderr,
                     "fatal: this world has no %s; a launch gets its services from engine::install_launch_services\n",
                     what);
        std::abort();
    }

    // Calls at fixed points of the frame, in the order they were added.
    void call_before_routines(std::function<void()> call) { m_before_routines.push_back(std::move(call)); }
    void call_at_end_of_frame(std::function<void()> call) { m_end_of_frame.push_back(std::move(call)); }
    void run_before_routines() const {
        for (const auto& call : m_before_routines) call();
    }
    void run_at_end_of_frame() const {
        for (const auto& call : m_end_of_frame) call();
    }

    // Drops every service, the last one put in first.
    void clear() {
        m_before_routines.clear();
        m_end_of_frame.clear();
        while (!m_slots.empty()) m_slots.pop_back();
    }

private:
    using Key = const void*;
    template <typename T>
    struct KeyOf {
        static inline const char id = 0;
    };
    template <typename T>
    static Key key() {
        return &KeyOf<T>::id;
    }
    struct Slot {
        Key key = nullptr;
        std::shared_ptr<void> object;
        std::function<std::shared_ptr<void>()> make;
    };
    Slot& slot(Key k) {
        if (Slot* s = existing_slot(k)) return *s;
        m_slots.push_back(Slot{k, nullptr, {}});
        return m_slots.back();
    }
    Slot* existing_slot(Key k) {
        for (Slot& s : m_slots)
            if (s.key == k) return &s;
        return nullptr;
    }
    const Slot* existing_slot(Key k) const {
        for (const Slot& s : m_slots)
            if (s.key == k) return &s;
        return nullptr;
    }

    std::vector<Slot> m_slots;
    std::vector<std::function<void()>> m_before_routines;
    std::vector<std::function<void()>> m_end_of_frame;
};

}  // namespace engine
