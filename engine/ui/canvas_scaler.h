#pragma once
// The canvas scaler says how a canvas grows with the screen: a constant pixel size, or scaled from
// a reference resolution, matching the screen's width (0), height (1) or a blend between them.
// scale_factor() gives the factor for a screen size, using the usual logarithmic blend. Screenshots
// lay widgets out with it (engine/ui/screen_rect.h); nothing else does headless.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

class CanvasScaler : public Component {
public:
    ScaleMode ui_scale_mode() const { return m_mode; }
    void set_ui_scale_mode(ScaleMode mode) { m_mode = mode; }
    Vector2 reference_resolution() const { return m_reference; }
    void set_reference_resolution(Vector2 resolution) { m_reference = resolution; }
    // 0 matches width, 1 matches height; clamped to [0, 1].
    float match_width_or_height() const { return m_match; }
    void set_match_width_or_height(float match) { m_match = clamp01(match); }
    float constant_scale_factor() const { return m_constant_scale; }
    void set_constant_scale_factor(float factor) { m_constant_scale = factor; }

    // The scale the canvas gets on a screen of this size.
    float scale_factor(Vector2 screen_size) const;

private:
    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    Vector2 m_reference{800, 600};
    float m_match = 0;
    float m_constant_scale = 1;
};

}  // namespace engine
