#pragma once
// Small helpers for scene builders that put together the common widget shapes: a centred text,
// and a button (image, button, caption text under it). They only create and wire components;
// sizes, colours and listeners stay with the caller.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

// A text object `name` under `parent`, centred, showing `caption`.
Text& make_text(World& world, const char* name, Transform& parent, const char* caption);

// A button object `name` under `parent` with an image as its target graphic and a caption text
// object `caption_name` under it.
Button& make_button(World& world, const char* name, Transform& parent, const char* caption,
                    const char* caption_name = "Text");

}  // namespace engine
