/*
 * Looks the canvas up on each call, keeping no pointer to it.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::canvas() const { return game_object().get_component_in_parent<Canvas>(); }

}  // namespace engine
