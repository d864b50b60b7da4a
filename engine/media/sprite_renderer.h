#pragma once
// The renderer of a 2D sprite in the world: the sprite, a tint and its flips, plus the material
// every renderer has. A sprite renderer is drawn with the default sprite shader unless the game
// gives its material another. Limit: headless, nothing is drawn.

#include <memory>

#include "engine/core/math.h"
#include "engine/media/renderer.h"
#include "engine/media/sprite.h"

namespace engine {

// The shader that sprites are drawn with by default.
inline constexpr char default_sprite_shader[] = "Sprites/Default";

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    bool flip_x() const { return m_flip_x; }
    void set_flip_x(bool flip) { m_flip_x = flip; }
    bool flip_y() const { return m_flip_y; }
    void set_flip_y(bool flip) { m_flip_y = flip; }

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::white();
    bool m_flip_x = false;
    bool m_flip_y = false;
};

}  // namespace engine
