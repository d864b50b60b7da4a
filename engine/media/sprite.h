#pragma once
// A sprite is a rectangle of a texture with a pivot and a scale (pixels per unit), the picture an
// image widget or a sprite renderer shows. It shares the texture; the pivot is given and kept
// normalised (0..1 across the rectangle, (0.5, 0.5) is the centre). Limit: no packing, borders or
// mesh; the rectangle is checked against the texture's size at creation only.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace engine {

class Sprite {
public:
    // Throws std::invalid_argument for a missing texture, a rectangle that leaves the texture or
    // is empty, or pixels per unit that are not positive.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixels_per_unit = 100);
    // The whole texture, as the game's picture loaders make it.
    static std::shared_ptr<Sprite> of_whole(std::shared_ptr<Texture2D> texture, Vector2 pivot, float pixels_per_unit);

    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    Rect rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 pivot_in_pixels() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
    float pixels_per_unit() const { return m_pixels_per_unit; }
    // Size in world units: the rectangle divided by pixels per unit.
    Vector2 size_in_units() const { return {m_rect.width / m_pixels_per_unit, m_rect.height / m_pixels_per_unit}; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixels_per_unit)
        : m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot), m_pixels_per_unit(pixels_per_unit) {}

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixels_per_unit;
    std::string m_name;
};

}  // namespace engine
