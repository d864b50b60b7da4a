/*
 * Forwards a component's transform, name and world to its game object, so none works before it is
 * attached.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace engine {

Transform& Component::transform() const { return m_game_object->transform(); }
const std::string& Component::name() const { return m_game_object->name(); }
World& Component::world() const { return m_game_object->world(); }

}  // namespace engine
