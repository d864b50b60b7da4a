#pragma once
// A mesh as game code handles it: a named asset that a mesh filter holds and scene data hands
// around (a quad for an icon, a car body). Meshes are shared by shared_ptr. Limit: headless, so a
// mesh has a name and a vertex count for inspection, and no geometry.

#include <string>

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh", int vertex_count = 0)
        : m_name(std::move(name)), m_vertex_count(vertex_count) {}

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    int vertex_count() const { return m_vertex_count; }

private:
    std::string m_name;
    int m_vertex_count;
};

}  // namespace engine
