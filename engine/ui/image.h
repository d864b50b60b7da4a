#pragma once
// An image widget: a sprite drawn in the object's rectangle, tinted by its colour, optionally
// filled only in part (a progress bar or radial timer: fill amount 0..1 along a fill method).
// The fill amount is clamped to [0, 1] on every write. Limit: only screenshots draw it
// (engine/ui/screenshot.h).

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }

    ImageType type() const { return m_type; }
    void set_type(ImageType type) { m_type = type; }
    float fill_amount() const { return m_fill_amount; }
    void set_fill_amount(float amount);
    FillMethod fill_method() const { return m_fill_method; }
    void set_fill_method(FillMethod method) { m_fill_method = method; }
    // Which edge or corner the fill starts from (0..3, meaning depends on the method).
    int fill_origin() const { return m_fill_origin; }
    void set_fill_origin(int origin) { m_fill_origin = origin; }
    bool fill_clockwise() const { return m_fill_clockwise; }
    void set_fill_clockwise(bool on) { m_fill_clockwise = on; }
    bool preserve_aspect() const { return m_preserve_aspect; }
    void set_preserve_aspect(bool on) { m_preserve_aspect = on; }

private:
    std::shared_ptr<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    float m_fill_amount = 1;
    FillMethod m_fill_method = FillMethod::Radial360;
    int m_fill_origin = 0;
    bool m_fill_clockwise = true;
    bool m_preserve_aspect = false;
};

}  // namespace engine
