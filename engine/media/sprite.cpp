#include "engine/media/sprite.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixels_per_unit) {
    if (!texture) {
        throw std::invalid_argument("a sprite needs a texture");
    }
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > static_cast<float>(texture->width()) ||
        rect.y + rect.height > static_cast<float>(texture->height())) {
        throw std::invalid_argument("sprite rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                                    ", " + std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                                    ") is not inside the " + std::to_string(texture->width()) + "x" +
                                    std::to_string(texture->height()) + " texture");
    }
    if (!(pixels_per_unit > 0)) {
        throw std::invalid_argument("sprite pixels per unit must be positive");
    }
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixels_per_unit);
}

std::shared_ptr<Sprite> Sprite::of_whole(std::shared_ptr<Texture2D> texture, Vector2 pivot, float pixels_per_unit) {
    // The size is read before the pointer is moved away. A null texture gets an empty rectangle
    // here, leaving create to throw the missing texture error.
    const Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                     texture ? static_cast<float>(texture->height()) : 0.0f};
    return create(std::move(texture), whole, pivot, pixels_per_unit);
}

}  // namespace engine
