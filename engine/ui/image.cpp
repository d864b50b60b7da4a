/*
 * Bounds the fill amount so drawing can multiply sizes by it.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::set_fill_amount(float amount) { m_fill_amount = clamp01(amount); }

}  // namespace engine
