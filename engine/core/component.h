#pragma once
// A component is a piece of a game object: its transform, a collider, a widget, a behaviour.
// The game object owns its components; code holds Ref<T> handles to them.

#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    GameObject& game_object() const { return *m_game_object; }
    Transform& transform() const;
    const std::string& name() const;
    World& world() const;

    // Called when the component is attached while a scene builder authors the object (the
    // editor's set-up), never at run time unless game code calls it explicitly.
    virtual void editor_setup() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* m_game_object = nullptr;
};

}  // namespace engine
