#pragma once
// A raw image widget: a texture shown as it is, without a sprite, with the part of the texture
// to show (uv rectangle). Used for pictures that arrive at run time. Limit: only screenshots draw
// it (engine/ui/screenshot.h).

#include <memory>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    void set_texture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }
    Rect uv_rect() const { return m_uv_rect; }
    void set_uv_rect(Rect rect) { m_uv_rect = rect; }

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_uv_rect{0, 0, 1, 1};
};

}  // namespace engine
