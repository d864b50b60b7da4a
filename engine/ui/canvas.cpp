/*
 * Walks the ancestors from the parent up, so a canvas never counts itself.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"

namespace engine {

bool Canvas::is_root_canvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return false;
    return true;
}

}  // namespace engine
