#pragma once
// Object is the base of everything the runtime owns and may destroy: game objects and their
// components. Each has an id that is unique in the process and never reused. Game code never owns
// one; it holds Ref<T> handles, which turn false once the runtime has destroyed the object (at the
// end of the frame in which destroy() was asked for) and compare by that id, so a dead handle never
// equals a handle to a newer object that happens to live at the same address.
// Limit: a Ref is a pointer and an id plus a shared liveness flag, so it is cheap to test but not
// free to copy; keep it out of per-frame hot loops that copy handles by the thousand.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

using ObjectId = std::uint64_t;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId instance_id() const { return m_id; }
    // True from destroy() until the end of the frame, when the object really goes.
    bool is_pending_destroy() const { return m_pending_destroy; }

    // The shared flag that Ref handles read; false once the runtime has destroyed the object.
    const std::shared_ptr<bool>& life_token() const { return m_alive; }

private:
    friend class World;
    ObjectId m_id;
    bool m_pending_destroy = false;
    std::shared_ptr<bool> m_alive;
};

// A non-owning handle to a runtime object. Converts to false once the object is destroyed, so a
// destroyed instance counts as absent. Dereferencing a dead handle is a programming error and
// aborts with a message rather than touching freed memory.
//
//     engine::Ref<GameObject> panel = world.find("PausePanel");
//     if (panel) panel->set_active(false);     // skipped once the panel is gone
//     panel == other_ref                       // the same object (by id), dead or alive
//     panel == nullptr                         // empty, or its object is gone
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : m_ptr(object), m_id(object ? object->instance_id() : 0), m_alive(object ? object->life_token() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    // A handle to a base class names the same object, and keeps naming it once it is gone: made
    // from a dead handle it is dead too, with the object's id (its pointer is not kept).
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_ptr(other.get()), m_id(other.m_id), m_alive(other.m_alive) {}

    bool alive() const { return m_ptr && m_alive && *m_alive; }
    explicit operator bool() const { return alive(); }

    // The object, or nullptr when the handle is empty or dead.
    T* get() const { return alive() ? m_ptr : nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    // The id of the object the handle was made for (0 for an empty handle), alive or not.
    ObjectId id() const { return m_id; }

    void reset() {
        m_ptr = nullptr;
        m_id = 0;
        m_alive.reset();
    }

    // Identity by id: two handles to the same object compare equal, dead or alive; a dead one
    // never equals a handle to another object, wherever that one lives.
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }
    // With a pointer: the live object it points to; a dead or empty handle equals nullptr only.
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Casting keeps the liveness flag. A dead handle casts to an empty one: what its object was
    // can no longer be asked.
    template <typename U>
    Ref<U> as() const {
        Ref<U> out;
        if (auto* p = dynamic_cast<U*>(get())) out = Ref<U>(p);
        return out;
    }

private:
    template <typename U>
    friend class Ref;
    T* checked() const;
    T* m_ptr = nullptr;
    ObjectId m_id = 0;
    std::shared_ptr<bool> m_alive;
};

[[noreturn]] void fail_dead_handle(const char* type_name);

template <typename T>
T* Ref<T>::checked() const {
    if (!alive()) fail_dead_handle(typeid(T).name());
    return m_ptr;
}

}  // namespace engine
