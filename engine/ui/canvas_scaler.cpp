#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::scale_factor(Vector2 screen_size) const {
    switch (m_mode) {
        case ScaleMode::ConstantPixelSize: return m_constant_scale;
        case ScaleMode::ScaleWithScreenSize: {
            if (m_reference.x <= 0 || m_reference.y <= 0 || screen_size.x <= 0 || screen_size.y <= 0) return 1;
            // Blending in log space makes a 2x wider and 2x narrower screen scale symmetrically.
            const float log_width = std::log2(screen_size.x / m_reference.x);
            const float log_height = std::log2(screen_size.y / m_reference.y);
            return std::exp2(log_width + (log_height - log_width) * m_match);
        }
        case ScaleMode::ConstantPhysicalSize: return 1;  // no display density headless
    }
    return 1;
}

}  // namespace engine
