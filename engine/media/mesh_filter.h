#pragma once
// The component that gives its object a mesh for the object's mesh renderer to draw. It holds the
// mesh it is given, shared with whoever else holds it. Limit: no per-object copy of the mesh
// is made, since nothing here edits geometry.

#include <memory>

#include "engine/core/component.h"
#include "engine/media/mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void set_mesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
