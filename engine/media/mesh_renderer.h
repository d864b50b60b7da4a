#pragma once
// The renderer of a 3D mesh (a car body, a wheel, an add-on part). It is a plain Renderer; the
// type exists so game code can ask an object for its mesh renderer. Limit: there is no mesh.

#include "engine/media/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

}  // namespace engine
